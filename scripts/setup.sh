#!/bin/sh
# Installs what building and testing TARVEX needs, from Debian's packages,
# and only what is missing. Runs apt-get as root directly, otherwise via sudo.
set -eu

PACKAGES="g++ cmake ninja-build pkg-config libncurses-dev libgtest-dev googletest tmux python3"
[ "${TARVEX_WITH_BENCH:-0}" = 1 ] && PACKAGES="$PACKAGES libbenchmark-dev"
[ "${TARVEX_WITH_FUZZ:-0}" = 1 ] && PACKAGES="$PACKAGES clang libclang-rt-dev"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1; then
  SUDO="sudo"
else
  echo "TARVEX set-up: missing packages:$missing (run as root or install sudo)" >&2
  exit 1
fi
echo "TARVEX set-up: installing$missing"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
