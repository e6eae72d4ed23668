#!/usr/bin/env bash
# Runs the three fuzz targets of the descriptions for a bounded time each and
# prints one line per target with its executions. The page target has the
# tighter bounds of the view: an input that takes more than 2 seconds or 512 MB
# (the composed page within its limits) is a failure.
# usage: run_fuzz.sh <fuzz build folder> <seconds per target>
set -euo pipefail
build="$1"
seconds="$2"
here="$(cd "$(dirname "$0")" && pwd)"
bin="$build/tests/descriptions/fuzz"
for target in fntsize package page; do
  corpus="$bin/corpus/$target"
  mkdir -p "$corpus"
  log="$bin/$target.log"
  limits=(-rss_limit_mb=1024 -timeout=10)
  leaks=1
  if [ "$target" = page ]; then
    # Qt and fontconfig keep their caches to the end: no leak checks there.
    limits=(-rss_limit_mb=512 -timeout=2 -max_len=140000)
    leaks=0
  fi
  ASAN_OPTIONS="detect_leaks=$leaks" "$bin/descriptions_fuzz_$target" "$corpus" "$bin/seeds/$target" \
    -dict="$here/$target.dict" -max_total_time="$seconds" "${limits[@]}" \
    -print_final_stats=1 >"$log" 2>&1 || { tail -40 "$log"; exit 1; }
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')"
  echo "fuzz $target: $runs executions in $seconds s, no failure"
done
