#!/bin/sh
# Checks that the C++ sources are laid out as .clang-format says: every
# *.cpp and *.h that git tracks (in a checkout without git, those under
# src/, tests/, fuzz/ and bench/). A file that differs fails the check,
# named, with the command that rewrites it. The layout is clang-format 14's:
# another version places some code otherwise, so without clang-format 14
# the check is skipped (exit status 0) with a message saying why.
#
#   scripts/check_format.sh [DIR]        check the sources of DIR (default: this checkout)
#   scripts/check_format.sh --fix [DIR]  rewrite the files that differ; running it again
#                                        changes nothing
#
# TARVEX_CLANG_FORMAT names the clang-format to use; otherwise the first of
# clang-format-14 and clang-format found on the PATH.
set -eu
say() { echo "TARVEX format: $*" >&2; }

fix=0
if [ "${1:-}" = "--fix" ]; then
  fix=1
  shift
fi
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
fix_command="$0 --fix${1:+ $root}"

tool=""
for candidate in ${TARVEX_CLANG_FORMAT:-clang-format-14 clang-format}; do
  if command -v "$candidate" >/dev/null 2>&1; then
    tool=$candidate
    break
  fi
done
if [ -z "$tool" ]; then
  if [ "$fix" = 1 ]; then
    say "clang-format is not installed (scripts/setup.sh installs it)"
    exit 1
  fi
  say "clang-format is not installed: the format check is skipped (scripts/setup.sh installs it)"
  exit 0
fi
version=$("$tool" --version 2>/dev/null | sed -n 's/.*clang-format version \([0-9][0-9]*\).*/\1/p')
if [ "$version" != 14 ]; then
  if [ "$fix" = 1 ]; then
    say "$tool is version ${version:-unknown}; the layout is clang-format 14's (install clang-format-14)"
    exit 1
  fi
  say "$tool is version ${version:-unknown}; the layout is clang-format 14's, which lays some" \
      "code out otherwise: the format check is skipped (install clang-format-14)"
  exit 0
fi

cd "$root"
files=$(mktemp)
report=$(mktemp)
trap 'rm -f "$files" "$report"' EXIT
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # Tracked files that are still there (not deleted in the working tree).
  git ls-files -z -- '*.cpp' '*.h' |
    xargs -0 sh -c 'for f; do if [ -f "$f" ]; then printf "%s\0" "$f"; fi; done' sh >"$files"
else
  for folder in src tests fuzz bench; do
    if [ -d "$folder" ]; then
      find "$folder" -type f \( -name '*.cpp' -o -name '*.h' \) -print0
    fi
  done >"$files"
fi
if [ ! -s "$files" ]; then
  say "no C++ sources under $root"
  exit 0
fi

if [ "$fix" = 1 ]; then
  xargs -0 "$tool" -i <"$files"
  exit 0
fi

if xargs -0 "$tool" --dry-run --Werror <"$files" 2>"$report"; then
  exit 0
fi
differ=$(sed -n 's/^\(.*\):[0-9][0-9]*:[0-9][0-9]*: error: code should be clang-formatted.*/\1/p' \
  "$report" | sort -u)
if [ -z "$differ" ]; then
  # clang-format failed for another reason (a broken .clang-format, a file
  # it cannot read): its own words.
  cat "$report" >&2
  say "$tool failed"
  exit 1
fi
say "$(echo "$differ" | wc -l | tr -d ' ') files differ from .clang-format:"
echo "$differ" | sed 's/^/  /' >&2
say "to rewrite them: $fix_command"
exit 1
