# Sourced by the tests that start the real program. start_xvfb starts an X
# server of the test's own on a display that the server picks itself (so tests
# running side by side never share one), waits until it accepts clients, and
# exports DISPLAY; the caller kills $xvfb_pid when it is done. Needs $work.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/xvfb.display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/xvfb.display" ] && break; sleep 0.05; done
  [ -s "$work/xvfb.display" ] || { echo "Xvfb did not start"; exit 1; }
  export DISPLAY=":$(head -n 1 "$work/xvfb.display")" QT_QPA_PLATFORM=xcb
}
