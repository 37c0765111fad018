#!/bin/sh
# Files that are not plain files, as a batch job meets them when run as the tests run (as root,
# too) without a display. Devices and FIFOs are private copies made in the test's own folder.
#   a character device (a copy of /dev/null's node) named by "y", as the record ("r") or as the
#   output file is written in place and stays a device: exit 0;
#   a FIFO named so, a folder, or a loop of links named by "y", is refused before the run: exit 1,
#   the file named with what it is, left as it was, no run started;
#   a FIFO as BatchLog.txt: the job ends at once with the reason on standard error, exit 1;
#   a link that another user put in a sticky world-writable folder is not followed (as root);
#   Default_MTL_Filename.txt named by "y" or as the output file is refused, naming both files;
#   "r été.ijk" writes ÉTÉ.REC; "r ..", "r .hidden" and "y ..." are refused;
#   a text, DEFAULT.MTL or FENTO.DES that is a FIFO, a folder or a loop of links is named with
#   why, not as missing;
#   a field or record that cannot be made (a dangling link into a missing folder, a name over
#   255 bytes, a write-protected file as root, a read-only folder as an ordinary user) is refused
#   before the run with why;
#   a line end inside an argument is written escaped into the log;
#   links of another user in a sticky world-writable folder are not followed for reading.
# Usage: batch_device_files_test.sh <program> <sample .dat>
set -eu
. "$(dirname "$0")/batch_lib.sh"
program=$1
sample=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
batch_headless_with_own_settings "$root"

# A fresh folder with the sample as wall.dat, the program's material file and the options file
# of a first job.
fresh() {
    work="$root/$1"
    mkdir -p "$work"
    cp "$sample" "$work/wall.dat"
    cp "$(dirname "$program")/DEFAULT.MTL" "$work/"
    cd "$work"
    "$program" wall.dat s nowait 2> err.txt || fail "$1: the first job exited with $?"
}
write_to() { printf '\\OUTPUT_WRITETOFILE=1\r\n\\OUTPUT_REWRITE=1\r\n\\OUTPUT_FILENAME=%s\r\n' "$1" > WALL.OPT; }
runs() { log 2>/dev/null | grep -c '^    Calculation started at ' || true; }
kind() { stat -c %F "$1"; }
# Runs a job with a deadline (a job that waits on a FIFO never ends by itself); its exit status
# in $status.
run() {
    status=0
    timeout -s KILL 300 "$program" "$@" 2> err.txt < /dev/null || status=$?
}
# A job that must be refused before its run: exit 1, the reason on standard error, $file as it was.
refused() {
    name=$1 file=$2 expected=$3
    shift 3
    before=$(kind "$file")
    started=$(runs)
    run "$@"
    test $status = 1 || fail "$name: the job exited with $status"
    grep -q "$expected" err.txt || fail "$name: no reason \"$expected\" on standard error"
    test "$(kind "$file")" = "$before" || fail "$name: $file is now a $(kind "$file")"
    test "$(runs)" = "$started" || fail "$name: a run started"
}
# A job that writes into a device in place: exit 0, the device stays.
in_place() {
    name=$1 file=$2
    shift 2
    run "$@"
    test $status = 0 || fail "$name: the job exited with $status"
    test "$(kind "$file")" = "character special file" || fail "$name: $file is now a $(kind "$file")"
}

fresh devices
if mknod SINK c 1 3 2>/dev/null && mknod WALL.REC c 1 3 2>/dev/null; then
    in_place y-device SINK wall.dat s nowait y SINK
    in_place r-device WALL.REC wall.dat s nowait r
    write_to SINK
    in_place output-device SINK wall.dat s nowait
else
    echo "character devices cannot be made here: those cases are skipped"
fi

fresh fifos
mkfifo PIPE
refused y-fifo PIPE "The temperature field .*/PIPE is a FIFO (named pipe), not a regular file" wall.dat s nowait y PIPE
log | grep -q "/PIPE is a FIFO" || fail "y-fifo: no reason in the batch log"
mkfifo WALL.REC
refused r-fifo WALL.REC "The record file .*/WALL.REC is a FIFO (named pipe)" wall.dat s nowait r
write_to PIPE
refused output-fifo PIPE "The output file PIPE is a FIFO (named pipe)" wall.dat s nowait
write_to WALL.OUT
mkdir FIELD.IJK
refused y-folder FIELD.IJK "The temperature field .*/FIELD.IJK is a folder, not a regular file" \
    wall.dat s nowait y FIELD.IJK
ln -s loop2 loop1
ln -s loop1 loop2
refused y-loop loop1 "The temperature field .*/loop1 is a symbolic link that leads round in a loop" \
    wall.dat s nowait y loop1

# The batch log as a FIFO that no one reads: the job does not wait for a reader.
fresh log-fifo
rm BatchLog.txt
mkfifo BatchLog.txt
run wall.dat s nowait
test $status = 1 || fail "log-fifo: the job exited with $status"
grep -q "BatchLog.txt: it is a FIFO (named pipe), not a regular file" err.txt || fail "log-fifo: no reason"
test "$(kind BatchLog.txt)" = fifo || fail "log-fifo: the log was replaced"

# A link that another user put in a sticky world-writable folder, leading to a file of the job's
# user: a job of that user does not follow it.
if [ "$(id -u)" = 0 ]; then
    fresh sticky
    mkdir -m 1777 "$root/tmp"
    printf 'root file' > "$root/victim"
    ln -s "$root/victim" "$root/tmp/out.ijk"
    chown -h 54321 "$root/tmp/out.ijk"
    refused sticky "$root/tmp/out.ijk" "out.ijk is a symbolic link of another user (uid 54321) in the world-writable folder" \
        wall.dat s nowait y "$root/tmp/out.ijk"
    test "$(cat "$root/victim")" = "root file" || fail "sticky: the link's target was written"
fi

# The default-material list the program reads at every start is one of the job's files.
fresh default-list
printf 'DEFAULT.MTL\r\n\r\nDEFAULT.MTL\r\n' > Default_MTL_Filename.txt
cp Default_MTL_Filename.txt "$root/kept"
refused y-list Default_MTL_Filename.txt \
    "The temperature field .*/Default_MTL_Filename.txt is the default-material list .*/Default_MTL_Filename.txt:" \
    wall.dat s nowait y Default_MTL_Filename.txt
write_to Default_MTL_Filename.txt
refused output-list Default_MTL_Filename.txt \
    "The output file Default_MTL_Filename.txt is the default-material list .*/Default_MTL_Filename.txt:" wall.dat s nowait
cmp -s Default_MTL_Filename.txt "$root/kept" || fail "default-list: the list was changed"

# Record names are upper-cased in full; a name of dots only names no file.
fresh record-names
run wall.dat s nowait r été.ijk
test $status = 0 || fail "r été.ijk: the job exited with $status"
test -f ÉTÉ.REC || fail "r été.ijk: no ÉTÉ.REC ($(ls))"
refused r-dots wall.dat "r Wrong parameter: record file. \"..\" names no file" wall.dat s nowait r ..
test -z "$(ls -A | grep '^\.')" || fail "r ..: a hidden file was written"
refused r-hidden wall.dat "r Wrong parameter: record file. \".hidden\" names no file (its name before the extension is empty" \
    wall.dat s nowait r .hidden
refused y-dots wall.dat "y Wrong parameter: temperature field file. \"...\" names no file (its name is empty or only dots)." \
    wall.dat s nowait y ...
test ! -e ... || fail "y ...: a field named ... was written"

# A text, material file or desktop file that is there but no file to read is named with why,
# not as missing.
fresh readers
mkfifo pipe.dat
mkdir folder.dat
ln -s loopb.dat loopa.dat
ln -s loopa.dat loopb.dat
while IFS='|' read -r name why; do
    refused "text $name" wall.dat "^FENTO: Batch job not started: $name: cannot be read ($why)$" $name s nowait
    if grep -q 'Could not find' err.txt; then fail "text $name: called missing"; fi
done <<TABLE
pipe.dat|it is not a regular file
folder.dat|Is a directory
loopa.dat|it is a symbolic link that leads round in a loop
TABLE
rm DEFAULT.MTL
mkfifo DEFAULT.MTL
mkdir FENTO.DES
: > BatchLog.txt
run wall.dat s nowait
test $status = 0 || fail "readers: the job exited with $status"
log | grep -q '^Material file .*DEFAULT.MTL: cannot be read (it is not a regular file)\.$' ||
    fail "readers: the FIFO DEFAULT.MTL is not named"
log | grep -q '^Desktop file .*FENTO.DES: cannot be read (Is a directory): the default material file is not chosen' ||
    fail "readers: the folder FENTO.DES is not named"
if log | grep -q 'not found'; then fail "readers: a file that is there is called missing"; fi

# The files a job writes at its close are checked before the run: one that cannot be made is
# refused with why, and nothing runs.
fresh unwritable
long=$(printf '%0300d' 0)
ln -s nowhere/x.rec OUT.REC
while IFS='|' read -r name expected args; do
    refused "$name" wall.dat "$expected" wall.dat s nowait $args
    log | grep -q "$expected" || fail "$name: no reason in the log"
done <<TABLE
dangling|The record file .*/OUT.REC cannot be written: its folder .*nowhere cannot be reached (No such file or directory)|r OUT.REC
long|The temperature field .* cannot be written: File name too long|y $long
TABLE
if [ "$(id -u)" = 0 ]; then
    cp wall.dat WALL.IJK
    chmod a-w WALL.IJK
    refused protected WALL.IJK "The temperature field .*/WALL.IJK cannot be written: the file is write-protected" \
        wall.dat s nowait y WALL.IJK
    # A folder the job's user may not write, as an ordinary user runs the job.
    mkdir -m 755 "$root/ro"
    cp "$sample" "$root/ro/wall.dat"
    printf '\\VERSION=6.03\r\n' > "$root/ro/WALL.OPT"
    : > "$root/ro/BatchLog.txt"
    chmod 666 "$root/ro/wall.dat" "$root/ro/WALL.OPT" "$root/ro/BatchLog.txt"
    mkdir -m 777 "$root/ro/out"
    chmod 755 "$root"
    status=0
    (cd "$root/ro/out" && HOME="$root/ro/out" setpriv --reuid=65534 --regid=65534 --clear-groups \
        "$program" ../wall.dat s nowait y ../field.ijk 2> err.txt) || status=$?
    test $status = 1 || fail "read-only folder: the job exited with $status"
    grep -q "The temperature field .*field.ijk cannot be written: no file can be made in its folder .* (Permission denied)" "$root/ro/out/err.txt" ||
        fail "read-only folder: $(cat "$root/ro/out/err.txt")"
fi

# A line end inside an argument is written as an escape: it adds no line of its own to the log.
fresh forged
run wall.dat s nowait y "a
Batch job stopped by SIGINT.
b.ijk"
if log | grep -qi '^Batch job stopped by SIGINT'; then fail "forged: an argument added a line to the log"; fi
log | grep -qF 'WALL.DAT S NOWAIT Y A\nBATCH JOB STOPPED BY SIGINT.\nB.IJK' || fail "forged: the argument line is not escaped"

# Links that another user put in a sticky world-writable folder are not followed for reading
# either (as root): the text, the start field, the material file.
if [ "$(id -u)" = 0 ]; then
    fresh sticky-read
    mkdir -m 1777 "$root/tmp2"
    "$program" wall.dat s nowait y start.ijk 2>/dev/null || fail "sticky-read: the field was not written"
    ln -s "$work/wall.dat" "$root/tmp2/link.dat"
    ln -s "$work/start.ijk" "$root/tmp2/start.ijk"
    chown -h 54321 "$root/tmp2/link.dat" "$root/tmp2/start.ijk"
    refused sticky-text wall.dat "link.dat: cannot be read (it is a symbolic link of another user (uid 54321)" "$root/tmp2/link.dat" s nowait
    run wall.dat t 1h x "$root/tmp2/start.ijk" nowait
    test $status = 1 || fail "sticky-field: the job exited with $status"
    grep -q "start.ijk: cannot be read (it is a symbolic link of another user (uid 54321)" err.txt || fail "sticky-field: no reason"
    ln -s "$work/DEFAULT.MTL" "$root/tmp2/DEFAULT.MTL"
    chown -h 54321 "$root/tmp2/DEFAULT.MTL"
    cd "$root/tmp2"
    run "$work/wall.dat" s nowait
    test $status = 0 || fail "sticky-materials: the job exited with $status"
    cd "$work"
    log | grep -q 'DEFAULT.MTL: cannot be read (it is a symbolic link of another user (uid 54321)' ||
        fail "sticky-materials: the link is not named"
fi
echo "batch special files ok"
