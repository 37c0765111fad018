#!/bin/sh
# Batch jobs with records ("r") on a machine without a display:
#   a steady job writes WALL.REC: Windows-1252, CR LF, no line end after the last line, line 1
#   empty, line 2 the program line, line 3 the "% Iter" header, data lines with rising
#   iteration counts;
#   a second job appends a block (two empty lines, a header, data lines; no second program line);
#   three jobs at once each append their block; a record file that cannot be read fails the job
#   and stays as it was;
#   a transient job records "% Time" with time strings from 1000 s on.
# Usage: batch_record_test.sh <program> <sample .dat>
set -eu
. "$(dirname "$0")/batch_lib.sh"
program=$1
sample=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$sample" "$work/wall.dat"
cd "$work"
batch_headless_with_own_settings "$work"

lines() { tr -d '\r' < "$1"; }

"$program" wall.dat s nowait r || fail "steady batch job with a record exited with $?"
test -f WALL.REC || fail "WALL.REC not written"
tr -d '\r' < BatchLog.txt | grep -q "^WALL.DAT S NOWAIT R\$" || fail "no argument line"
test "$(head -c 2 WALL.REC | od -An -c | tr -d ' ')" = '\r\n' || fail "line 1 is not empty, or no CR LF"
test "$(tail -c 1 WALL.REC | od -An -c | tr -d ' ')" != '\n' || fail "a line end after the last line"
test "$(grep -c "$(printf '\r')\$" WALL.REC)" = "$(($(wc -l < WALL.REC)))" || fail "a line end without CR"
test "$(lines WALL.REC | sed -n 2p)" = "% FENTO 6.03, input file:WALL.DAT" || fail "program line"
lines WALL.REC | sed -n 3p | grep -q "^% Iter  " || fail "header line"
# The data lines: iteration counts rising.
lines WALL.REC | awk 'NR > 3 && $0 !~ /^ *[%;]/ && NF > 0 { if (n > 0 && $1 + 0 <= last) bad = 1; last = $1 + 0; n++ }
    END { exit (bad || n < 2) }' || fail "data lines do not rise"
first=$(wc -c < WALL.REC)

"$program" wall.dat s nowait r || fail "second steady batch job exited with $?"
test "$(wc -c < WALL.REC)" -gt "$first" || fail "second job did not append"
test "$(lines WALL.REC | grep -c '^% Iter')" = 2 || fail "no second header"
test "$(lines WALL.REC | grep -c '^% FENTO')" = 1 || fail "a second program line"

# Three jobs on the problem at once: each loads the record at its start and saves at its end;
# every block is kept.
blocks=$(lines WALL.REC | grep -c '^% Iter')
"$program" wall.dat s nowait r 2>/dev/null & job1=$!
"$program" wall.dat s nowait r 2>/dev/null & job2=$!
"$program" wall.dat s nowait r 2>/dev/null & job3=$!
for job in $job1 $job2 $job3; do wait $job || fail "a job of three at once exited with $?"; done
test "$(lines WALL.REC | grep -c '^% Iter')" = $((blocks + 3)) || fail "three jobs at once lost blocks"

# A record file that is there but cannot be read fails the job and is left as it is.
mkdir DIR.REC
if "$program" wall.dat s nowait r dir.rec 2> err.txt; then fail "a job with an unreadable record exited 0"; fi
grep -q "record file .*DIR.REC could not be read" err.txt || fail "no reason on standard error"
tr -d '\r' < BatchLog.txt | grep -q "record file .*DIR.REC could not be read" || fail "no reason in the batch log"
test -d DIR.REC || fail "the unreadable record was replaced"
if [ "$(id -u)" != 0 ]; then
    cp WALL.REC LOCKED.REC
    chmod 000 LOCKED.REC
    if "$program" wall.dat s nowait r locked.rec 2> err.txt; then fail "a job with a locked record exited 0"; fi
    chmod 600 LOCKED.REC
    cmp -s WALL.REC LOCKED.REC || fail "the locked record was replaced"
fi

"$program" wall.dat t 2h nowait r trans.rec || fail "transient batch job exited with $?"
test -f TRANS.REC || fail "TRANS.REC not written"
lines TRANS.REC | grep -q "^% Time  " || fail "no time header"
lines TRANS.REC | grep -q "^2h " || fail "no time string from 1000 s on"
lines TRANS.REC | grep -q "^0 " || fail "no start line at 0 s"
echo "batch records ok"
