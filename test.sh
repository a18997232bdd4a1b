#!/bin/sh
# Sets up what is missing, builds TARVEX and runs every test: the unit tests,
# the scripted sessions and the end-to-end runs in tmux, first in a plain
# build, then again under AddressSanitizer and UndefinedBehaviorSanitizer;
# then a short fuzz run of every reader, where clang and its fuzzer runtime
# are there or can be installed.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/setup.sh"
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVEX_TESTS=ON >/dev/null
ninja -C "$here/build"
(cd "$here/build" && ctest --output-on-failure -j "$jobs")

if [ "${TARVEX_SKIP_SANITIZERS:-0}" != 1 ]; then
  cmake -S "$here" -B "$here/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DTARVEX_TESTS=ON -DTARVEX_BENCH=OFF -DTARVEX_SANITIZE=ON >/dev/null
  ninja -C "$here/build-sanitize"
  # The font library's lifelong caches are not leaks of the program's.
  (cd "$here/build-sanitize" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
     LSAN_OPTIONS="suppressions=$here/tests/lsan_suppressions.txt" \
     ctest --output-on-failure -j "$jobs")
fi

if [ "${TARVEX_SKIP_FUZZ:-0}" != 1 ]; then
  TARVEX_WITH_FUZZ=1 "$here/scripts/setup.sh" || true
  if "$here/scripts/fuzz_smoke.sh" --check; then
    "$here/scripts/fuzz_smoke.sh"
  else
    echo "TARVEX: no clang with the libFuzzer runtime; the fuzz smoke run is skipped" >&2
  fi
fi
