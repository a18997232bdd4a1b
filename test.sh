#!/bin/sh
# Sets up what is missing, builds TARVEX and runs every test: the unit tests,
# the scripted sessions and the end-to-end runs in tmux, first in a plain
# build, then again under AddressSanitizer and UndefinedBehaviorSanitizer;
# then a short fuzz run of every reader, where clang and its fuzzer runtime
# are there or can be installed. Each step and the build's progress show on
# standard error; the test results on standard output.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
say() { echo "TARVEX: $*" >&2; }
"$here/scripts/setup.sh"
jobs=$(nproc 2>/dev/null || echo 2)

say "configuring the build in $here/build"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVEX_TESTS=ON >/dev/null
say "building (ninja)"
ninja -C "$here/build" >&2
say "running the tests"
(cd "$here/build" && ctest --output-on-failure -j "$jobs")

if [ "${TARVEX_SKIP_SANITIZERS:-0}" != 1 ]; then
  say "configuring the sanitizer build in $here/build-sanitize"
  cmake -S "$here" -B "$here/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DTARVEX_TESTS=ON -DTARVEX_BENCH=OFF -DTARVEX_SANITIZE=ON >/dev/null
  say "building under AddressSanitizer and UndefinedBehaviorSanitizer (ninja)"
  ninja -C "$here/build-sanitize" >&2
  say "running the tests under the sanitizers"
  # The font library's lifelong caches are not leaks of the program's.
  (cd "$here/build-sanitize" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
     LSAN_OPTIONS="suppressions=$here/tests/lsan_suppressions.txt:print_suppressions=0" \
     ctest --output-on-failure -j "$jobs")
fi

if [ "${TARVEX_SKIP_FUZZ:-0}" != 1 ]; then
  TARVEX_WITH_FUZZ=1 "$here/scripts/setup.sh" || true
  if "$here/scripts/fuzz_smoke.sh" --check; then
    say "fuzzing every reader for a short while"
    "$here/scripts/fuzz_smoke.sh"
  else
    echo "TARVEX: no clang with the libFuzzer runtime; the fuzz smoke run is skipped" >&2
  fi
fi
