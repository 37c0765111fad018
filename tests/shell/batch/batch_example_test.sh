#!/bin/sh
# Runs one sample problem as a steady-state batch job on a machine without a display: the job
# must exit 0 and log its start and stop.
# Usage: batch_example_test.sh <program> <sample .dat>
set -eu
. "$(dirname "$0")/batch_lib.sh"
program=$1
sample=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
name=$(basename "$sample")
cp "$sample" "$work/$name"
cd "$work"
batch_headless_with_own_settings "$work"

"$program" "$name" s nowait || fail "batch job on $name exited with $?"
grep -q "^    Calculation started at " BatchLog.txt || fail "no start line"
grep -q "^    Calculation stopped at .* Iter=" BatchLog.txt || fail "no stop line"
echo "batch run of $name ok"
