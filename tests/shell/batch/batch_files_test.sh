#!/bin/sh
# Files a batch job must never lose, run as the tests run (as root, too) without a display:
#   an output file named as one of the job's own files (problem text, options, desktop, record,
#   field) is refused before the run: exit 1, both files named, the file unchanged;
#   a write-protected output file or batch log is neither replaced nor appended to: exit 1;
#   a record that cannot be saved, an options file that cannot be read and a project's material
#   file that cannot be read fail the job with the reason (exit 1);
#   a field ("y") or a record ("r") named as one of the job's other files (the problem's record
#   too, in a job that does not record) is refused the same way, and so is a project's output
#   file named as the material file the program started with;
#   saves through a symbolic link (record) replace the target and keep the link.
# Usage: batch_files_test.sh <program> <project writer> <sample .dat>
set -eu
. "$(dirname "$0")/batch_lib.sh"
program=$1
writer=$2
sample=$3
root=$(mktemp -d)
trap 'chmod -R u+w "$root" 2>/dev/null; rm -rf "$root"' EXIT
batch_headless_with_own_settings "$root"

# A fresh folder with the sample as wall.dat, a desktop file, the program's material file and
# the options file and record of a first job.
fresh() {
    work="$root/$1"
    mkdir -p "$work"
    cp "$sample" "$work/wall.dat"
    cp "$(dirname "$program")/DEFAULT.MTL" "$work/"
    cd "$work"
    printf 'FENTO 6.03 \r\n3921\r\n0 (x)\r\n' > FENTO.DES
    "$program" wall.dat s nowait r 2> err.txt || fail "$1: the first job exited with $?"
    test -f WALL.OPT && test -f WALL.REC || fail "$1: the first job wrote no files"
}
# Options that write the output file to the name given, rewritten (1) or appended (0).
write_to() { printf '\\OUTPUT_WRITETOFILE=1\r\n\\OUTPUT_REWRITE=%s\r\n\\OUTPUT_FILENAME=%s\r\n' "$2" "$1" > WALL.OPT; }
runs() { log | grep -c '^    Calculation started at ' || true; }
# A job that must fail with a reason on standard error and leave a file as it was.
failed() {
    name=$1 kept=$2 expected=$3
    shift 3
    cp "$kept" "$root/kept"
    if "$program" "$@" 2> err.txt < /dev/null; then fail "$name: the job exited 0"; fi
    grep -q "$expected" err.txt || fail "$name: no reason \"$expected\" on standard error"
    cmp -s "$kept" "$root/kept" || fail "$name: $kept was changed"
}
# The same for a job that must start no run.
refused() {
    started=$(runs)
    failed "$@"
    test "$(runs)" = "$started" || fail "$1: a run started"
}

# The output file is one of the job's files: the run is refused before it starts.
clash() {
    name=$1 output=$2 role=$3
    shift 3
    fresh "clash-$name"
    "$program" wall.dat s nowait y WALL.IJK 2> err.txt || fail "$name: the field job exited with $?"
    write_to "$output" 1
    refused "$name" "$output" "The output file $output is the $role .*$output" wall.dat s nowait "$@"
    log | grep -q "The output file $output is the $role" || fail "$name: no reason in the batch log"
}
clash text wall.dat "problem text"
clash options WALL.OPT "options file"
clash desktop FENTO.DES "desktop file"
clash record WALL.REC "record file" r
clash field WALL.IJK "temperature field"

# The field and the record that the job writes at its close, named as one of its other files.
written_clash() {
    name=$1 kept=$2 expected=$3
    shift 3
    fresh "written-$name"
    refused "$name" "$kept" "$expected" wall.dat s nowait "$@"
    log | grep -q "$expected" || fail "$name: no reason in the batch log"
}
written_clash y-text wall.dat "The temperature field .*/wall.dat is the problem text .*/wall.dat:" y wall.dat
written_clash y-options WALL.OPT "The temperature field .*/WALL.OPT is the options file .*/WALL.OPT:" y WALL.OPT
written_clash y-desktop FENTO.DES "The temperature field .*/FENTO.DES is the desktop file .*/FENTO.DES:" y FENTO.DES
written_clash y-material DEFAULT.MTL "The temperature field .*/DEFAULT.MTL is the material file .*/DEFAULT.MTL:" \
    y DEFAULT.MTL
written_clash y-record WALL.REC "The temperature field .*/WALL.REC is the record file .*/WALL.REC:" y WALL.REC r
# The problem's record, which a job without "r" does not write but a later one extends.
written_clash y-problem-record WALL.REC "The temperature field .*/WALL.REC is the record file .*/WALL.REC:" \
    y WALL.REC
# The record named as the start field.
fresh written-r-field
"$program" wall.dat s nowait y START.REC 2> err.txt || fail "r-field: the field job exited with $?"
refused r-field START.REC "The record file .*/START.REC is the temperature field .*/START.REC:" \
    wall.dat t 1h nowait x START.REC r START
# The log is appended to by the refusal itself: what it held stays at its start.
fresh written-log
cp BatchLog.txt "$root/kept"
if "$program" wall.dat s nowait y BatchLog.txt 2> err.txt; then fail "y-log: the job exited 0"; fi
grep -q "The temperature field .*/BatchLog.txt is the batch log .*/BatchLog.txt:" err.txt \
    || fail "y-log: no reason on standard error"
head -c "$(wc -c < "$root/kept")" BatchLog.txt | cmp -s - "$root/kept" || fail "y-log: the log lost its lines"
log | tail -n 1 | grep -q "is the batch log" || fail "y-log: the log does not end with the reason"

# A project whose output file is named as the material file the program started with.
work="$root/project-material"
mkdir -p "$work"
cd "$work"
"$writer" "$work" 100 DEFAULT.MTL || fail "project-material: project not written"
cp "$(dirname "$program")/DEFAULT.MTL" .
refused project-material DEFAULT.MTL "The output file DEFAULT.MTL is the material file .*/DEFAULT.MTL:" WALL s nowait

# Write-protected files are not written, whoever runs the job.
for rewrite in 1 0; do
    fresh "protected-output-$rewrite"
    write_to WALL.OUT "$rewrite"
    printf 'an earlier run\r\n' > WALL.OUT
    chmod 444 WALL.OUT
    refused "protected output $rewrite" WALL.OUT "WALL.OUT: the file is write-protected" wall.dat s nowait
done
fresh protected-log
chmod 444 BatchLog.txt
refused "protected batch log" BatchLog.txt "batch log could not be written" wall.dat s nowait

# A record that cannot be saved is refused before the run; the record file stays as it was.
fresh protected-record
chmod 444 WALL.REC
refused "protected record" WALL.REC "The record file .*WALL.REC cannot be written: the file is write-protected" wall.dat s nowait r

# An options file that cannot be read (a folder here, which no one can read as a file).
fresh options-folder
rm WALL.OPT
mkdir WALL.OPT
refused "options folder" wall.dat "Options file .*WALL.OPT: cannot be read (Is a directory)" wall.dat s nowait

# A save through a link keeps the link and replaces its target.
fresh links
mkdir -p "$root/kept-files"
mv WALL.REC "$root/kept-files/"
ln -s ../kept-files/WALL.REC WALL.REC
before=$(wc -c < "$root/kept-files/WALL.REC")
"$program" wall.dat s nowait r 2> err.txt || fail "links: the job exited with $?"
test -L WALL.REC || fail "links: the link was replaced by a file"
test "$(wc -c < "$root/kept-files/WALL.REC")" -gt "$before" || fail "links: the record's target did not grow"
test "$(ls -A "$root/kept-files" | wc -l)" = 1 || fail "links: files were left beside the target"

# A project whose material file cannot be read fails with that file named, not with a reason
# about the drawing.
work="$root/material"
mkdir -p "$work"
cd "$work"
"$writer" "$work" || fail "material: project not written"
printf '\377' | dd of=WALL.MTL bs=1 conv=notrunc 2>/dev/null
if "$program" WALL s nowait 2> err.txt; then fail "material: the job exited 0"; fi
grep -q "Error reading material file .*WALL.MTL" err.txt || fail "material: the file is not named"
echo "batch files ok"
