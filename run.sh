#!/bin/sh
# Sets up what is missing, builds TARVEX and starts it in the directory this
# script is run from (or in the data folder of -C or TARVEX_DIR); arguments
# go to the program, so `./run.sh --help` and `./run.sh export` work too.
# What it does on the way (installing, configuring, building) shows on
# standard error, so the program's own output stays apart.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
say() { echo "TARVEX: $*" >&2; }

"$here/scripts/setup.sh"
if [ ! -f "$here/build/build.ninja" ]; then
  say "configuring the build in $here/build"
fi
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVEX_TESTS=OFF \
  -DTARVEX_BENCH=OFF >/dev/null
say "building (ninja)"
ninja -C "$here/build" tarvex >&2
exec "$here/build/tarvex" "$@"
