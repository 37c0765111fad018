# Shared part of the desktop tests: a virtual display with its own window manager, the program
# started in a scratch folder, and what the window manager shows of the program's windows.
# Sourced by the drivers (bash). Everything started here is ended by process id when the driver
# exits, on success, failure or a signal. Every wait is a bounded poll for a condition.
# Starting a process costs more here than most of what the tests do, so the lookups and the
# text handling are bash's own: a read of the windows is one run of the probe, and no pipeline
# of small tools stands in a step.

set -u

DESK_SCREEN_W=1600
DESK_SCREEN_H=1000
# Height of the main window's menu bar below the top of its client area, in pixels.
DESK_MENU_H=24
# Height of the main window's status bars at the bottom of its client area, in pixels.
DESK_STATUS_H=16
# The main window's title, with or without a problem: "FENTO (no current filename)",
# "FENTO 6.03 (130x130x130)     WALL.DAT".
DESK_MAIN='FENTO [(0-9]*'
DESK_MAIN_RE='FENTO [(0-9].*'
DESK_PIDS=()
DESK_PID=
# The reader of the window manager's view (DesktopProbe.cpp), set by the test registration.
DESK_PROBE=${FENTO_DESKTOP_PROBE:?FENTO_DESKTOP_PROBE must name the desktop probe program}
DESK_KEEP=${FENTO_DESKTOP_KEEP:-}
# No single run may take longer than this (seconds); ctest's own limit is set above it.
DESK_DEADLINE=$((SECONDS + ${FENTO_DESKTOP_BUDGET:-150}))

desk_log() { echo "$*" >&2; }

desk_fail() {
    echo "FAIL: $*" >&2
    if [ -n "${DISPLAY:-}" ]; then
        echo "--- windows of the program, bottom first (id | title | state | client x y w h | frame l r t b)" >&2
        desk_windows >&2 2>/dev/null
        echo "--- active: $(desk_active_title 2>/dev/null)" >&2
        import -window root "$DESK_WORK/failure.png" >/dev/null 2>&1 &&
            echo "--- screenshot: $DESK_WORK/failure.png" >&2 && DESK_KEEP=1
    fi
    exit 1
}

desk_end() {
    local pid tries
    for ((i = ${#DESK_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${DESK_PIDS[i]}
        kill "$pid" 2>/dev/null
    done
    for pid in "${DESK_PIDS[@]}"; do
        for ((tries = 0; tries < 50; tries++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    DESK_PIDS=()
    if [ -n "$DESK_KEEP" ]; then echo "scratch folder kept: $DESK_WORK" >&2
    else rm -rf "$DESK_WORK"; fi
}

# Polls "$@" every 0.1 s until it succeeds; fails with $what after $limit seconds. For files;
# what the window manager shows is waited for by desk_wait.
desk_poll() {
    local limit=$1 what=$2; shift 2
    local end=$((SECONDS + limit))
    [ "$end" -gt "$DESK_DEADLINE" ] && end=$DESK_DEADLINE
    until "$@"; do
        [ "$SECONDS" -ge "$end" ] && desk_fail "timed out waiting: $what"
        sleep 0.1
    done
}

# $1 without the spaces around it, into the variable named $2.
desk_trim() {
    local text=$1
    text=${text#"${text%%[![:space:]]*}"}
    printf -v "$2" '%s' "${text%"${text##*[![:space:]]}"}"
}

# Reads the row named $2 of the table $1 (columns split by "|", comment lines left out) into
# DESK_FIELDS, each column without the spaces around it; column 1 is DESK_FIELDS[1].
desk_read_row() {
    local line name n
    DESK_FIELDS=()
    while IFS= read -r line || [ -n "$line" ]; do
        [[ $line =~ ^[[:space:]]*# ]] && continue
        name=${line%%|*}
        [ "${name// /}" = "$2" ] || continue
        IFS='|' read -ra DESK_FIELDS <<<"|$line"
        for n in "${!DESK_FIELDS[@]}"; do desk_trim "${DESK_FIELDS[n]}" "DESK_FIELDS[$n]"; done
        return 0
    done <"$1"
    echo "FAIL: no row $2 in $1" >&2
    exit 1
}

# Sets the variables named in the arguments to the columns 2, 3, ... of the row read last.
desk_fields() {
    local n=2 name
    for name in "$@"; do printf -v "$name" '%s' "${DESK_FIELDS[n]:-}"; n=$((n + 1)); done
}

# Waits until the probe's condition "$@" holds (see DesktopProbe.cpp: shown, gone and active
# with a title, gone-id with a window id, settle, wm, exited): one process and one X connection
# for the whole wait. Fails with $what after $limit seconds, showing the probe's last read.
desk_wait() {
    local limit=$1 what=$2 left out; shift 2
    left=$((DESK_DEADLINE - SECONDS))
    [ "$limit" -gt "$left" ] && limit=$left
    [ "$limit" -lt 1 ] && limit=1
    out=$("$DESK_PROBE" "${DESK_PID:-0}" wait "$limit" "$@") && return 0
    desk_fail "$what"$'\n'"$out"
}

# Succeeds once the display has written its number (DESK_DISPLAY).
desk_display_named() {
    DESK_DISPLAY=
    [ -s "$DESK_WORK/display" ] && read -r DESK_DISPLAY <"$DESK_WORK/display"
    [[ $DESK_DISPLAY == [0-9]* ]]
}

# Starts the display and the window manager. Sets DISPLAY, HOME and XDG_CONFIG_HOME.
desk_begin() {
    DESK_PROGRAM=$1
    DESK_WORK=$(mktemp -d "${TMPDIR:-/tmp}/fento-desktop.XXXXXX")
    DESK_RUN=$DESK_WORK/run
    mkdir -p "$DESK_RUN" "$DESK_WORK/home/.config"
    export HOME=$DESK_WORK/home XDG_CONFIG_HOME=$DESK_WORK/home/.config
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM SESSION_MANAGER
    trap desk_end EXIT
    trap 'exit 143' TERM INT HUP
    Xvfb -displayfd 3 -screen 0 "${DESK_SCREEN_W}x${DESK_SCREEN_H}x24" -nolisten tcp -noreset \
        3>"$DESK_WORK/display" >"$DESK_WORK/xvfb.log" 2>&1 &
    DESK_PIDS+=($!)
    desk_poll 60 "the virtual display" desk_display_named
    export DISPLAY=:$DESK_DISPLAY
    # The window manager's own settings, and a key for what a window's minimise button does
    # (the window manager minimises it by itself, with no message from outside).
    sed 's|^<keyboard>$|&\n  <keybind key="W-F12"><action name="Iconify"/></keybind>|' \
        /etc/xdg/openbox/rc.xml >"$DESK_WORK/openbox-rc.xml"
    openbox --sm-disable --config-file "$DESK_WORK/openbox-rc.xml" >"$DESK_WORK/openbox.log" 2>&1 &
    DESK_PIDS+=($!)
    desk_wait 60 "timed out waiting: the window manager" wm
}

# Starts the program in the scratch folder with the given arguments. A desktop file and a
# problem are copied there by the driver beforehand.
desk_start_program() {
    local beside=${DESK_PROGRAM%/*}
    [ -f "$DESK_RUN/DEFAULT.MTL" ] || cp "$beside/DEFAULT.MTL" "$DESK_RUN/" 2>/dev/null
    (cd "$DESK_RUN" && exec "$DESK_PROGRAM" "$@") >>"$DESK_WORK/program.out" 2>&1 &
    DESK_PID=$!
    DESK_PIDS+=($DESK_PID)
}

# Ends the program by its menu (File, Exit) and waits until it has gone.
desk_quit_program() {
    desk_activate_title "$DESK_MAIN"
    xdotool key --clearmodifiers --delay 100 alt+f x
    desk_wait 60 "timed out waiting: the program to end" exited
    wait "$DESK_PID" 2>/dev/null
}

# ---- Reading the window manager -----------------------------------------------------------

# Reads the program's managed windows once, bottom of the stack first, into DESK_SHOWN and
# DESK_HIDDEN (minimised or unmapped), one line each:
#   id|title|hidden(0/1)|x y w h|l r t b
# x y w h: the client area on the screen; l r t b: the frame around it. The active window goes
# to DESK_ACTIVE_ID (0 when none) and DESK_ACTIVE_TITLE.
desk_read() {
    local line lines
    DESK_SHOWN=() DESK_HIDDEN=() DESK_ACTIVE_ID=0 DESK_ACTIVE_TITLE=
    mapfile -t lines < <("$DESK_PROBE" "${DESK_PID:-0}")
    for line in "${lines[@]}"; do
        case $line in
            active\|*)
                line=${line#active|}
                DESK_ACTIVE_ID=${line%%|*} DESK_ACTIVE_TITLE=${line#*|} ;;
            *\|*\|0\|*) DESK_SHOWN+=("$line") ;;
            *) DESK_HIDDEN+=("$line") ;;
        esac
    done
    return 0
}

# The program's managed windows as desk_read reads them, shown and hidden in one list.
desk_windows() {
    local line lines
    mapfile -t lines < <("$DESK_PROBE" "${DESK_PID:-0}")
    for line in "${lines[@]}"; do [[ $line == active\|* ]] || echo "$line"; done
}

desk_active_title() {
    desk_read
    [ "$DESK_ACTIVE_ID" != 0 ] && echo "$DESK_ACTIVE_TITLE" || echo "(none)"
}

# Finds, in the last read, the topmost shown window (minimised with "hidden" as $2) whose title
# matches the glob pattern $1 (as the shell's [[ == ]]). Sets DESK_ID, DESK_TITLE, DESK_X, DESK_Y,
# DESK_W, DESK_H (client area) and DESK_L, DESK_R, DESK_T, DESK_B (frame) and DESK_PLACE (its
# place in the stacking order of the shown windows, 1 = bottom); fails when there is none.
desk_lookup() {
    local line found='' place=0 n=0 title geo frame
    local which=DESK_SHOWN
    [ "${2:-}" = hidden ] && which=DESK_HIDDEN
    local -n pool=$which
    for line in "${pool[@]}"; do
        n=$((n + 1))
        IFS='|' read -r _ title _ <<<"$line"
        # shellcheck disable=SC2053
        [[ $title == $1 ]] && found=$line place=$n
    done
    [ -n "$found" ] || return 1
    IFS='|' read -r DESK_ID DESK_TITLE _ geo frame <<<"$found"
    read -r DESK_X DESK_Y DESK_W DESK_H <<<"$geo"
    read -r DESK_L DESK_R DESK_T DESK_B <<<"$frame"
    DESK_PLACE=$place
}

# desk_lookup in a fresh read.
desk_find() {
    desk_read
    desk_lookup "$@"
}

# Like desk_find, and fails the test with "$2" when there is no such window.
desk_must_find() {
    desk_find "$1" || desk_fail "no window titled '$1' $2"
}

desk_wait_title() { desk_wait "${2:-60}" "timed out waiting: a window titled '$1'" shown "$1"; }

desk_wait_gone() { desk_wait 60 "timed out waiting: '$1' to close" gone "$1"; }

desk_wait_active() { desk_wait 60 "timed out waiting: '$1' to become active" active "$1"; }

# Waits until the program's windows (stacking, places, frames, shown or not) and the active
# window have stayed the same over five reads in a row and the program has caught up with its
# events: the window manager and the program have nothing left to do. Titles are not compared:
# a running calculation keeps changing the solve window's.
desk_settle() { desk_wait 60 "the windows did not come to rest; the last reads:" settle; }

# ---- Acting as a person -------------------------------------------------------------------

# Two clicks on the same title bar within the window manager's double-click time (500 ms)
# would maximise or restore the window: a click waits until that time has passed since the last.
desk_last_click=0
desk_now_ms() { local now=${EPOCHREALTIME/[.,]/}; DESK_NOW_MS=$((10#$now / 1000)); }
desk_click_pause() {
    local wait_ms
    desk_now_ms
    wait_ms=$((desk_last_click + 700 - DESK_NOW_MS))
    if [ "$wait_ms" -gt 0 ]; then
        printf -v wait_ms '0.%03d' "$wait_ms"
        sleep "$wait_ms"
        desk_now_ms
    fi
    desk_last_click=$DESK_NOW_MS
}

# Brings the window titled $1 to the front with a click on its title bar, as a person does.
desk_activate_title() {
    desk_wait_title "$1"
    desk_must_find "$1" "to bring to the front"
    desk_click_pause
    xdotool mousemove $((DESK_X + DESK_W / 2)) $((DESK_Y - DESK_T / 2)) click 1
    desk_wait_active "$1"
}

desk_active_is() {
    local title
    desk_read
    title=$DESK_ACTIVE_TITLE
    [ "$DESK_ACTIVE_ID" != 0 ] || title="(none)"
    # shellcheck disable=SC2053
    [[ $title == $1 ]]
}

# Clicks at x y inside the client area of the window titled $1.
desk_click_in() {
    desk_must_find "$1" "to click in"
    desk_click_pause
    # shellcheck disable=SC2086
    xdotool mousemove $((DESK_X + $2)) $((DESK_Y + $3)) click ${4:-1}
}

# Drags the window titled $1 by its title bar by dx dy, in small steps as a hand does.
desk_drag_title() {
    local sx sy s
    desk_must_find "$1" "to drag"
    sx=$((DESK_X + DESK_W / 3)) sy=$((DESK_Y - DESK_T / 2))
    xdotool mousemove "$sx" "$sy" mousedown 1
    for s in 1 2 3 4 5 6 7 8; do
        xdotool mousemove $((sx + $2 * s / 8)) $((sy + $3 * s / 8))
    done
    xdotool mouseup 1
}

# Drags with the left button inside the client area of the window titled $1, from x y by dx dy,
# in small steps (a box drawn on a canvas).
desk_drag_in() {
    local sx sy s
    desk_must_find "$1" "to drag in"
    sx=$((DESK_X + $2)) sy=$((DESK_Y + $3))
    desk_click_pause
    xdotool mousemove "$sx" "$sy" mousedown 1
    for s in 1 2 3 4 5 6 7 8; do
        xdotool mousemove $((sx + $4 * s / 8)) $((sy + $5 * s / 8))
    done
    xdotool mouseup 1
}

# Fails unless the shown window titled $1 stands above the one titled $2 in the stacking order.
# Both from one read: the order compared is the order of one moment.
desk_check_above() {
    local upper
    desk_must_find "$1" "is shown"
    upper=$DESK_PLACE
    desk_lookup "$2" || desk_fail "no window titled '$2' is shown"
    [ "$upper" -gt "$DESK_PLACE" ] || desk_fail "'$1' is not above '$2'"
}

# Fails unless the shown windows titled $1 and $2 (topmost of each) have frames apart: neither
# covers anything of the other, both in one read. Frames as left top right bottom, right and
# bottom exclusive.
desk_check_apart() {
    local a1 c1 e1 f1 a2 c2 e2 f2
    desk_must_find "$1" "is shown"
    a1=$((DESK_X - DESK_L)) c1=$((DESK_Y - DESK_T))
    e1=$((DESK_X + DESK_W + DESK_R)) f1=$((DESK_Y + DESK_H + DESK_B))
    desk_lookup "$2" || desk_fail "no window titled '$2' is shown"
    a2=$((DESK_X - DESK_L)) c2=$((DESK_Y - DESK_T))
    e2=$((DESK_X + DESK_W + DESK_R)) f2=$((DESK_Y + DESK_H + DESK_B))
    [ "$a1" -ge "$e2" ] || [ "$a2" -ge "$e1" ] || [ "$c1" -ge "$f2" ] || [ "$c2" -ge "$f1" ] ||
        desk_fail "'$1' (frame $a1,$c1 to $e1,$f1) and '$2' (frame $a2,$c2 to $e2,$f2) overlap"
}

# Presses keys $2 in the window titled $1 and waits until that window (by its id: another one of
# the same title may follow it at once) has gone.
desk_answer() {
    desk_must_find "$1" "to answer"
    xdotool key --clearmodifiers --delay 60 $2
    desk_wait 60 "timed out waiting: '$1' to close" gone-id "$DESK_ID"
}

# Closes the window titled $1 with Alt+F4 as a person does, and presses again when nothing
# happened: one run in many, a press that follows a click on the title bar closely is lost.
desk_close_title() {
    local press
    desk_must_find "$1" "to close"
    for press in 1 2 3; do
        xdotool key --clearmodifiers alt+F4
        "$DESK_PROBE" "$DESK_PID" wait 5 gone-id "$DESK_ID" >/dev/null && return
    done
    desk_fail "'$1' did not close on Alt+F4"
}

# Asks the window manager to minimise the window titled $1, as a taskbar does, whichever window
# is the active one.
desk_minimise_title() {
    desk_must_find "$1" "to minimise"
    xdotool windowminimize "$DESK_ID"
}

# Minimises the window titled $1 as its own minimise button does: it becomes the active window
# (a click on its title bar) and the window manager minimises it by itself.
desk_iconify_title() {
    desk_activate_title "$1"
    xdotool key --clearmodifiers super+F12
}

# Brings the minimised window titled $1 back as a taskbar does: the window manager is asked to
# make it the active window.
desk_restore_title() {
    desk_find "$1" hidden || desk_fail "no minimised window titled '$1' to restore"
    xdotool windowactivate "$DESK_ID"
}

# Runs one step of a path: "key K...", "type TEXT", "click TITLE X Y", "rclick TITLE X Y",
# "front TITLE" (click on its title bar), "wait TITLE" (until shown), "active TITLE" (until it
# is the active window), "gone TITLE", "drag TITLE DX DY" (by its title bar), "dragin TITLE X Y
# DX DY" (inside its client area), "settle", "above TITLE over TITLE" (a check of the stacking
# order), "apart TITLE and TITLE" (a check that their frames do not overlap), "isactive TITLE"
# (a check that it is the active window now, after "settle"), "answer TITLE with KEYS" (keys in
# that window, then until it has gone), "close TITLE" (Alt+F4, again when nothing happened),
# "dclick TITLE X Y" (a double click inside the client area), "minimise TITLE" (the window manager
# asked to minimise it, as a taskbar does), "iconify TITLE" (its own minimise button: made active,
# then minimised by the window manager itself), "restore TITLE" (a minimised window made active
# again, as a taskbar does).
desk_step() {
    local verb=${1%% *} rest=${1#* }
    [ "$verb" = "$1" ] && rest=
    case $verb in
        key) xdotool key --clearmodifiers --delay 60 $rest ;;
        type) xdotool type --delay 30 "$rest" ;;
        click | rclick | dclick)
            local title=${rest% * *} xy=${rest##"${rest% * *}" }
            local button=1
            [ "$verb" = rclick ] && button=3
            [ "$verb" = dclick ] && button="--repeat 2 --delay 80 1"
            desk_wait_title "$title"
            desk_click_in "$title" ${xy% *} ${xy#* } "$button" ;;
        front) desk_activate_title "$rest" ;;
        wait) desk_wait_title "$rest" ;;
        gone) desk_wait_gone "$rest" ;;
        active) desk_wait_active "$rest" ;;
        drag) desk_drag_title "${rest% * *}" ${rest##"${rest% * *}" } ;;
        dragin) desk_drag_in "${rest% * * * *}" ${rest##"${rest% * * * *}" } ;;
        settle) desk_settle ;;
        close) desk_close_title "$rest" ;;
        minimise) desk_minimise_title "$rest" ;;
        iconify) desk_iconify_title "$rest" ;;
        restore) desk_restore_title "$rest" ;;
        answer) desk_answer "${rest%% with *}" "${rest#* with }" ;;
        above) desk_check_above "${rest%% over *}" "${rest#* over }" ;;
        apart) desk_check_apart "${rest%% and *}" "${rest#* and }" ;;
        isactive) desk_active_is "$rest" || desk_fail "the active window is '$(desk_active_title)', not '$rest'" ;;
        *) desk_fail "unknown step '$1'" ;;
    esac
}

# Runs the steps of a path separated by ";".
desk_steps() {
    local step steps
    IFS=';' read -ra steps <<<"$1"
    for step in "${steps[@]}"; do
        desk_trim "$step" step
        [ -n "$step" ] && desk_step "$step"
    done
}

# Copies a problem of the examples into the run folder with a short options file beside it, so
# that the program does not stop at start-up to say it has made one.
desk_copy_problem() {
    local base
    cp "$1/$2" "$DESK_RUN/"
    base=${2##*/}
    base=${base%.dat}
    base=${base^^}
    printf '\\VERSION=6.03\r\n\\STOPCRIT_TYPE=1 (1=Q 2=T 3=ITER)\r\n\\STOPCRIT_FLOW=1e-06\r\n' >"$DESK_RUN/$base.OPT"
}

# ---- Desktop files ------------------------------------------------------------------------

# Writes FENTO.DES into the run folder: line 3 from $1 (1 = read at start-up), then the
# fourteen window lines given one per argument (missing lines are written as "0 0 0 0 0").
desk_write_desktop_file() {
    local read=$1; shift
    {
        printf 'FENTO 6.03 \r\n3921\r\n%s (Read file at startup: 1=yes 0=no)\r\n' "$read"
        for ((n = 0; n < 14; n++)); do
            if [ $# -gt 0 ]; then printf '%s \r\n' "$1"; shift
            else printf '0 0 0 0 0 \r\n'; fi
        done
    } >"$DESK_RUN/FENTO.DES"
}
