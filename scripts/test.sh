#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the full
# build, then the lunar core and the command-line tool again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and last the fuzz targets of
# the description packages for 15 seconds each.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs="$(nproc)"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DNOCTIVA_CORE_ONLY=ON -DNOCTIVA_SANITIZE=ON
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNOCTIVA_CORE_ONLY=ON -DNOCTIVA_FUZZ=ON -DNOCTIVA_BENCH=OFF \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined
cmake --build build-fuzz -j"$jobs" --target descriptions_fuzz_fntsize descriptions_fuzz_package
tests/descriptions/fuzz/run_fuzz.sh build-fuzz 15
