#!/bin/sh
# "make run" builds only what it runs (the program, its material file and its template, not the
# tests and benchmarks), and starts the program in a folder that holds the sample problem, the
# material file, so that the default-material dialog lists it at the first start, and the
# template, which "New text file (DAT) with template" opens from there.
# Usage: make_run_test.sh <source folder>
set -eu
plan=$(make -n -s -C "$1" run BUILD=/nonexistent/fento-build JOBS=1)
fail() { echo "FAIL: $*" >&2; echo "$plan" >&2; exit 1; }
builds=$(echo "$plan" | grep 'cmake --build' || true)
test -n "$builds" || fail "nothing is built"
if echo "$builds" | grep -v -- '--target fento fento_default_materials fento_template$' >/dev/null; then
    fail "a build of more than the program"
fi
echo "$plan" | grep -q 'cp -n .*wall-with-thermal-bridge.dat .*/n130/DEFAULT.MTL /nonexistent/fento-build/run/$' \
    || fail "the sample and the material file are not put into the run folder"
echo "$plan" | grep -q '^cp .*/n130/TEMPLATE.DAT /nonexistent/fento-build/run/$' \
    || fail "the template is not put into the run folder"
echo "$plan" | grep -q '^cd /nonexistent/fento-build/run && .*/n130/fento ' || fail "not started in the run folder"
echo "make run ok"
