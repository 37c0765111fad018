#!/bin/sh
# Stop signals and a batch job, run as a new user would without a display:
#   two signals (a closed terminal sends two SIGHUPs): the second one, while the first one's stop
#   is under way, changes nothing: the stop line, the reason, whole lines in the output file,
#   exit 1;
#   a signal while the job's libraries are still being loaded or initialised, before main: the
#   job ends with its argument line and the reason, exit 1, no run;
#   a signal during the 10 s wait after a run that ended by itself: the wait is cut short, the
#   field ("y") and the record ("r") are written as after the wait, the log says so, exit 0;
#   a signal ignored when the job started (nohup) stays ignored.
# The job is frozen (SIGSTOP) while signals are sent, so that they reach it at the moment meant.
# Usage: batch_signal_test.sh <program> <signal-at-load library> <sample .dat>
set -eu
. "$(dirname "$0")/batch_lib.sh"
program=$1
raise_at_load=$2
sample=$3
root=$(mktemp -d)
job=
# A job left running by a failed check is ended with the test.
trap 'test -z "$job" || kill -KILL "$job" 2>/dev/null; rm -rf "$root"' EXIT
batch_headless_with_own_settings "$root"

# A fresh folder with the sample as wall.dat; its options write the output file.
fresh() {
    work="$root/$1"
    mkdir -p "$work"
    cp "$sample" "$work/wall.dat"
    cd "$work"
    "$program" wall.dat s nowait 2>/dev/null || fail "$1: the first job failed"
    sed -i 's/WRITETOFILE=0/WRITETOFILE=1/' WALL.OPT
    rm -f BatchLog.txt WALL.OUT
}
# Waits (with a deadline) until the log holds a line that matches $1.
await_log() {
    tries=0
    until log 2>/dev/null | grep -q "$1"; do
        tries=$((tries + 1))
        test $tries -lt 600 || fail "no \"$1\" in the log"
        kill -0 $job 2>/dev/null || fail "the job ended before \"$1\""
        sleep 0.1
    done
}
# Waits until the job has taken the signal numbered $1: it is no longer pending.
await_taken() {
    bit=$((1 << ($1 - 1)))
    tries=0
    while :; do
        taken=1
        for word in $(awk '/^(ShdPnd|SigPnd):/ {print $2}' "/proc/$job/status" 2>/dev/null); do
            test $((0x$word & bit)) = 0 || taken=0
        done
        test $taken = 1 && return
        tries=$((tries + 1))
        test $tries -lt 100000 || fail "the job did not take signal $1"
    done
}
# The number of signal $1.
number() { case $1 in HUP) echo 1 ;; INT) echo 2 ;; TERM) echo 15 ;; esac; }
# Waits for the job's end; its status in $status.
finish() {
    status=0
    wait $job || status=$?
    job=
}
# A stopped run: the stop line before the reason, whole lines in the output file, exit 1.
stopped_by() {
    test $status = 1 || fail "$1: the job exited with $status"
    grep -q "Batch job stopped by $2." err.txt || fail "$1: no reason on standard error"
    log | tail -n 2 | head -n 1 | grep -q "^    Calculation stopped at .* Iter=" \
        || fail "$1: no stop line before the reason"
    test "$(log | tail -n 1)" = "Batch job stopped by $2." || fail "$1: no reason at the log's end"
    test "$(tail -c 2 WALL.OUT | od -An -c | tr -d ' ')" = '\r\n' || fail "$1: output file cut mid-line"
    tr -d '\r' < WALL.OUT | tail -n 2 | head -n 1 | grep -q "^Calculation stopped at " \
        || fail "$1: output file not closed by the run"
}

# Two signals: the first one taken, the job frozen at once, the second one sent into its stop.
# The job runs only in short slices until it has taken the first signal, so that it is frozen
# while its stop is under way; a stop that ended within such a slice (a machine can be that
# quick) tries again.
pending() {
    for word in $(awk '/^(ShdPnd|SigPnd):/ {print $2}' "/proc/$job/status" 2>/dev/null); do
        test $((0x$word & (1 << ($1 - 1)))) = 0 || return 0
    done
    return 1
}
for signal in HUP TERM INT; do
    number=$(number "$signal")
    attempt=0
    while :; do
        attempt=$((attempt + 1))
        fresh "two-$signal-$attempt"
        env --default-signal=INT "$program" wall.dat t 100y nowait 2> err.txt &
        job=$!
        await_log "^    Calculation started at "
        kill -STOP $job
        kill -$signal $job
        slices=0
        while pending "$number"; do
            slices=$((slices + 1))
            test $slices -lt 100000 || fail "two $signal: the job did not take the signal"
            kill -CONT $job; kill -STOP $job 2>/dev/null || break
        done
        if kill -$signal $job 2>/dev/null; then
            kill -CONT $job
            finish
            stopped_by "two $signal" "SIG$signal"
            break
        fi
        finish
        stopped_by "two $signal (ended before the second)" "SIG$signal"
        test $attempt -lt 5 || fail "two $signal: every job ended before the second signal"
    done
done

# A signal while the dynamic loader loads the program's libraries, and one while they are
# initialised, both before main.
for moment in LD_AUDIT LD_PRELOAD; do for signal in TERM HUP; do
    fresh "load-$moment-$signal"
    status=0
    env FENTO_RAISE_AT_LOAD=$(number "$signal") "$moment=$raise_at_load" \
        "$program" wall.dat s nowait 2> err.txt || status=$?
    test $status = 1 || fail "load $moment $signal: the job exited with $status"
    grep -q "Batch job stopped by SIG$signal." err.txt || fail "load $moment $signal: no reason on standard error"
    # Only the start-up notices (no desktop file here) come between the arguments and the reason.
    test "$(log | sed '/^WALL.DAT S NOWAIT$/,$!d; /^Material file .*DEFAULT.MTL was not found.$/d; /^Desktop file FENTO.DES not found/d' | head -n 1)" = "WALL.DAT S NOWAIT" &&
        test "$(log | sed '1,/^WALL.DAT S NOWAIT$/d; /^Material file .*DEFAULT.MTL was not found.$/d; /^Desktop file FENTO.DES not found/d' | wc -l)" = 1 ||
        fail "load $moment $signal: no argument line before the reason"
    test "$(log | tail -n 1)" = "Batch job stopped by SIG$signal." || fail "load $moment $signal: no reason at the log's end"
done; done

# A signal during the wait after a run that ended by itself keeps the run's results.
for signal in INT TERM HUP; do
    fresh "wait-$signal"
    sed -i 's/WRITETOFILE=1/WRITETOFILE=0/' WALL.OPT
    env --default-signal=INT "$program" wall.dat s y END.IJK r 2> err.txt &
    job=$!
    await_log "^    Calculation stopped at "
    test ! -e END.IJK && test ! -e WALL.REC || fail "wait $signal: results written before the wait"
    kill -$signal $job
    finish
    test $status = 0 || fail "wait $signal: the job exited with $status"
    test ! -s err.txt || fail "wait $signal: the job wrote to standard error"
    test "$(log | tail -n 1)" = "The wait before the close was cut short by SIG$signal; the run had ended by itself." \
        || fail "wait $signal: the log does not say that the wait was cut short"
    log | grep -q '^     ' || fail "wait $signal: no sets text"
    test -s END.IJK || fail "wait $signal: the field was not written"
    test -s WALL.REC || fail "wait $signal: the record was not written"
done

# Under nohup a closed terminal does not stop the job: SIGHUP is taken (dropped) before SIGTERM
# is sent, and SIGTERM is the one that stops it.
fresh nohup
nohup "$program" wall.dat t 100y nowait 2> err.txt > /dev/null &
job=$!
await_log "^    Calculation started at "
kill -HUP $job
await_taken 1
kill -TERM $job
finish
stopped_by nohup SIGTERM
echo "batch signals ok"
