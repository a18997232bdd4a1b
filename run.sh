#!/bin/sh
# Sets up what is missing, builds TARVEX and starts it in the directory this
# script is run from (or in the data folder of -C or TARVEX_DIR); arguments
# go to the program, so `./run.sh --help` and `./run.sh export` work too.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/setup.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVEX_TESTS=OFF -DTARVEX_BENCH=OFF >/dev/null
ninja -C "$here/build" tarvex >/dev/null
exec "$here/build/tarvex" "$@"
