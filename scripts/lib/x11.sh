# shellcheck shell=bash
# shellcheck disable=SC2034 # x11_width, x11_height and x11_exit_status are read by the caller.
# Drives Тарвело in a real X window: a private Xvfb server, the program started in a data
# directory, its windows found by title, and waits that poll for a condition with a deadline.
# Sourced by tests/realwindow/run.sh and scripts/screenshots; needs Xvfb and xdotool.
#
# The sourcing script sets x11_who (the prefix of its messages) and calls x11_stop from its
# EXIT trap.

x11_who=${x11_who:-x11}
x11_xvfb_pid=""
x11_app_pid=""
x11_app_log=""
x11_known=""
x11_menu=""

# Fails the run, with the program's output when it has any.
x11_fail()
{
    x11_program_log
    echo "$x11_who: FAIL: $*" >&2
    exit 1
}

# wait_until SECONDS WHAT COMMAND...: runs COMMAND every 0.1 s until it succeeds; fails with
# "timed out waiting for WHAT" once SECONDS have passed.
wait_until()
{
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        if ((SECONDS >= deadline)); then
            x11_fail "timed out after ${seconds}s waiting for $what"
        fi
        sleep 0.1
    done
}

# True while the process runs; a child that has exited but is not yet reaped counts as ended.
x11_alive()
{
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [[ ${stat:0:1} != Z ]]
}

# x11_start_xvfb WIDTHxHEIGHT WORKDIR: starts Xvfb on a free display and exports DISPLAY.
x11_start_xvfb()
{
    local size=$1 dir=$2
    # -displayfd: the server picks a free display and writes its number once it accepts clients.
    # -noreset: by default the server resets when its last client leaves, and refuses clients
    # meanwhile; a polling xdotool leaving just as the program connects would then stop it.
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$dir/xvfb.display" \
        2>"$dir/xvfb.log" &
    x11_xvfb_pid=$!
    if ! (wait_until 15 "Xvfb to start" test -s "$dir/xvfb.display"); then
        cat "$dir/xvfb.log" >&2
        x11_fail "Xvfb did not start"
    fi
    DISPLAY=":$(tr -d '[:space:]' <"$dir/xvfb.display")"
    export DISPLAY
    unset WAYLAND_DISPLAY
}

# x11_start_program PROGRAM DATADIR LOCALE: starts the program in DATADIR on the xcb platform
# of that display, with the locale's LANG and LC_ALL; its output goes to DATADIR/program.log.
x11_start_program()
{
    local program=$1 dir=$2 locale=$3
    x11_app_log="$dir/program.log"
    (
        cd "$dir" || exit
        unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE LANGUAGE LC_NUMERIC LC_TIME LC_MESSAGES
        exec env QT_QPA_PLATFORM=xcb LANG="$locale" LC_ALL="$locale" "$program"
    ) >"$x11_app_log" 2>&1 &
    x11_app_pid=$!
}

x11_program_log()
{
    if [[ -s "$x11_app_log" ]]; then
        echo "--- program output:" >&2
        cat "$x11_app_log" >&2
        echo "---" >&2
    fi
}

# The program's visible top-level windows (menus are windows of their own too).
x11_windows()
{
    xdotool search --onlyvisible --pid "$x11_app_pid" 2>/dev/null || true
}

x11_window_count()
{
    x11_windows | wc -l
}

# Prints the id of the program's visible window with exactly this title; fails if there is none.
# (xdotool's own --name match is unreliable for Cyrillic, so titles are compared here.)
x11_window_titled()
{
    local title=$1 id
    for id in $(x11_windows); do
        if [[ "$(xdotool getwindowname "$id" 2>/dev/null)" == "$title" ]]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# Also fails the run at once when the program has ended.
x11_has_window_titled()
{
    x11_program_running_or_fail
    x11_window_titled "$1" >/dev/null
}

# x11_wait_window TITLE SECONDS: waits for the window, prints its id.
x11_wait_window()
{
    local title=$1 seconds=$2
    wait_until "$seconds" "the window \"$title\"" x11_has_window_titled "$title"
    x11_window_titled "$title"
}

x11_program_running_or_fail()
{
    if ! x11_alive "$x11_app_pid"; then
        x11_fail "the program is not running"
    fi
}

# Gives the window the keyboard focus (there is no window manager to do it).
x11_focus()
{
    timeout 10 xdotool windowfocus --sync "$1" ||
        x11_fail "could not give the keyboard focus to window $1"
}

# True when a visible window of the program is not among the ids in x11_known; sets x11_menu
# to it.
x11_new_window_shown()
{
    local id
    for id in $(x11_windows); do
        if [[ " $x11_known " != *" $id "* ]]; then
            x11_menu=$id
            return 0
        fi
    done
    return 1
}

x11_menu_hidden()
{
    [[ " $(x11_windows | tr '\n' ' ') " != *" $x11_menu "* ]]
}

# x11_open_menu WINDOW X Y BUTTON: clicks at X,Y inside WINDOW and waits for a menu to show.
x11_open_menu()
{
    local window=$1 x=$2 y=$3 button=$4
    x11_known="$(x11_windows | tr '\n' ' ')"
    xdotool mousemove --window "$window" "$x" "$y" click "$button"
    wait_until 10 "a menu to open after clicking at $x,$y" x11_new_window_shown
}

# x11_choose KEY...: picks an item of the open menu with these keys and waits for it to close.
x11_choose()
{
    xdotool key "$@"
    wait_until 10 "the menu to close after the keys $*" x11_menu_hidden
}

# Sets x11_width and x11_height to the size of the window.
x11_geometry()
{
    local key value
    x11_width=0
    x11_height=0
    while IFS='=' read -r key value; do
        case $key in
            WIDTH) x11_width=$value ;;
            HEIGHT) x11_height=$value ;;
        esac
    done < <(xdotool getwindowgeometry --shell "$1")
}

# Closes the main window through Файл → Выход and waits for the program to end; returns its
# exit status in x11_exit_status.
x11_quit_through_menu()
{
    local window=$1
    x11_open_menu "$window" 20 8 1
    # Выход is the last item of Файл: Up from the first wraps round to it.
    x11_choose Up Return
    wait_until 20 "the program to end after Файл → Выход" x11_program_ended
    x11_exit_status=0
    wait "$x11_app_pid" || x11_exit_status=$?
    x11_app_pid=""
}

x11_program_ended()
{
    ! x11_alive "$x11_app_pid"
}

x11_stop()
{
    if [[ -n "$x11_app_pid" ]]; then
        kill "$x11_app_pid" 2>/dev/null || true
        wait "$x11_app_pid" 2>/dev/null || true
        x11_app_pid=""
    fi
    if [[ -n "$x11_xvfb_pid" ]]; then
        kill "$x11_xvfb_pid" 2>/dev/null || true
        wait "$x11_xvfb_pid" 2>/dev/null || true
        x11_xvfb_pid=""
    fi
}
