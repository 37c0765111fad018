#!/bin/sh
# Runs the program on a sample problem as batch jobs on a machine without a display:
#   a steady-state job must exit 0 and append its start line, the sets text and its stop line
#   to BatchLog.txt (no sets text with "noshowflows");
#   a transient job that starts from a stored field ("x") must end elsewhere than one that
#   starts from the problem's start temperatures, and both write their fields ("y");
#   a job on a missing file exits non-zero with its reason on standard error and in the log.
# Usage: batch_run_test.sh <program> <sample .dat>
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

"$program" "$name" s nowait y steady.ijk || fail "steady batch job exited with $?"
log | grep -q "^    Calculation started at " || fail "no start line"
log | grep -q "^    Calculation stopped at .* Iter=" || fail "no stop line"
log | grep -q "^$(echo "$name" | tr '[:lower:]' '[:upper:]') S NOWAIT Y STEADY.IJK\$" \
    || fail "no argument line"
test -s steady.ijk || fail "steady field not written"
log | grep -q "^     Sum pos flows through sets: " || fail "no sets text"
log | grep -q "^     Heat flow through surfaces of BC type:" || fail "no flows by type in the sets text"
: > BatchLog.txt
"$program" "$name" s nowait noshowflows || fail "steady batch job without flows exited with $?"
if log | grep -q "Sum pos flows"; then fail "sets text written despite noshowflows"; fi

"$program" "$name" t 1h nowait y fresh.ijk || fail "transient batch job exited with $?"
"$program" "$name" t 1h nowait x steady.ijk y continued.ijk \
    || fail "transient batch job from a field exited with $?"
test -s fresh.ijk && test -s continued.ijk || fail "transient fields not written"
test "$(wc -c < fresh.ijk)" = "$(wc -c < steady.ijk)" || fail "fields of different sizes"
if cmp -s fresh.ijk continued.ijk; then fail "the start field made no difference"; fi
test "$(log | grep -c '^    Calculation stopped at ')" = 3 || fail "stop lines missing"
if "$program" missing.dat s nowait 2> missing.err; then fail "a job on a missing file exited 0"; fi
grep -q "missing.dat" missing.err || fail "no reason on standard error"
log | grep -q "Could not find missing.dat" || fail "no reason in the batch log"
echo "batch runs ok"
