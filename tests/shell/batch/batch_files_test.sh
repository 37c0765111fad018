#!/bin/sh
# Files a batch job must never lose, run as the tests run (as root, too) without a display:
#   an output file named as one of the job's own files (problem text, options, desktop, record,
#   field) is refused before the run: exit 1, both files named, the file unchanged;
#   a write-protected output file or batch log is neither replaced nor appended to: exit 1;
#   a record that cannot be saved, an options file that cannot be read and a project's material
#   file that cannot be read fail the job with the reason (exit 1);
#   saves through symbolic links (desktop file, record) replace the target and keep the link.
# Usage: batch_files_test.sh <program> <project writer> <sample .dat>
set -eu
. "$(dirname "$0")/batch_lib.sh"
program=$1
writer=$2
sample=$3
root=$(mktemp -d)
trap 'chmod -R u+w "$root" 2>/dev/null; rm -rf "$root"' EXIT
batch_headless_with_own_settings "$root"

# A fresh folder with the sample as wall.dat, its options file and desktop file from a first job.
fresh() {
    work="$root/$1"
    mkdir -p "$work"
    cp "$sample" "$work/wall.dat"
    cd "$work"
    "$program" wall.dat s nowait r 2> err.txt || fail "$1: the first job exited with $?"
    test -f FENTO.DES && test -f WALL.OPT && test -f WALL.REC || fail "$1: the first job wrote no files"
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

# A record that cannot be saved fails the job; the record file stays as it was.
fresh protected-record
chmod 444 WALL.REC
failed "protected record" WALL.REC "The record was not saved to .*WALL.REC" wall.dat s nowait r

# An options file that cannot be read (a folder here, which no one can read as a file).
fresh options-folder
rm WALL.OPT
mkdir WALL.OPT
refused "options folder" wall.dat "Options file .*WALL.OPT: cannot be read (Is a directory)" wall.dat s nowait

# Saves through links keep the links and replace their targets.
fresh links
mkdir -p "$root/kept-files"
mv FENTO.DES WALL.REC "$root/kept-files/"
ln -s "$root/kept-files/FENTO.DES" FENTO.DES
ln -s ../kept-files/WALL.REC WALL.REC
before=$(wc -c < "$root/kept-files/WALL.REC")
"$program" wall.dat s nowait r 2> err.txt || fail "links: the job exited with $?"
test -L FENTO.DES && test -L WALL.REC || fail "links: a link was replaced by a file"
test "$(wc -c < "$root/kept-files/WALL.REC")" -gt "$before" || fail "links: the record's target did not grow"
test "$(ls -A "$root/kept-files" | wc -l)" = 2 || fail "links: files were left beside the targets"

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
