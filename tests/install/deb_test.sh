#!/usr/bin/env bash
# Makes the Debian package from the build tree (cpack, as the README says) and
# checks it as Debian would:
# - lintian finds no error in it (the warnings we keep are in
#   docs/packaging.md);
# - it depends on what a fully Russian window needs: Qt's Russian
#   translations and a font with Cyrillic letters, so that an install without
#   recommended packages shows Qt's own menus in Russian too;
# - it recommends qt6-wayland, the platform plugin of a Wayland session;
# - the man pages are compressed, the copyright file is machine-readable.
set -euo pipefail
build="$1"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack could not make the package"; }
debs=("$work"/noctiva_*.deb)
[ -f "${debs[0]}" ] || { cat "$work/cpack.log"; fail "no noctiva_*.deb"; }
deb="${debs[0]}"

depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
for needed in qt6-translations-l10n qt6-qpa-plugins fonts-dejavu-core; do
  case ", $depends," in
    *", $needed"[,\ ]*) ;;
    *) fail "the package does not depend on $needed" ;;
  esac
done
recommends=$(dpkg-deb --field "$deb" Recommends)
echo "Recommends: $recommends"
case ", $recommends," in
  *", qt6-wayland"[,\ ]*) ;;
  *) fail "the package does not recommend qt6-wayland" ;;
esac

dpkg-deb --contents "$deb" >"$work/contents"
for f in ./usr/share/man/man1/noctiva.1.gz ./usr/share/man/man1/noctiva-moon.1.gz \
  ./usr/share/doc/noctiva/copyright ./usr/share/doc/noctiva/changelog.gz \
  ./usr/share/bash-completion/completions/noctiva-moon ./usr/share/zsh/vendor-completions/_noctiva-moon; do
  grep -F " $f" "$work/contents" >/dev/null || fail "the package has no $f"
done
dpkg-deb --extract "$deb" "$work/root"
for page in noctiva noctiva-moon; do
  # gzip -t checks the compressed stream; man reads the page without an error.
  gzip -t "$work/root/usr/share/man/man1/$page.1.gz" || fail "$page.1.gz is not gzip"
  MANWIDTH=80 man --warnings -l "$work/root/usr/share/man/man1/$page.1.gz" >"$work/$page.txt" \
    2>"$work/$page.err" || { cat "$work/$page.err"; fail "man cannot show $page.1"; }
  [ ! -s "$work/$page.err" ] || { cat "$work/$page.err"; fail "man warns about $page.1"; }
done
head_line=$(sed -n 1p "$work/root/usr/share/doc/noctiva/copyright")
[ "$head_line" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "the copyright file is not in the machine-readable format: $head_line"

# Lintian: every tag it gives, and no error among them (status 1 is an error
# found, any other failure means lintian did not check the package).
status=0
lintian --no-cfg --allow-root --fail-on error --display-info "$deb" >"$work/lintian.log" 2>&1 ||
  status=$?
cat "$work/lintian.log"
[ "$status" -ne 1 ] || fail "lintian finds errors in the package"
[ "$status" -eq 0 ] || fail "lintian did not run (status $status)"
echo "deb test passed"
