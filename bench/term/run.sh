#!/bin/sh
# Measures the main program and the terminal probe in a pseudo-terminal.
#   bench/term/run.sh [BUILD_DIR] [IDLE_SECONDS]
set -e
build=${1:-build}
idle=${2:-10}
cmake --build "$build" --target term_measure quintor term_probe
echo "== quintor"
"$build/bench/term/term_measure" "$build/quintor" "Ende" "$idle"
echo "== term_probe"
"$build/bench/term/term_measure" "$build/tests/e2e/term_probe" "bottom" "$idle"
