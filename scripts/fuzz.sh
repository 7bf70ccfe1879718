#!/usr/bin/env bash
# Runs every fuzz target in BUILD/fuzz for SECONDS each, starting from its corpus, with a
# fixed seed so that a run can be repeated exactly.
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-20}
here=$(cd "$(dirname "$0")/.." && pwd)
shopt -s nullglob
for target in "$build"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$here/fuzz/corpus/${name#fuzz_}"
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "-- $name for ${seconds}s"
  (cd "$work" && "$target" -seed=1 -max_total_time="$seconds" -rss_limit_mb=2048 . >"$work.log" 2>&1) || {
    tail -n 60 "$work.log"; echo "$name found a fault"; exit 1; }
  rm -rf "$work" "$work.log"
done
