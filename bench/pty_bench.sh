#!/bin/sh
# The cost of a key on a real terminal: tarvex_pty_bench runs the real
# binary on an 80x25 pseudo-terminal with paced keys (main menu round trips,
# the performance graph, typing, the analysis pages) and vim flipping pages
# in the same run. Installs vim and strace from the distribution when they
# are missing. A benchmark: it prints figures and judges nothing.
#
#   bench/pty_bench.sh [build-dir] [keys] [pace-ms]
#
# Defaults: build under the source tree, 2000 keys per phase, 10 ms apart.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
keys=${2:-2000}
pace=${3:-10}
if ! command -v vim >/dev/null 2>&1 || ! command -v strace >/dev/null 2>&1; then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq vim strace >/dev/null
  else
    echo "pty_bench: vim and strace are needed (apt-get install vim strace)" >&2
    exit 1
  fi
fi
vim=$(command -v vim)
strace=$(command -v strace)
exec "$build/tarvex_pty_bench" --tarvex "$build/tarvex" --vim "$vim" --strace "$strace" \
  --keys "$keys" --pace-ms "$pace"
