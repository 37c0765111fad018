# Shared part of the desktop tests: a virtual display with its own window manager, the program
# started in a scratch folder, and what the window manager shows of the program's windows.
# Sourced by the drivers (bash). Everything started here is ended by process id when the driver
# exits, on success, failure or a signal. Every wait is a bounded poll for a condition.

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
    local pid
    for ((i = ${#DESK_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${DESK_PIDS[i]}
        kill "$pid" 2>/dev/null
    done
    for pid in "${DESK_PIDS[@]}"; do
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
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

# Reads the row named $2 of the table $1 (columns split by "|", comment lines left out); then
# "desk_field N" gives its N-th column without the spaces around it.
desk_read_row() {
    DESK_ROW=$(grep -v '^ *#' "$1" | awk -F'|' -v row="$2" '{n=$1; gsub(/ /, "", n)} n == row' | head -n1)
    [ -n "$DESK_ROW" ] || { echo "FAIL: no row $2 in $1" >&2; exit 1; }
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

desk_field() { cut -d'|' -f"$1" <<<"$DESK_ROW" | sed 's/^ *//; s/ *$//'; }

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
    desk_poll 60 "the virtual display" grep -q '^[0-9]' "$DESK_WORK/display"
    export DISPLAY=:$(head -n1 "$DESK_WORK/display")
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
    local beside
    beside=$(dirname "$DESK_PROGRAM")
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

# The program's managed windows, bottom of the stack first, one line each:
#   id|title|hidden(0/1)|x y w h|l r t b
# x y w h: the client area on the screen; l r t b: the frame around it.
desk_windows() { "$DESK_PROBE" "$DESK_PID" | grep -v '^active|'; }

desk_active_id() { "$DESK_PROBE" "$DESK_PID" | sed -n 's/^active|\([0-9]*\)|.*/\1/p'; }

desk_active_title() {
    local title
    title=$("$DESK_PROBE" "$DESK_PID" | sed -n 's/^active|[1-9][0-9]*|//p')
    echo "${title:-(none)}"
}

# The id of the first shown window whose title matches the glob pattern (topmost if several).
desk_find_title() {
    desk_windows | awk -F'|' '$3 == 0' | while IFS='|' read -r id title _; do
        # shellcheck disable=SC2053
        [[ $title == $1 ]] && echo "$id"
    done | tail -n1
}

desk_wait_title() { desk_wait "${2:-60}" "timed out waiting: a window titled '$1'" shown "$1"; }

desk_wait_gone() { desk_wait 60 "timed out waiting: '$1' to close" gone "$1"; }

desk_wait_active() { desk_wait 60 "timed out waiting: '$1' to become active" active "$1"; }

# Waits until the program's windows (stacking, places, frames, shown or not) and the active
# window have stayed the same over five reads in a row and the program has caught up with its
# events: the window manager and the program have nothing left to do. Titles are not compared:
# a running calculation keeps changing the solve window's.
desk_settle() { desk_wait 60 "the windows did not come to rest; the last reads:" settle; }

desk_top_line() { desk_windows | awk -F'|' '$3 == 0' | tail -n1; }

# ---- Acting as a person -------------------------------------------------------------------

# Two clicks on the same title bar within the window manager's double-click time (500 ms)
# would maximise or restore the window: a click waits until that time has passed since the last.
desk_last_click=0
desk_click_pause() {
    local now wait_ms
    now=$(($(date +%s%N) / 1000000))
    wait_ms=$((desk_last_click + 700 - now))
    [ "$wait_ms" -gt 0 ] && sleep "$(printf '0.%03d' "$wait_ms")"
    desk_last_click=$(($(date +%s%N) / 1000000))
}

# Brings the window titled $1 to the front with a click on its title bar, as a person does.
desk_activate_title() {
    local line x y w h l r t b
    desk_wait_title "$1"
    line=$(desk_windows | awk -F'|' '$3 == 0' | while IFS='|' read -r id title rest; do
        [[ $title == $1 ]] && echo "$rest"; done | tail -n1)
    read -r _ x y w h l r t b <<<"$(tr '|' ' ' <<<"$line")"
    desk_click_pause
    xdotool mousemove $((x + w / 2)) $((y - t / 2)) click 1
    desk_wait_active "$1"
}

desk_active_is() { [[ $(desk_active_title) == $1 ]]; }

# Clicks at x y inside the client area of the window titled $1.
desk_click_in() {
    local id x y
    id=$(desk_find_title "$1")
    [ -n "$id" ] || desk_fail "no window titled '$1' to click in"
    read -r x y _ <<<"$(desk_windows | awk -F'|' -v id="$id" '$1 == id {print $4}')"
    desk_click_pause
    # shellcheck disable=SC2086
    xdotool mousemove $((x + $2)) $((y + $3)) click ${4:-1}
}

# Drags the window titled $1 by its title bar by dx dy, in small steps as a hand does.
desk_drag_title() {
    local id x y w h l r t b sx sy s
    id=$(desk_find_title "$1")
    [ -n "$id" ] || desk_fail "no window titled '$1' to drag"
    read -r x y w h l r t b <<<"$(desk_windows | awk -F'|' -v id="$id" '$1 == id {print $4, $5}')"
    sx=$((x + w / 3)) sy=$((y - t / 2))
    xdotool mousemove "$sx" "$sy" mousedown 1
    for s in 1 2 3 4 5 6 7 8; do
        xdotool mousemove $((sx + $2 * s / 8)) $((sy + $3 * s / 8))
    done
    xdotool mouseup 1
}

# Drags with the left button inside the client area of the window titled $1, from x y by dx dy,
# in small steps (a box drawn on a canvas).
desk_drag_in() {
    local id x y sx sy s
    id=$(desk_find_title "$1")
    [ -n "$id" ] || desk_fail "no window titled '$1' to drag in"
    read -r x y _ <<<"$(desk_windows | awk -F'|' -v id="$id" '$1 == id {print $4}')"
    sx=$((x + $2)) sy=$((y + $3))
    desk_click_pause
    xdotool mousemove "$sx" "$sy" mousedown 1
    for s in 1 2 3 4 5 6 7 8; do
        xdotool mousemove $((sx + $4 * s / 8)) $((sy + $5 * s / 8))
    done
    xdotool mouseup 1
}

# The place in the stacking order (1 = bottom) of the topmost shown window titled $1 (a glob).
desk_stack_place() {
    local n=0 place= title
    while IFS='|' read -r _ title _; do
        n=$((n + 1))
        # shellcheck disable=SC2053
        [[ $title == $1 ]] && place=$n
    done < <(desk_windows | awk -F'|' '$3 == 0')
    echo "$place"
}

# Fails unless the shown window titled $1 stands above the one titled $2 in the stacking order.
desk_check_above() {
    local upper lower
    upper=$(desk_stack_place "$1") lower=$(desk_stack_place "$2")
    [ -n "$upper" ] || desk_fail "no window titled '$1' is shown"
    [ -n "$lower" ] || desk_fail "no window titled '$2' is shown"
    [ "$upper" -gt "$lower" ] || desk_fail "'$1' is not above '$2'"
}

# Fails unless the shown windows titled $1 and $2 (topmost of each) have frames apart: neither
# covers anything of the other.
desk_check_apart() {
    local one two x1 y1 w1 h1 l1 r1 t1 b1 x2 y2 w2 h2 l2 r2 t2 b2
    one=$(desk_frame_of "$1") two=$(desk_frame_of "$2")
    [ -n "$one" ] || desk_fail "no window titled '$1' is shown"
    [ -n "$two" ] || desk_fail "no window titled '$2' is shown"
    read -r x1 y1 w1 h1 l1 r1 t1 b1 <<<"$one"
    read -r x2 y2 w2 h2 l2 r2 t2 b2 <<<"$two"
    # Frames as left top right bottom, right and bottom exclusive.
    local a1=$((x1 - l1)) c1=$((y1 - t1)) e1=$((x1 + w1 + r1)) f1=$((y1 + h1 + b1))
    local a2=$((x2 - l2)) c2=$((y2 - t2)) e2=$((x2 + w2 + r2)) f2=$((y2 + h2 + b2))
    [ "$a1" -ge "$e2" ] || [ "$a2" -ge "$e1" ] || [ "$c1" -ge "$f2" ] || [ "$c2" -ge "$f1" ] ||
        desk_fail "'$1' (frame $a1,$c1 to $e1,$f1) and '$2' (frame $a2,$c2 to $e2,$f2) overlap"
}

# "x y w h l r t b" of the topmost shown window titled $1 (a glob).
desk_frame_of() {
    desk_windows | awk -F'|' '$3 == 0' | while IFS='|' read -r _ title _ geo frame; do
        # shellcheck disable=SC2053
        [[ $title == $1 ]] && echo "$geo $frame"
    done | tail -n1
}

# Presses keys $2 in the window titled $1 and waits until that window (by its id: another one of
# the same title may follow it at once) has gone.
desk_answer() {
    local id
    id=$(desk_find_title "$1")
    [ -n "$id" ] || desk_fail "no window titled '$1' to answer"
    xdotool key --clearmodifiers --delay 60 $2
    desk_wait 60 "timed out waiting: '$1' to close" gone-id "$id"
}

# Closes the window titled $1 with Alt+F4 as a person does, and presses again when nothing
# happened: one run in many, a press that follows a click on the title bar closely is lost.
desk_close_title() {
    local id press
    id=$(desk_find_title "$1")
    [ -n "$id" ] || desk_fail "no window titled '$1' to close"
    for press in 1 2 3; do
        xdotool key --clearmodifiers alt+F4
        "$DESK_PROBE" "$DESK_PID" wait 5 gone-id "$id" >/dev/null && return
    done
    desk_fail "'$1' did not close on Alt+F4"
}

# Asks the window manager to minimise the window titled $1, as a taskbar does, whichever window
# is the active one.
desk_minimise_title() {
    local id
    id=$(desk_find_title "$1")
    [ -n "$id" ] || desk_fail "no window titled '$1' to minimise"
    xdotool windowminimize "$id"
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
    local id
    id=$(desk_windows | awk -F'|' '$3 == 1' | while IFS='|' read -r id title _; do
        # shellcheck disable=SC2053
        [[ $title == $1 ]] && echo "$id"; done | tail -n1)
    [ -n "$id" ] || desk_fail "no minimised window titled '$1' to restore"
    xdotool windowactivate "$id"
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
    local step
    IFS=';' read -ra steps <<<"$1"
    for step in "${steps[@]}"; do
        step=$(sed 's/^ *//; s/ *$//' <<<"$step")
        [ -n "$step" ] && desk_step "$step"
    done
}

# Copies a problem of the examples into the run folder with a short options file beside it, so
# that the program does not stop at start-up to say it has made one.
desk_copy_problem() {
    local base
    cp "$1/$2" "$DESK_RUN/"
    base=$(basename "$2" .dat | tr '[:lower:]' '[:upper:]')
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
