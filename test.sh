#!/bin/sh
# Sets up what is missing, builds TARVEX and runs every test: the unit tests,
# the scripted sessions and the end-to-end runs in tmux, first in a plain
# build, then again under AddressSanitizer and UndefinedBehaviorSanitizer.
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
  (cd "$here/build-sanitize" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
     ctest --output-on-failure -j "$jobs")
fi
