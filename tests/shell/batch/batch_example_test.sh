#!/bin/sh
# Runs one sample problem as a steady-state batch job on a machine without a display: the job
# must exit 0 and log its start and stop.
# Usage: batch_example_test.sh <program> <sample .dat>
set -eu
program=$1
sample=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
name=$(basename "$sample")
cp "$sample" "$work/$name"
cd "$work"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM || true
# A settings folder of the test's own: no job writes into the settings of who runs the tests.
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
export HOME XDG_CONFIG_HOME
mkdir -p "$XDG_CONFIG_HOME"

fail() { echo "FAIL: $*" >&2; cat BatchLog.txt >&2 2>/dev/null || true; exit 1; }

"$program" "$name" s nowait || fail "batch job on $name exited with $?"
grep -q "^    Calculation started at " BatchLog.txt || fail "no start line"
grep -q "^    Calculation stopped at .* Iter=" BatchLog.txt || fail "no stop line"
echo "batch run of $name ok"
