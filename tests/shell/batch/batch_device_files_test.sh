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
#   "r été.ijk" writes ÉTÉ.REC, and "r .." is refused.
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
echo "batch special files ok"
