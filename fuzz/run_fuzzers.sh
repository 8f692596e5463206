#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzz target at the same time for the
# given number of seconds (default 60), each on a copy of its seed corpus in
# a work directory, so the committed corpus never grows. Fails on any
# finding: a crash, a broken invariant, a sanitizer report, a hang or a leak.
# The inputs that fail are shown and kept in the work directory.
#
# Usage: fuzz/run_fuzzers.sh [seconds] [processes per target]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

seconds=${1:-60}
processes=${2:-1}
# An input that takes this long is a hang.
hang_seconds=10
targets=(fuzz_number_scanner fuzz_list_reader fuzz_dialogue)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]}"

work=$(mktemp -d "${TMPDIR:-/tmp}/kokbul-fuzz.XXXXXX")
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$work/$target/corpus" "$work/$target/findings"
  cp fuzz/corpus/"$target"/* "$work/$target/corpus/"
  options=(-max_total_time="$seconds" -timeout="$hang_seconds" -print_final_stats=1
           -artifact_prefix="$work/$target/findings/")
  # Forked runs would pass over hangs and memory exhaustion unless told not to.
  if [ "$processes" -gt 1 ]; then options+=(-fork="$processes" -ignore_timeouts=0 -ignore_ooms=0); fi
  (cd "$work/$target" && exec "$root/build-fuzz/fuzz/$target" "${options[@]}" corpus) \
    </dev/null >"$work/$target/log" 2>&1 &
  pids+=($!)
done

passed=0
failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}" && [ -z "$(ls -A "$work/$target/findings")" ]; then
    passed=$((passed + 1))
    echo "== $target: no finding"
    grep -E '^#[0-9]+.*(DONE|cov:)' "$work/$target/log" | tail -n 1 || true
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$work/$target/log" || true
  else
    failed=$((failed + 1))
    echo "== $target: FINDING (log: $work/$target/log)"
    grep -v -E '^(#[0-9]+|INFO:|\s+NEW_FUNC)' "$work/$target/log" | tail -n 60
    for finding in "$work/$target/findings"/*; do
      [ -e "$finding" ] || continue
      echo "-- input $finding:"
      od -A d -c "$finding" | head -n 40
    done
  fi
done

if [ "$failed" -eq 0 ]; then rm -rf "$work"; else echo "fuzz work directory kept: $work"; fi
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
