#!/bin/sh
# Runs the automatic mesh refinement of the sample wall project as a batch job without a
# display: "aut nowait" must exit 0 when the sequence ends by its criterion, with a start and a
# stop line per level in the batch log followed by the result text (levels, flows, estimates);
# without "nowait" it closes after the countdown with its record.
# SIGINT or SIGTERM ends the sequence at once with the running level's stop line and the reason.
# Usage: batch_automesh_test.sh <program> <project writer>
set -eu
. "$(dirname "$0")/batch_lib.sh"
program=$1
writer=$2
work=$(mktemp -d)
job=
# A job left running by a failed check is ended with the test.
trap 'test -z "$job" || kill -KILL "$job" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
batch_headless_with_own_settings "$work"
"$writer" "$work" || { echo "FAIL: project not written" >&2; exit 1; }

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

# Without "nowait" nobody is there to look at the levels: the job closes after the countdown
# and saves its record ("r aut" records into AUT.REC).
rm -f BatchLog.txt
timeout 100 "$program" WALL r aut noshowflows 2> wait.err || fail "the job without nowait exited with $?"
tr -d '\r' < BatchLog.txt | grep -q '^     Finished!$' || fail "without nowait: the sequence did not finish"
test -s AUT.REC || fail "without nowait: no record"

# A signal ends the sequence at once, whether it comes well inside a level's run or as one level
# ends and the next is prepared: the running level's run writes its stop line, no later level
# starts, the result text of the levels done follows, the log ends with the reason and the job
# exits 1. The job is frozen while the log is read and the signal is sent, so that the levels
# counted are the levels begun before the signal. The project of this part makes 20000
# iterations per run, so that a run lasts.
mkdir long
"$writer" "$work/long" 20000 || fail "long project not written"
cd long
count() { tr -d '\r' < BatchLog.txt 2>/dev/null | grep -c "$1" || true; }
for signal in INT TERM; do
    for moment in inside boundary; do
        rm -f BatchLog.txt
        # As from a terminal: a script's background job would have SIGINT ignored.
        env --default-signal=INT "$program" WALL aut nowait noshowflows 2> err.txt &
        job=$!
        tries=0
        while :; do
            started=$(count '^    Calculation started at ')
            stopped=$(count '^    Calculation stopped at ')
            if test "$moment" = inside; then
                test "$started" -ge 3 && test "$started" -gt "$stopped" && break
            else
                test "$stopped" -ge 2 && break
            fi
            tries=$((tries + 1))
            test $tries -lt 20000 || fail "$signal $moment: no level to stop"
            kill -0 $job 2>/dev/null || fail "$signal $moment: the sequence ended before the signal"
        done
        kill -STOP $job
        started=$(count '^    Calculation started at ')
        kill -$signal $job
        kill -CONT $job
        status=0
        wait $job || status=$?
        job=
        test $status = 1 || fail "$signal $moment: the stopped job exited with $status"
        grep -q "Batch job stopped by SIG$signal." err.txt || fail "$signal $moment: no reason on standard error"
        tr -d '\r' < BatchLog.txt > log.txt
        test "$(tail -n 1 log.txt)" = "Batch job stopped by SIG$signal." \
            || fail "$signal $moment: the log does not end with the reason"
        runs=$(grep -c '^    Calculation started at ' log.txt || true)
        stops=$(grep -c '^    Calculation stopped at ' log.txt || true)
        levels=$(grep -c '^     Level [0-9]*: iter=20000, ' log.txt || true)
        test "$runs" = "$stops" || fail "$signal $moment: $runs starts and $stops stops"
        test "$runs" = "$started" || fail "$signal $moment: $started levels begun before the signal, $runs in all"
        # Every level that ran to its end is in the result text; a stopped one is not.
        test "$levels" -le "$runs" && test "$levels" -ge $((runs - 1)) \
            || fail "$signal $moment: $levels levels in the result text for $runs runs"
        last_stop=$(grep -n '^    Calculation stopped at ' log.txt | tail -1 | cut -d: -f1)
        first_level=$(grep -n '^     Level 1: iter=' log.txt | cut -d: -f1)
        test "$first_level" -gt "$last_stop" || fail "$signal $moment: the result text is not after the runs"
        if grep -q 'Finished' log.txt; then fail "$signal $moment: the stopped sequence says it finished"; fi
    done
done
cd "$work"

# Beside a transient run "aut" starts no sequence: the job ends and closes as any other.
"$program" WALL t 1h aut nowait || fail "transient job with aut exited with $?"

# A job whose sequence cannot start (no such project content) fails with its reason.
printf 'not a project' > EMPTY.Q7P
if "$program" EMPTY aut nowait 2> empty.err; then fail "a damaged project's automatic mesh exited 0"; fi
test -s empty.err || fail "no reason on standard error"
echo "automatic mesh batch run ok"
