# Set-up shared by the batch job scripts, sourced with ". batch_lib.sh" (POSIX sh).

# Runs the jobs as on a machine without a display, with a settings folder of the test's own
# below $1: no job writes into the settings of whoever runs the tests.
batch_headless_with_own_settings() {
    unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM || true
    HOME="$1/home" XDG_CONFIG_HOME="$1/home/.config"
    export HOME XDG_CONFIG_HOME
    mkdir -p "$XDG_CONFIG_HOME"
}

# Fails the test with its reason, followed by the job's error output and log where they exist.
fail() {
    echo "FAIL: $*" >&2
    for f in err.txt BatchLog.txt; do cat "$f" >&2 2>/dev/null || true; done
    exit 1
}

# The batch log without its CR line ends.
log() { tr -d '\r' < BatchLog.txt; }
