#!/bin/sh
# Batch jobs that can never meet their stop rule, or are refused, as a script author runs them
# without a display:
#   a steady job whose heat-flow criterion can never be met (one set only) ends at the iteration
#   limit, exit 0, and the log says why;
#   a job refused in its preparation (an invalid step list, a start field stored so long before
#   the stop time that the run would not end) exits 1 with the reason on standard error, and its
#   output file and log keep the CPU-time line;
#   a start field whose accumulated flow is no number, and a relaxation coefficient outside 1..2,
#   are refused with the reason (the value and its range), once, after the job's arguments;
#   a value of the options file put back to its default (out of range, or no number) is named
#   after the job's arguments and on standard error;
#   a heat flux near the single-precision limit ends by the criterion or fails with the reason;
#   a project that cannot be opened, or whose drawing names materials that are not there, fails
#   with the reason (the damage, the missing names) on standard error and in the log;
#   a job with nothing to solve ends with why (a project that never makes its drawing into input
#   data, materials that are not there, a text of one line);
#   the batch window's notes (a start field that is not there, a "t" without a time) go to the
#   log and standard error;
#   a transient job from a start field is not refused as a steady one; a steady job of a
#   problem that needs the time function is, with the reason once in the log;
#   the start-up notices of a folder without a desktop file go into the job's own log after its
#   arguments, not into a log of the folder the job was started from; a project job asks
#   nothing about saving its project;
#   a steps file in another folder, named with its full or a relative path, is read there;
#   a note reaches standard error while the job runs;
#   a transient job from a field already at its end time has nothing to run and fails;
#   "aut" on a text without a drawing says why; a project's material file that is a FIFO is
#   named as such; questions the job answers are logged as its answers; a UTF-16 text runs.
# Every job runs under a time limit: a job that runs on for ever fails the test.
# Usage: batch_reasons_test.sh <program> <sample .dat> <project writer>
set -eu
. "$(dirname "$0")/batch_lib.sh"
program=$1
sample=$2
writer=$3
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
batch_headless_with_own_settings "$root"

fresh() { work="$root/$1"; mkdir -p "$work"; cp "$sample" "$work/wall.dat"; cd "$work"; }

# Runs the job with the arguments given under a time limit; sets status.
job() {
    status=0
    timeout 120 "$program" "$@" 2> err.txt || status=$?
    test $status != 124 || fail "$*: the job ran on past two minutes"
}

# Writes a float (its four little-endian bytes as printf octal escapes) at byte $2 from the end
# of the file $1.
patch_float() {
    size=$(wc -c < "$1")
    printf "$3" | dd of="$1" bs=1 seek=$((size - $2)) conv=notrunc 2>/dev/null
}

# One set, and it holds one surface: its flow is balanced by nothing, so the heat-balance error
# stays 1 and the heat-flow criterion is never met.
fresh oneset
sed 's/^2 sets\r$/1 sets\r/; /^1 2\r$/d' wall.dat > one.dat
printf '\\VERSION=6.03\r\n\\STOPCRIT_TYPE=1 (1=Q 2=T 3=ITER)\r\n\\STOPCRIT_ITER=300\r\n' > ONE.OPT
job one.dat s nowait
test $status = 0 || fail "oneset: the job exited with $status"
log | grep -qx 'Stop criterion not met within the iteration limit (300): stopped after 300 iterations.' ||
    fail "oneset: no reason in the log"
log | grep -q '^    Calculation stopped at .* Iter=300$' || fail "oneset: the run did not stop at 300"

# The inside surface follows a step list that goes back in time.
fresh steps
sed 's/^1  20 0.13  inside\r$/3  20 0.13  inside\r/' wall.dat > steps.dat
printf '\\VERSION=6.03\r\n\\OUTPUT_WRITETOFILE=1\r\n\\FUNCTION_TYPE=2\r\n\\FUNCTION_FILENAME=steps.fun\r\n' > STEPS.OPT
printf '0 1\r\n100 2\r\n50 3\r\n' > steps.fun
job steps.dat t 1h nowait
test $status = 1 || fail "steps: the job exited with $status"
grep -q '^FENTO: Invalid function steps. Time should be greater than previous step time (line 3)' err.txt ||
    fail "steps: no steps error and line on standard error"
log | grep -q '^    Calculation stopped at .*, CPU time=.* ICPS=0 (iterated cells per second) Iter=0$' ||
    fail "steps: no CPU-time line in the log"
tr -d '\r' < STEPS.OUT | tail -n 1 | grep -q '^CPU time=.*, ICPS=0 (iterated cells per second)$' ||
    fail "steps: the output file does not end with its CPU-time line"

# A steps file in another folder, named in the options file with its full path (as the program
# saves a file opened from there) or relative to the problem: the job reads it there and runs.
fresh shared
mkdir -p "$root/elsewhere"
printf '0 20\r\n1800 25\r\n' > "$root/elsewhere/SHARED.FUN"
sed 's/^1  20 0.13  inside\r$/3  0.13  inside\r/' wall.dat > shared.dat
for name in "$root/elsewhere/SHARED.FUN" ../elsewhere/SHARED.FUN; do
    printf '\\VERSION=6.03\r\n\\FUNCTION_TYPE=2\r\n\\FUNCTION_FILENAME=%s\r\n' "$name" > SHARED.OPT
    job shared.dat t 1h nowait
    test $status = 0 || fail "shared: the job with the steps file $name exited with $status: $(cat err.txt)"
done

# Start fields: one stored at -1E14 s, from which a run to 4 h would take for ever, and one
# whose accumulated flow is no number.
fresh field
"$program" wall.dat s nowait y start.ijk 2>/dev/null || fail "field: the first job failed"
cp start.ijk early.ijk
patch_float early.ijk 12 '\041\346\265\326'
job wall.dat t 4h x early.ijk nowait
test $status = 1 || fail "field: the job from -1E14 s exited with $status"
grep -q '^FENTO: The run from .* would take more than .* time steps' err.txt ||
    fail "field: no reason on standard error for the start at -1E14 s"
cp start.ijk nanflow.ijk
patch_float nanflow.ijk 4 '\000\000\300\177'
job wall.dat t 1h x nanflow.ijk nowait
test $status = 1 || fail "field: the job from a NaN accumulated flow exited with $status"
log | grep -q 'holds no usable accumulated flow (NaN)' || fail "field: the NaN flow is not named"

# A relaxation coefficient of 0 never converges: refused, named with its range once, after the
# job's arguments.
fresh relaxation
job wall.dat s w 0 noopt nowait
test $status = 1 || fail "relaxation: the job exited with $status"
grep -q 'w Wrong parameter: relaxation coeff. 0 is outside 1..2.' err.txt ||
    fail "relaxation: no reason on standard error"
test "$(log | tail -n 1)" = "w Wrong parameter: relaxation coeff. 0 is outside 1..2." ||
    fail "relaxation: the log does not end with the reason"
test "$(log | grep -c 'relaxation coeff')" = 1 || fail "relaxation: the reason is not in the log once"
log | sed '/^w Wrong parameter/,$d' | grep -qx 'WALL.DAT S W 0 NOOPT NOWAIT' ||
    fail "relaxation: no argument line before the reason"

# Values of the options file that the job puts back to their defaults are named after the job's
# arguments, and on standard error; the job goes on with the default.
fresh options
while read -r key value default; do
    printf '\\VERSION=6.03\r\n\\%s=%s\r\n' "$key" "$value" > WALL.OPT
    : > BatchLog.txt
    job wall.dat s nowait
    test $status = 0 || fail "options $key=$value: the job exited with $status"
    named="in the options file ($value) is .*\. $default is used instead\.$"
    test "$(log | grep -c "$named")" = 1 || fail "options $key=$value: not named once in the log"
    log | sed -n '/^WALL.DAT S NOWAIT$/,/^    Calculation started/p' | grep -q "$named" ||
        fail "options $key=$value: not named between the arguments and the run"
    grep -q "^FENTO: The .*$named" err.txt || fail "options $key=$value: not named on standard error"
done <<TABLE
STOPCRIT_ITER -5 100000
STOPCRIT_ITER abc 100000
RELAXATION 7 1.95
TABLE

# A heat flux near the single-precision limit: the run ends by its criterion, or fails with the
# reason once its flows or temperatures are no longer finite numbers.
fresh flux
while read -r q expected args; do
    sed "s/^1  20 0.13  inside\r\$/0  $q  inside\r/" wall.dat > "flux$q.dat"
    job "flux$q.dat" $args
    test $status = "$expected" || fail "flux $q $args: the job exited with $status"
    test "$expected" = 0 ||
        grep -q '^FENTO: Calculation stopped at iteration .* no longer a finite number.$' err.txt ||
        fail "flux $q $args: no reason on standard error"
done <<TABLE
1e38 0 s nowait
3e38 1 s nowait
3e38 1 t 1d nowait
TABLE
# Projects: one cut short, one whose material file is not there.
fresh project
"$writer" . || fail "project: not written"
head -c $(($(wc -c < WALL.Q7P) - 100)) WALL.Q7P > cut.q7p
job cut.q7p s nowait
test $status = 1 || fail "project: the cut project exited with $status"
grep -q '^FENTO: The project file .*cut.q7p could not be read: its settings are damaged' err.txt ||
    fail "project: no reason on standard error for the cut project"
rm WALL.MTL
job WALL s nowait
test $status = 1 || fail "project: the project without materials exited with $status"
for name in Brick 'Mineral wool'; do
    grep -qx "! Material not found in material file: $name" err.txt ||
        fail "project: the missing material $name is not named on standard error"
    log | grep -qx "! Material not found in material file: $name" ||
        fail "project: the missing material $name is not named in the log"
done

# A job that finds nothing to solve names why as its last line, on standard error and in the
# log: a project whose "Update text editor upon changes" is off (its drawing is never made into
# input data), one whose materials are not there, a text of one line.
# The byte of that setting: after the settings block's tag, compile number, relaxation
# coefficient, boundary-condition types (a letter, and 8 or 12 bytes of values after A or B),
# the scale factor and "Snap to grid".
update_byte() {
    at=$(($(grep -obUaP '\x05FENTO' "$1" | tail -n 1 | cut -d: -f1) + 19))
    types=$(od -An -tu1 -j $at -N1 "$1" | tr -d ' ')
    at=$((at + 1))
    while test "$types" -gt 0; do
        case $(od -An -c -j $at -N1 "$1" | tr -d ' ') in
            A) at=$((at + 9)) ;;
            B) at=$((at + 13)) ;;
            *) at=$((at + 1)) ;;
        esac
        types=$((types - 1))
    done
    echo $((at + 5))
}
fresh nothing
"$writer" . || fail "nothing: project not written"
cp WALL.Q7P OFF.Q7P
printf '\000' | dd of=OFF.Q7P bs=1 seek="$(update_byte OFF.Q7P)" conv=notrunc 2>/dev/null
printf 'x' > one.dat
mkdir nomaterials
cp WALL.Q7P nomaterials/
while read -r folder args reason; do
    cd "$root/nothing/$folder"
    rm -f BatchLog.txt
    job $args s nowait
    test $status = 1 || fail "nothing $args: the job exited with $status"
    test "$(tail -n 1 err.txt)" = "FENTO: Nothing to solve: $reason" ||
        fail "nothing $args: standard error does not end with the reason"
    test "$(log | tail -n 1)" = "Nothing to solve: $reason" || fail "nothing $args: the log does not end with the reason"
done <<TABLE
. OFF the drawing was not made into input data, as "Update text editor upon changes" is off in the project.
. one.dat the input-data text ONE.DAT has fewer than two lines.
nomaterials WALL the drawing could not be updated, as the materials Gypsum plaster, Brick, Concrete column, Mineral wool, Render are not in the material list.
TABLE

# Notes that the batch window would show: without a display they go to the log, after the
# job's arguments, and to standard error, and the job runs as the note says. A "t" without a
# time runs to the end time of the problem's options.
fresh notes
mkdir folder
printf '\\VERSION=6.03\r\n\\STOPCRIT_TIME=7200\r\n' > WALL.OPT
while IFS='|' read -r args note; do
    : > BatchLog.txt
    job wall.dat $args
    test $status = 0 || fail "notes $args: the job exited with $status"
    grep -qxF "FENTO: $note" err.txt || fail "notes $args: no note on standard error"
    log | grep -qxF "$note" || fail "notes $args: no note in the log"
    log | sed "/^WALL.DAT /,\$!d" | grep -qxF "$note" || fail "notes $args: the note is not after the arguments"
done <<TABLE
t 1h x START.IKJ nowait|x - BAD! Input temperature field file not found: START.IKJ
t 1h x folder nowait|x - BAD! Input temperature field file not found: folder
t nowait|t - Transient analysis. Stop time not good!!! Using input data...7200       <=> 2h
t Y nowait|t - Transient analysis. Stop time not good!!! Using input data...7200       <=> 2h
t -5 nowait|t - Transient analysis. Stop time not good!!! Using input data...7200       <=> 2h
TABLE
log | grep -q '^    Calculation stopped at .* Iter=' || fail "notes: the run did not end"

# The outside follows the time function: a start field read as the problem opens is no steady
# run, and a transient job from it is not told that only transient runs can be made. A steady
# job is refused with that reason, once, also when its output file is written.
fresh function
sed 's/^1  20 0.13  inside\r$/3  20 0.13  inside\r/' wall.dat > fun.dat
"$program" fun.dat t 1h nowait y start.ijk 2>/dev/null || fail "function: the first job failed"
job fun.dat t 1d x start.ijk nowait
test $status = 0 || fail "function: the job from the field exited with $status"
if grep -q 'Only transient' err.txt BatchLog.txt; then fail "function: a transient job is told to be transient"; fi
printf '\\VERSION=6.03\r\n\\OUTPUT_WRITETOFILE=1\r\n' > FUN.OPT
: > BatchLog.txt
job fun.dat s nowait
test $status = 1 || fail "function: the steady job exited with $status"
test "$(log | grep -c '^Only transient simulations can be made')" = 1 || fail "function: the reason is not in the log once"

# Start-up notices: the job is started from a folder without a desktop file, its problem lies
# in another one. They follow the job's arguments and say what the job did; a damaged
# default material file is named on standard error as every line there.
mkdir -p "$root/launch" "$root/elsewhere"
cp "$sample" "$root/elsewhere/wall.dat"
cd "$root/launch"
printf 'not a whole record' > DEFAULT.MTL
job ../elsewhere/wall.dat s nowait
test $status = 0 || fail "notices: the job exited with $status"
test ! -e BatchLog.txt || fail "notices: a batch log in the folder the job was started from"
grep -q '^FENTO: Material file .*DEFAULT.MTL ends with 18 bytes that are not a whole record; they were ignored.$' err.txt ||
    fail "notices: the damaged material file is not named on standard error"
cd "$root/elsewhere"
log | sed -n 2p | grep -qx '../ELSEWHERE/WALL.DAT S NOWAIT' || fail "notices: the log does not begin with the job's arguments"
log | sed -n 3,4p | grep -qx 'Desktop file FENTO.DES not found: the default material file is not chosen in a batch job. DEFAULT.MTL is used.' ||
    fail "notices: the start-up notice does not follow the arguments"
if log | grep -q 'next window'; then fail "notices: the log speaks of a window"; fi
# Without a default material file the notice says what the job goes on with instead.
cd "$root/launch"
rm DEFAULT.MTL "$root/elsewhere/BatchLog.txt"
job ../elsewhere/wall.dat s nowait
test $status = 0 || fail "notices without materials: the job exited with $status"
cd "$root/elsewhere"
log | grep -q 'DEFAULT.MTL was not found either: the program.s sample materials are used.$' ||
    fail "notices without materials: the notice does not say that the sample materials are used"
if log | grep -q 'DEFAULT.MTL is used'; then fail "notices without materials: a missing file is said to be used"; fi

# A project job that records leaves its project as it was and asks nothing about it.
cd "$root/nothing"
rm -f BatchLog.txt
job WALL s r nowait
test $status = 0 || fail "project: the recording job exited with $status"
if log | grep -q 'Do you wish to save'; then fail "project: the log asks whether to save"; fi
# A note reaches standard error when it is made, not when the job ends: a job that runs for a
# long time (or is killed) has told it already.
fresh early
printf '\\VERSION=6.03\r\n\\STOPCRIT_TIME=3153600000\r\n' > WALL.OPT
"$program" wall.dat t nowait 2> err.txt &
early=$!
tries=0
until grep -q 'Stop time not good' err.txt; do
    tries=$((tries + 1))
    test "$tries" -le 600 || { kill -KILL $early; fail "early: no note on standard error while the job runs"; }
    kill -0 $early 2>/dev/null || fail "early: the job ended"
    sleep 0.1
done
kill -KILL $early
wait $early 2>/dev/null || true
test "$(grep -c 'Stop time not good' err.txt)" = 1 || fail "early: the note is not on standard error once"

# A transient job from a field already at its end time has nothing to run: it says so and fails.
# The end time counts from the start of the field's time: a later one runs on from it.
fresh attime
"$program" wall.dat t 1d nowait y T1.IJK 2>/dev/null || fail "attime: the first job failed"
for end in 1d 12h; do
    job wall.dat t $end x T1.IJK nowait y T2.IJK
    test $status = 1 || fail "attime t $end: the job exited with $status"
    grep -q '^FENTO: Nothing to run: the temperature field the run starts from is at 1d (86400 s) already' err.txt ||
        fail "attime t $end: no reason on standard error"
    test ! -e T2.IJK || fail "attime t $end: a field was written"
done
job wall.dat t 2d x T1.IJK nowait y T2.IJK
test $status = 0 || fail "attime t 2d: the job exited with $status"
test -s T2.IJK || fail "attime t 2d: no field"

# The automatic mesh refines a drawing: a text without one is refused with that reason.
fresh autotext
job wall.dat aut nowait
test $status = 1 || fail "autotext: the job exited with $status"
test "$(tail -n 1 err.txt)" = "FENTO: The automatic mesh (aut) refines the pre-processor's drawing, and there is none: WALL.DAT brought no drawing. Run aut on the project file (.Q7P)." ||
    fail "autotext: $(tail -n 1 err.txt)"

# A project whose material file is a FIFO: named as it is, not as missing.
fresh projectfifo
"$writer" . || fail "projectfifo: project not written"
rm WALL.MTL
mkfifo WALL.MTL
job WALL s nowait
test $status = 1 || fail "projectfifo: the job exited with $status"
log | grep -q '^Material file .*WALL.MTL: cannot be read (it is not a regular file)\.$' || fail "projectfifo: the FIFO is not named"
if log | grep -q 'WALL.MTL was not found'; then fail "projectfifo: the FIFO is called missing"; fi

# Questions the job answers itself are logged as the job's answers.
fresh answers
"$writer" . || fail "answers: project not written"
cp "$sample" sibling.dat
cp WALL.Q7P SIBLING.Q7P
job sibling.dat s nowait
log | grep -q 'Do you also want to load SIBLING.Q7P in to the pre-processor? -> .* (answered by the batch job)$' ||
    fail "answers: the job's answer is not logged as the job's"

# A text saved in UTF-16 with its byte-order mark is read by it.
fresh utf16
{ printf '\377\376'; iconv -f WINDOWS-1252 -t UTF-16LE wall.dat; } > wide.dat
job wide.dat s nowait
test $status = 0 || fail "utf16: the job exited with $status: $(cat err.txt)"
echo "batch reasons ok"
