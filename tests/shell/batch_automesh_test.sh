#!/bin/sh
# Runs the automatic mesh refinement of the sample wall project as a batch job without a
# display: "aut nowait" must exit 0 when the sequence ends by its criterion, with a start and a
# stop line per level in the batch log followed by the result text (levels, flows, estimates).
# Usage: batch_automesh_test.sh <program> <project writer>
set -eu
program=$1
writer=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM || true
"$writer" "$work" || { echo "FAIL: project not written" >&2; exit 1; }

fail() { echo "FAIL: $*" >&2; cat BatchLog.txt >&2 2>/dev/null || true; exit 1; }
"$program" WALL aut nowait noshowflows || fail "automatic mesh batch job exited with $?"
tr -d '\r' < BatchLog.txt > log.txt
grep -q '^WALL AUT NOWAIT NOSHOWFLOWS$' log.txt || fail "no argument line"
levels=$(grep -c '^     Level [0-9]*: iter=' log.txt || true)
started=$(grep -c '^    Calculation started at ' log.txt || true)
stopped=$(grep -c '^    Calculation stopped at ' log.txt || true)
test "$levels" -ge 6 || fail "only $levels levels in the log"
test "$started" = "$levels" && test "$stopped" = "$levels" || fail "$started starts and $stopped stops for $levels levels"
grep -q '^     Finished!$' log.txt || fail "the sequence did not end by its criterion"
grep -q '^     Max diff. between solutions d=' log.txt || fail "no final difference"
# The result text comes after the last level's stop line.
last_stop=$(grep -n '^    Calculation stopped at ' log.txt | tail -1 | cut -d: -f1)
first_level=$(grep -n '^     Level 1: iter=' log.txt | cut -d: -f1)
test "$first_level" -gt "$last_stop" || fail "the result text is not after the runs"
# Every level after the first has an estimate for both sides: "   <k> <Q> <d> <Q*>".
estimates=$(grep -c '^        [23] .*[0-9].* .*[0-9].* .*[0-9]' log.txt || true)
test "$estimates" -ge $((2 * (levels - 1))) || fail "$estimates estimates for $levels levels"

# Beside a transient run "aut" starts no sequence: the job ends and closes as any other.
"$program" WALL t 1h aut nowait || fail "transient job with aut exited with $?"

# A job whose sequence cannot start (no such project content) fails with its reason.
printf 'not a project' > EMPTY.Q7P
if "$program" EMPTY aut nowait 2> empty.err; then fail "a damaged project's automatic mesh exited 0"; fi
test -s empty.err || fail "no reason on standard error"
echo "automatic mesh batch run ok"
