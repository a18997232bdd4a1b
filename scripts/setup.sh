#!/bin/sh
# Installs what building and testing TARVEX needs, from Debian's packages,
# and only what is missing; generates the decimal-comma locale a test runs
# the number conversions under, unless it is there. Runs apt-get and
# locale-gen as root directly, otherwise via sudo.
set -eu

# CLI11 parses the command line, cairo draws the PDF pages and charts in
# the DejaVu fonts, SQLite keeps the archive of weekly prices; pdftotext
# and pdfinfo (poppler-utils) read the PDFs back in the tests; clang-format
# checks the layout of the sources.
PACKAGES="g++ cmake ninja-build pkg-config libncurses-dev libgtest-dev googletest tmux python3
  libcli11-dev libcairo2-dev libsqlite3-dev fonts-dejavu-core poppler-utils clang-format"
[ "${TARVEX_WITH_BENCH:-0}" = 1 ] && PACKAGES="$PACKAGES libbenchmark-dev"
[ "${TARVEX_WITH_FUZZ:-0}" = 1 ] && PACKAGES="$PACKAGES clang libclang-rt-dev"

LOCALE="de_DE.UTF-8"
has_locale() { locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\{0,1\}8'; }
need_locale=0
if ! has_locale; then
  need_locale=1
  PACKAGES="$PACKAGES locales"
fi

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && [ "$need_locale" = 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1; then
  SUDO="sudo"
else
  [ -n "$missing" ] && echo "TARVEX set-up: missing packages:$missing" >&2
  [ "$need_locale" = 1 ] && echo "TARVEX set-up: missing the $LOCALE locale" >&2
  echo "TARVEX set-up: run as root or install sudo" >&2
  exit 1
fi
if [ -n "$missing" ]; then
  echo "TARVEX set-up: installing$missing" >&2
  $SUDO apt-get update -qq >&2
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing >&2
fi
if [ "$need_locale" = 1 ]; then
  echo "TARVEX set-up: generating the $LOCALE locale" >&2
  # Enabled in locale.gen, so that a later locale-gen keeps it.
  if grep -q "^# *$LOCALE UTF-8" /etc/locale.gen; then
    $SUDO sed -i "s/^# *\($LOCALE UTF-8\)/\1/" /etc/locale.gen
  elif ! grep -q "^$LOCALE UTF-8" /etc/locale.gen; then
    echo "$LOCALE UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen >/dev/null
fi
