#!/bin/sh
# Sets up what is missing, builds TARVEX and starts it in the current directory.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/setup.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVEX_TESTS=OFF -DTARVEX_BENCH=OFF >/dev/null
ninja -C "$here/build" tarvex >/dev/null
exec "$here/build/tarvex"
