#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the full
# build, then the lunar core and the command-line tool again under
# AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz targets of the
# description packages for 15 seconds each, and last the README's install
# build (Release, without tests and benchmarks). Warnings are errors in every
# tree built here.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs="$(nproc)"

# The full build and the install build below compile the program's own files
# with the same flags: ccache, with paths taken relative to this folder, lets
# the second reuse what the first compiled.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DNOCTIVA_WERROR=ON "${launcher[@]}"
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DNOCTIVA_CORE_ONLY=ON -DNOCTIVA_SANITIZE=ON \
  -DNOCTIVA_WERROR=ON
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNOCTIVA_CORE_ONLY=ON -DNOCTIVA_FUZZ=ON -DNOCTIVA_BENCH=OFF -DNOCTIVA_WERROR=ON \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined
cmake --build build-fuzz -j"$jobs" --target descriptions_fuzz_fntsize descriptions_fuzz_package \
  descriptions_fuzz_page
tests/descriptions/fuzz/run_fuzz.sh build-fuzz 15

# The README's install build, as a packager makes it: optimised, no tests, so
# neither GoogleTest nor Google Benchmark is needed.
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DNOCTIVA_BENCH=OFF -DBUILD_TESTING=OFF \
  -DNOCTIVA_WERROR=ON "${launcher[@]}"
cmake --build build-release -j"$jobs"
build-release/tools/noctiva-moon --utc-offset 180 report --at 2009-12-09T18:30 >/dev/null
echo "release build passed"
