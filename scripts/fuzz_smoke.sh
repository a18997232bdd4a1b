#!/bin/sh
# A short fuzz run of every target: builds the libFuzzer targets with clang
# in build-fuzz/ and runs them side by side, each for TARVEX_FUZZ_SECONDS
# (30 by default), starting from its seed corpus fuzz/corpus/<name>/. Any
# crash, hang, leak, sanitizer report or failed check fails the run, and
# the input that caused it is kept in build-fuzz/smoke/.
#
#   scripts/fuzz_smoke.sh          build and run
#   scripts/fuzz_smoke.sh --check  only tell (exit status) whether clang
#                                  with the fuzzer runtime is there
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${TARVEX_FUZZ_SECONDS:-30}
cc=${TARVEX_FUZZ_CC:-clang}
cxx=${TARVEX_FUZZ_CXX:-clang++}
build="$here/build-fuzz"

can_fuzz() {
  command -v "$cxx" >/dev/null 2>&1 || return 1
  probe=$(mktemp -d)
  printf '%s\n' '#include <cstddef>' '#include <cstdint>' \
    'extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }' \
    >"$probe/probe.cpp"
  if "$cxx" -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1; then
    found=0
  else
    found=1
  fi
  rm -rf "$probe"
  return $found
}

if [ "${1:-}" = "--check" ]; then
  can_fuzz
  exit $?
fi
if ! can_fuzz; then
  echo "TARVEX fuzz: $cxx with the libFuzzer runtime is needed (TARVEX_WITH_FUZZ=1 scripts/setup.sh)" >&2
  exit 1
fi

CC=$cc CXX=$cxx cmake -S "$here" -B "$build" -G Ninja -DTARVEX_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$build" fuzz

rm -rf "$build/smoke"
mkdir -p "$build/smoke"
started=""
for source in "$here"/fuzz/*_fuzz.cpp; do
  target=$(basename "$source" .cpp)
  name=${target%_fuzz}
  mkdir -p "$build/smoke/$name"
  set -- -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/smoke/$name-"
  [ -f "$here/fuzz/$name.dict" ] && set -- "$@" -dict="$here/fuzz/$name.dict"
  # New inputs go to the scratch folder; the seed corpus in the repo is only read.
  set -- "$@" "$build/smoke/$name"
  [ -d "$here/fuzz/corpus/$name" ] && set -- "$@" "$here/fuzz/corpus/$name"
  "$build/$target" "$@" >"$build/smoke/$name.log" 2>&1 &
  started="$started $name:$!"
done

failed=0
for entry in $started; do
  name=${entry%%:*}
  pid=${entry#*:}
  if wait "$pid"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/smoke/$name.log")
    cov=$(grep -E '^#[0-9]+.*(DONE|pulse)' "$build/smoke/$name.log" | tail -1 | sed -n 's/.*\(cov: [0-9]*\).*\(ft: [0-9]*\).*/\1 \2/p')
    echo "fuzz $name: ${runs:-?} runs, $cov, no finding"
  else
    failed=1
    echo "fuzz $name: FAILED (log $build/smoke/$name.log)" >&2
    tail -n 40 "$build/smoke/$name.log" >&2
  fi
done
exit $failed
