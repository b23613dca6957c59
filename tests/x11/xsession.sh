#!/usr/bin/env bash
# A private virtual X session for trying Vantorel in a real window: Xvfb,
# the openbox window manager and, on request, trayer as the tray host.
#
# Source this file and call the xs_ functions (see README.md beside it), or
# run it to start a session, run one command inside it and stop again:
#
#   tests/x11/xsession.sh [--tray] [--screen WxHxD] -- COMMAND [ARG...]
#
# Every wait has a time limit; nothing here waits forever. Windows are named
# by hexadecimal ids ("0x400007"), positions and sizes are in screen pixels.

XS_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
XS_CALL_TIMEOUT=${XS_CALL_TIMEOUT:-5} # seconds for any one X client call
XS_WAIT=${XS_WAIT:-20}                # seconds a wait function waits unless told
XS_DIR=                               # the session's private folder: logs, auth, runtime dir
XS_PID=                               # process id of the last xs_launch
XS_LOG=                               # its log file
XS_TRAY_PANEL=                        # trayer's panel window, when the tray host runs
_xs_pids=()                           # everything started, stopped in reverse order

_xs_say() { echo "xsession: $*" >&2; }

# Runs an X client with the call time limit.
_xs_x() { timeout "$XS_CALL_TIMEOUT" "$@"; }

# xs_wait_until SECONDS COMMAND [ARG...]
# Runs COMMAND every 0.1 s until it succeeds (status 0) or SECONDS pass (status 1).
xs_wait_until() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds + 1)) tries=$((seconds * 10))
    while ((tries-- > 0 && SECONDS < deadline)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    "$@" >/dev/null 2>&1
}

# Starts a background process of the session in its own process group, so
# that stopping it also stops whatever it started. Sets _xs_started. With job
# control on (an interactive shell) a background job has its own group
# already; otherwise setsid makes one without forking, keeping the pid.
_xs_spawn() {
    local log=$1
    shift
    if [[ $- == *m* ]]; then
        "$@" >>"$log" 2>&1 </dev/null &
    else
        setsid "$@" >>"$log" 2>&1 </dev/null &
    fi
    _xs_started=$!
    _xs_pids+=("$_xs_started")
}

# The variables a session sets; xs_stop gives them back their former values.
_xs_env_names=(DISPLAY XAUTHORITY XDG_RUNTIME_DIR QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS
    WAYLAND_DISPLAY LC_ALL PATH VANTOREL_OPEN_LOG)
_xs_saved_env=
_xs_save_env() { _xs_saved_env=$(declare -p "${_xs_env_names[@]}" 2>/dev/null || true); }
_xs_restore_env() {
    local name
    for name in "${_xs_env_names[@]}"; do
        [[ $name == PATH ]] || unset "$name"
    done
    # declare -p prints "declare -x NAME=..." (or "declare -- NAME=..." when
    # not exported); -g keeps them out of this function.
    local saved=${_xs_saved_env//declare -- /declare -g }
    eval "${saved//declare -x /declare -gx }"
    _xs_saved_env=
}

# xs_running PID: status 0 while the process runs (exists and is no zombie).
xs_running() {
    local stat
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    stat=${stat##*) } # the state letter follows the command name in brackets
    [[ ${stat:0:1} != Z ]]
}

# Ends process (group) PID: TERM, then KILL after 3 s; reaps it when it is ours.
_xs_end() {
    local pid=$1
    kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || return 0
    if ! xs_wait_until 3 eval "! xs_running $pid"; then
        kill -KILL -- "-$pid" 2>/dev/null || kill -KILL "$pid" 2>/dev/null || true
    fi
    wait "$pid" 2>/dev/null || true
}

# xs_start [--tray] [--screen WxHxD]
# Starts Xvfb on a free display (default screen 1280x800x24), waits until it
# answers, starts openbox and waits until it manages the screen; with --tray
# also starts trayer (a 100x24 tray at the top right corner) and waits until it
# owns the tray selection. Exports DISPLAY, XAUTHORITY, XDG_RUNTIME_DIR (a
# private folder), QT_QPA_PLATFORM=xcb and the address of a session bus of
# its own (with no services to start, so Qt puts tray icons into trayer and
# programs find one another only within the session),
# LC_ALL=C.UTF-8 when the locale is not a UTF-8 one, and unsets WAYLAND_DISPLAY. Sets XS_DIR. Installs "trap xs_stop EXIT" (in place
# of any EXIT trap: a caller with its own must call xs_stop from it) and INT
# and TERM traps that exit. On failure prints why, stops what it started and
# returns 1.
xs_start() {
    local tray=0 screen=1280x800x24
    while (($#)); do
        case $1 in
        --tray) tray=1 ;;
        --screen) screen=$2 && shift ;;
        *) _xs_say "xs_start: unknown option $1" && return 2 ;;
        esac
        shift
    done
    if [[ -n $XS_DIR ]]; then
        _xs_say "a session is already running (display $DISPLAY)"
        return 1
    fi
    XS_DIR=$(mktemp -d "${TMPDIR:-/tmp}/vantorel-x.XXXXXX") || return 1
    _xs_save_env
    trap xs_stop EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    if _xs_start_server "$screen" && _xs_start_bus && _xs_start_wm && { ((!tray)) || _xs_start_tray; }; then
        return 0
    fi
    _xs_say "logs: $(tail -n 5 "$XS_DIR"/*.log 2>/dev/null)"
    xs_stop
    return 1
}

_xs_start_server() {
    local screen=$1 cookie display
    mkdir -m 700 "$XS_DIR/runtime"
    export XDG_RUNTIME_DIR=$XS_DIR/runtime
    export XAUTHORITY=$XS_DIR/xauthority
    # The server accepts every cookie in its -auth file whatever display the
    # entry names; clients look the cookie up by display. The number is known
    # only once Xvfb has picked a free one, so it is entered for that later.
    cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
    xauth -q -f "$XAUTHORITY" add :0 . "$cookie" 2>/dev/null || return 1
    # Xvfb writes the number of the display it took, and a line end, to fd 3.
    local number_file=$XS_DIR/display-number
    _xs_spawn "$XS_DIR/xvfb.log" \
        Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset -auth "$XAUTHORITY" \
        3>"$number_file"
    if ! xs_wait_until 10 grep -qx '[0-9][0-9]*' "$number_file"; then
        _xs_say "Xvfb did not report a display number"
        return 1
    fi
    display=$(head -n 1 "$number_file")
    xauth -q -f "$XAUTHORITY" add ":$display" . "$cookie" 2>/dev/null || return 1
    export DISPLAY=:$display
    unset WAYLAND_DISPLAY
    # Window names and typed text hold Chinese characters: the X tools need a
    # UTF-8 locale to read and write them.
    if [[ $(locale charmap 2>/dev/null) != UTF-8 ]]; then
        export LC_ALL=C.UTF-8
    fi
    export QT_QPA_PLATFORM=xcb
    if ! xs_wait_until 10 _xs_x xdpyinfo; then
        _xs_say "Xvfb on $DISPLAY does not answer"
        return 1
    fi
}

_xs_start_bus() {
    cat >"$XS_DIR/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$XDG_RUNTIME_DIR/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
    _xs_spawn "$XS_DIR/dbus.log" dbus-daemon --nofork --nopidfile --config-file="$XS_DIR/bus.conf"
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
    if ! xs_wait_until 10 busctl --user list; then
        _xs_say "the session bus does not answer"
        return 1
    fi
}

_xs_start_wm() {
    _xs_spawn "$XS_DIR/openbox.log" openbox --sm-disable
    if ! xs_wait_until 10 eval '[[ $(_xs_x xprop -root _NET_SUPPORTING_WM_CHECK) == *"window id"* ]]'; then
        _xs_say "openbox did not start"
        return 1
    fi
}

# trayer announces that it owns the tray selection _NET_SYSTEM_TRAY_S0 with a
# MANAGER client message to the root window; xev listens for it. xev is known
# to listen once it has reported a property change made for that purpose.
_xs_start_tray() {
    local xev_log=$XS_DIR/xev.log xev_pid ok=0
    _xs_spawn "$xev_log" xev -root -event structure -event property
    xev_pid=$_xs_started
    if xs_wait_until 5 eval '_xs_x xprop -root -f _VANTOREL_XS_PING 8s -set _VANTOREL_XS_PING 1 &&
            grep -q _VANTOREL_XS_PING "$XS_DIR/xev.log"'; then
        _xs_spawn "$XS_DIR/trayer.log" trayer --edge top --align right --widthtype pixel --width 100 \
            --height 24 --transparent false --SetDockType true --SetPartialStrut true --expand false
        if xs_wait_until 10 grep -q '(MANAGER)' "$xev_log" &&
            xs_wait_until 5 eval 'XS_TRAY_PANEL=$(_xs_tray_panel) && xs_is_viewable "$XS_TRAY_PANEL"'; then
            XS_TRAY_PANEL=$(_xs_tray_panel)
            _xs_tray_fixed=$(_xs_tray_children | cut -d ' ' -f 1 | tr '\n' ' ')
            ok=1
        else
            _xs_say "trayer did not take the tray"
        fi
    else
        _xs_say "xev did not start listening"
    fi
    _xs_x xprop -root -remove _VANTOREL_XS_PING 2>/dev/null || true
    _xs_end "$xev_pid"
    ((ok))
}

_xs_tray_panel() {
    local tree
    tree=$(_xs_x xwininfo -root -tree) || return 1
    awk '/\("panel" "trayer"\)/ && !found { print $1; found = 1 } END { exit !found }' <<<"$tree"
}

# xs_stop
# Stops every process the session started (latest first: launched programs,
# trayer, openbox, Xvfb), gives DISPLAY, PATH and the other variables the
# session set their former values, and removes XS_DIR, unless XS_KEEP=1 (then
# it says where it is). Safe to call twice.
xs_stop() {
    local i
    for ((i = ${#_xs_pids[@]} - 1; i >= 0; i--)); do
        _xs_end "${_xs_pids[i]}"
    done
    _xs_pids=()
    if [[ -n $XS_DIR ]]; then
        if [[ ${XS_KEEP:-0} == 1 ]]; then
            _xs_say "session files kept in $XS_DIR"
        else
            rm -rf "$XS_DIR"
        fi
    fi
    [[ -z $XS_DIR ]] || _xs_restore_env
    XS_DIR= XS_PID= XS_LOG= XS_TRAY_PANEL=
    _xs_key_of=() _xs_spare_keys=() _xs_next_spare=0 _xs_tray_fixed=
}

# xs_launch COMMAND [ARG...]
# Starts COMMAND in the session, in the background, its output (stdout and
# stderr) going to $XS_DIR/<command name>.log, or <command name>-2.log and so
# on for later launches of the same name. Sets XS_PID and XS_LOG (call it
# directly, not in $(...), or they are lost). xs_stop ends it if it still runs.
xs_launch() {
    local name n=1
    xs_settle || _xs_say "xs_launch: starting $1 although openbox or trayer still work on windows that are gone"
    name=$(basename "$1")
    XS_LOG=$XS_DIR/$name.log
    while [[ -e $XS_LOG ]]; do
        XS_LOG=$XS_DIR/$name-$((++n)).log
    done
    _xs_spawn "$XS_LOG" "$@"
    XS_PID=$_xs_started
}


# xs_settle [SECONDS=$XS_WAIT]
# Waits until openbox and trayer have let go of every window that is gone:
# each window in openbox's client list exists, and each of trayer's icon
# sockets still holds its icon. A program that ended leaves such windows
# behind for a moment. The X server hands the ids of a program that ended to
# the next program that starts, and a Vantorel started again makes its
# windows in the same order: openbox or trayer, still tidying up after the
# old window, would then move the new window of the same id (seen: a new
# tray icon pulled out of the tray and lost). xs_launch waits for this first.
xs_settle() { xs_wait_until "${1:-$XS_WAIT}" _xs_settled; }

_xs_settled() {
    local list id
    list=$(_xs_x xprop -root _NET_CLIENT_LIST) || return 1
    if [[ $list == *"window id #"* ]]; then
        for id in $(tr -d ',' <<<"${list#*#}"); do
            _xs_x xwininfo -id "$id" >/dev/null 2>&1 || return 1
        done
    fi
    [[ -z $XS_TRAY_PANEL ]] && return 0
    local children
    children=$(_xs_tray_children) || return 1
    awk -v fixed=" $_xs_tray_fixed " '!index(fixed, " " $1 " ") && $2 == 0 { empty = 1 }
                                      END { exit empty }' <<<"$children"
}

# Prints "WINDOW CHILDREN" for each window directly inside trayer's panel:
# the panel's own windows, listed in _xs_tray_fixed when the tray started,
# and a socket for each icon, holding the icon window (1 child; 0 once the
# icon's window is gone, until trayer removes the socket).
_xs_tray_fixed=
_xs_tray_children() {
    local tree
    tree=$(_xs_x xwininfo -id "$XS_TRAY_PANEL" -tree) || return 1
    # Children are indented by 5 spaces, grandchildren by 8.
    awk '/^     0x/ { if (id) print id, kids; id = $1; kids = 0 }
         /^        0x/ { kids++ }
         END { if (id) print id, kids }' <<<"$tree"
}

# xs_wait_exit PID [SECONDS=$XS_WAIT]
# Waits until a launched process ends; returns its exit status, or 124 when
# it still runs after SECONDS (it is left running).
xs_wait_exit() {
    local pid=$1 seconds=${2:-$XS_WAIT}
    xs_wait_until "$seconds" eval "! xs_running $pid" || return 124
    local status=0
    wait "$pid" 2>/dev/null || status=$?
    return "$status"
}

# xs_record_open
# Puts tests/x11/bin first on PATH, so that "xdg-open" records its arguments
# as one line in the file VANTOREL_OPEN_LOG (exported; $XS_DIR/xdg-open.log)
# instead of opening anything. The file starts empty.
xs_record_open() {
    export PATH="$XS_HERE/bin:$PATH"
    export VANTOREL_OPEN_LOG=$XS_DIR/xdg-open.log
    : >"$VANTOREL_OPEN_LOG"
}

# xs_opened_count, xs_last_opened
# How many addresses xdg-open has recorded since xs_record_open, and the last one.
xs_opened_count() { wc -l <"$VANTOREL_OPEN_LOG"; }
xs_last_opened() { tail -n 1 "$VANTOREL_OPEN_LOG"; }

# ---- windows ---------------------------------------------------------------

# xs_find_window REGEX
# Prints the id of each viewable window whose name (_NET_WM_NAME or WM_NAME)
# matches the extended regular expression, one a line; status 1 when none.
xs_find_window() {
    local ids id
    ids=$(_xs_x xdotool search --onlyvisible --name "$1" 2>/dev/null) || return 1
    for id in $ids; do
        printf '0x%x\n' "$id"
    done
}

# xs_wait_window REGEX [SECONDS=$XS_WAIT]
# Waits until a viewable window's name matches REGEX and prints its id (the
# first one, when several match); status 1 when none appears in time.
xs_wait_window() {
    local regex=$1 seconds=${2:-$XS_WAIT}
    xs_wait_until "$seconds" xs_find_window "$regex" || return 1
    local ids
    ids=$(xs_find_window "$regex") || return 1
    echo "${ids%%$'\n'*}"
}

# xs_map_state WINDOW
# Prints IsViewable, IsUnMapped or IsUnviewable; status 1 when the window
# does not exist (any more).
xs_map_state() {
    local info
    info=$(_xs_x xwininfo -id "$1" 2>/dev/null) || return 1
    sed -n 's/^ *Map State: *//p' <<<"$info"
}

# xs_is_viewable WINDOW: status 0 when the window is mapped and all its
# ancestors are, so that it can be seen.
xs_is_viewable() { [[ $(xs_map_state "$1") == IsViewable ]]; }

# xs_wait_viewable WINDOW [SECONDS=$XS_WAIT] / xs_wait_hidden WINDOW [SECONDS=$XS_WAIT]
# Wait until the window can be seen / can no longer be seen (unmapped or gone).
xs_wait_viewable() { xs_wait_until "${2:-$XS_WAIT}" xs_is_viewable "$1"; }
xs_wait_hidden() { xs_wait_until "${2:-$XS_WAIT}" eval "! xs_is_viewable $1"; }

# xs_geometry WINDOW
# Prints "X Y WIDTH HEIGHT": the window's own area (without the frame of the
# window manager), X and Y on the screen.
xs_geometry() {
    local info
    info=$(_xs_x xwininfo -id "$1" 2>/dev/null) || return 1
    awk -F: '/Absolute upper-left X/ { x = $2 } /Absolute upper-left Y/ { y = $2 }
             /^ *Width/ { w = $2 } /^ *Height/ { h = $2 }
             END { printf "%d %d %d %d\n", x, y, w, h }' <<<"$info"
}

# xs_frame_extents WINDOW
# Prints "LEFT RIGHT TOP BOTTOM", the widths of the frame the window manager
# drew around the window (_NET_FRAME_EXTENTS); "0 0 0 0" when it has none.
xs_frame_extents() {
    local value
    value=$(_xs_x xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null) || return 1
    if [[ $value =~ =\ *([0-9]+),\ *([0-9]+),\ *([0-9]+),\ *([0-9]+) ]]; then
        echo "${BASH_REMATCH[1]} ${BASH_REMATCH[2]} ${BASH_REMATCH[3]} ${BASH_REMATCH[4]}"
    else
        echo "0 0 0 0"
    fi
}

# xs_outer_geometry WINDOW
# Prints "X Y WIDTH HEIGHT" of the window with its frame.
xs_outer_geometry() {
    local x y w h left right top bottom
    read -r x y w h < <(xs_geometry "$1") || return 1
    read -r left right top bottom < <(xs_frame_extents "$1") || return 1
    echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}

# xs_net_wm_state WINDOW
# Prints the window manager's state atoms of the window, one a line, e.g.
# _NET_WM_STATE_MAXIMIZED_VERT, _NET_WM_STATE_MAXIMIZED_HORZ, _NET_WM_STATE_HIDDEN.
xs_net_wm_state() {
    local value
    value=$(_xs_x xprop -id "$1" _NET_WM_STATE 2>/dev/null) || return 1
    [[ $value == *=* ]] || return 0
    tr -d ' ' <<<"${value#*=}" | tr ',' '\n' | grep -v '^$' || true
}

# xs_maximized WINDOW
# Status 0 when the window manager holds the window maximized.
xs_maximized() { xs_net_wm_state "$1" | grep -q _NET_WM_STATE_MAXIMIZED_VERT; }

# xs_wm_state WINDOW
# Prints the ICCCM state: Normal, Iconic (minimized) or Withdrawn (hidden by
# the program, or never shown).
xs_wm_state() {
    local value
    value=$(_xs_x xprop -id "$1" WM_STATE 2>/dev/null) || return 1
    if [[ $value =~ window\ state:\ *([A-Za-z]+) ]]; then
        echo "${BASH_REMATCH[1]}"
    else
        echo Withdrawn
    fi
}

# xs_minimize WINDOW: asks the window manager to minimize the window, as its
# title bar button does.
xs_minimize() { _xs_x xdotool windowminimize "$1"; }

# xs_close WINDOW: asks the window to close, as the title bar button does
# (through openbox, which sends WM_DELETE_WINDOW on Alt+F4).
xs_close() { _xs_x xdotool windowactivate --sync "$1" key --clearmodifiers alt+F4; }

# ---- mouse and keyboard -----------------------------------------------------

# xs_click X Y [BUTTON=1]: moves the pointer to screen position X,Y and clicks.
# (One xdotool call: its requests reach the server in order. "mousemove
# --sync" is not used, as it waits forever when the pointer is there already.)
xs_click() { _xs_x xdotool mousemove "$1" "$2" click "${3:-1}" && _xs_wm_passed_on; }

# Openbox grabs the mouse buttons on every window (a press focuses and raises
# it) and passes a press on to the program only once it has read it; while
# it is busy, with new key bindings after a key map change say, keys typed
# next by a new xdotool reach the program before the click that was to move
# the keyboard. A request that openbox answers, sent after, is answered once
# it has passed on everything before it: here one more desktop and back.
_xs_wm_passed_on() {
    local count
    count=$(_xs_x xdotool get_num_desktops) && [[ $count =~ ^[0-9]+$ ]] || return 1
    _xs_x xdotool set_num_desktops $((count + 1)) && _xs_poll_desktops $((count + 1)) &&
        _xs_x xdotool set_num_desktops "$count" && _xs_poll_desktops "$count"
}
# Waits, up to 5 s in steps of 10 ms, until openbox tells that many desktops.
_xs_poll_desktops() {
    local tries=500
    while ((tries-- > 0)); do
        [[ $(_xs_x xdotool get_num_desktops) != "$1" ]] || return 0
        sleep 0.01
    done
    return 1
}

# xs_click_in WINDOW X Y [BUTTON=1]: clicks at X,Y counted from the window's
# top left corner (without the frame).
xs_click_in() {
    local wx wy w h
    read -r wx wy w h < <(xs_geometry "$1") || return 1
    xs_click "$((wx + $2))" "$((wy + $3))" "${4:-1}"
}

# xs_wheel_in WINDOW X Y STEPS: turns the mouse wheel STEPS notches down
# (button 5) with the pointer at X,Y of the window's area. Openbox binds no
# wheel button on windows, so the steps go straight to the program.
xs_wheel_in() {
    local wx wy w h
    read -r wx wy w h < <(xs_geometry "$1") || return 1
    _xs_x xdotool mousemove "$((wx + $2))" "$((wy + $3))" click --repeat "$4" --delay 10 5
}

# xs_type WINDOW TEXT: focuses the window and types TEXT into it.
xs_type() {
    local window=$1 text=$2
    local -x LC_ALL=C.UTF-8 # characters, not bytes, for ${text:i:1} and xdotool
    _xs_x xdotool windowactivate --sync "$window" || return 1
    _xs_map_characters "$text" || return 1
    _xs_x xdotool type --delay 20 "$text"
}

# For a character missing from the keyboard map (any Chinese one) xdotool
# maps a spare key for the key press and maps it back right after, and a
# program that reads the key after that gets nothing. So each such character
# gets a key of its own here first, kept for the whole session: an unused
# key or one of the XF86 media keys; xdotool then just presses it.
declare -gA _xs_key_of=()  # character -> keycode
_xs_spare_keys=()          # keycodes for characters
_xs_next_spare=0

_xs_map_characters() {
    local text=$1 i char key
    local mappings=()
    if ((${#_xs_spare_keys[@]} == 0)); then
        mapfile -t _xs_spare_keys < <(_xs_x xmodmap -pke | awk 'NF == 3 || $4 ~ /^XF86/ { print $2 }')
    fi
    for ((i = 0; i < ${#text}; i++)); do
        char=${text:i:1}
        [[ $char == [[:ascii:]] || -n ${_xs_key_of[$char]:-} ]] && continue
        if ((_xs_next_spare >= ${#_xs_spare_keys[@]})); then
            _xs_say "xs_type: no spare key left for '$char'"
            return 1
        fi
        key=${_xs_spare_keys[_xs_next_spare++]}
        _xs_key_of[$char]=$key
        mappings+=(-e "keycode $key = $(printf 'U%04X' "'$char")")
    done
    ((${#mappings[@]} == 0)) || { _xs_x xmodmap "${mappings[@]}" && _xs_wm_passed_on; }
}

# xs_key WINDOW KEY...: focuses the window and presses keys (X key names:
# Return, Escape, ctrl+a, ...).
xs_key() {
    local window=$1
    shift
    _xs_x xdotool windowactivate --sync "$window" key "$@"
}

# ---- pictures ---------------------------------------------------------------

# xs_screenshot FILE [WINDOW]
# Saves what the screen shows to FILE (PNG): all of it, or the window's own
# area (cut from the screen, so overlapping windows show as they do there).
xs_screenshot() {
    local file=$1 window=${2:-}
    if [[ -z $window ]]; then
        _xs_x import -silent -window root "$file"
        return
    fi
    local x y w h
    read -r x y w h < <(xs_geometry "$window") || return 1
    _xs_x import -silent -window root -crop "${w}x${h}+${x}+${y}" +repage "$file"
}

# xs_pixel FILE X Y
# Prints the colour of pixel X,Y of a picture as "R G B" (0-255 each).
xs_pixel() {
    local hex
    hex=$(convert "$1" -format "%[hex:p{$2,$3}]" info:) || return 1
    echo "$((16#${hex:0:2})) $((16#${hex:2:2})) $((16#${hex:4:2}))"
}

# xs_window_pixel WINDOW X Y
# Prints the colour ("R G B") the screen shows now at X,Y of the window's area.
xs_window_pixel() {
    local shot=$XS_DIR/pixel.png
    xs_screenshot "$shot" "$1" && xs_pixel "$shot" "$2" "$3"
}

# xs_count_colour FILE RRGGBB [WxH+X+Y]
# Prints how many pixels of the picture (or of the given part) have exactly
# the colour RRGGBB (hexadecimal, e.g. 6A6AFF).
xs_count_colour() {
    local file=$1 colour=${2#\#} region=${3:-} count
    local crop=()
    [[ -z $region ]] || crop=(-crop "$region" +repage)
    # Pixels of the colour become white and all others black (for black
    # itself the other way round); the mean then tells the share of white.
    local paint=(-fill black +opaque "#$colour" -fill white -opaque "#$colour") share=mean
    if [[ ${colour^^} == 000000 ]]; then
        paint=(-fill white +opaque "#000000") share="(1-mean)"
    fi
    count=$(convert "$file" "${crop[@]}" -alpha off "${paint[@]}" \
        -format "%[fx:round($share*w*h)]" info:) || return 1
    echo "$count"
}

# xs_wait_window_pixel WINDOW X Y "R G B" [SECONDS=$XS_WAIT]
# Waits until the screen shows that colour at X,Y of the window's area (for
# instance until the window has painted itself).
xs_wait_window_pixel() {
    xs_wait_until "${5:-$XS_WAIT}" eval "[[ \$(xs_window_pixel $1 $2 $3) == '$4' ]]"
}

# ---- tray ---------------------------------------------------------------------

# xs_tray_icons
# Prints one line per icon in trayer's tray, left to right: "WINDOW X Y WIDTH
# HEIGHT", the icon's own window (made by the program, embedded by trayer)
# and where it is on the screen. Prints nothing when the tray is empty.
xs_tray_icons() {
    if [[ -z $XS_TRAY_PANEL ]]; then
        _xs_say "no tray host: start the session with xs_start --tray"
        return 1
    fi
    local tree id x y w h
    tree=$(_xs_x xwininfo -id "$XS_TRAY_PANEL" -tree) || return 1
    # Tree lines: <indent>0xID "name": ("res" "class")  WxH+X+Y  +ABSX+ABSY.
    # trayer wraps each icon in a socket window of its own; the icon window
    # inside is the one that carries the XEmbed property _XEMBED_INFO.
    awk '$1 ~ /^0x/ { n = split($NF, abs, "+"); sub(/[-+].*/, "", $(NF - 1)); split($(NF - 1), wh, "x")
                      print $1, abs[2], abs[3], wh[1], wh[2] }' <<<"$tree" |
        while read -r id x y w h; do
            if [[ $(_xs_x xprop -id "$id" _XEMBED_INFO 2>/dev/null) == *=* ]]; then
                echo "$id $x $y $w $h"
            fi
        done | sort -k2,2n
}

# xs_tray_icon_count: prints the number of icons in the tray.
xs_tray_icon_count() {
    local icons
    icons=$(xs_tray_icons) || return 1
    grep -c . <<<"$icons" || true
}

# xs_wait_tray_icons COUNT [SECONDS=$XS_WAIT]: waits until the tray holds COUNT icons.
xs_wait_tray_icons() {
    xs_wait_until "${2:-$XS_WAIT}" eval "[[ \$(xs_tray_icon_count) == $1 ]]"
}

# xs_click_tray_icon [INDEX=1] [BUTTON=1]
# Clicks the middle of the INDEX-th tray icon from the left, once the program
# has mapped it (waits up to $XS_WAIT s). An icon is in the tray as soon as
# trayer has reparented it, but Qt maps its icon only when trayer's XEmbed
# "embedded" message arrives; a click before that falls on trayer's socket
# and is lost.
xs_click_tray_icon() {
    local index=${1:-1} button=${2:-1} id x y w h
    read -r id x y w h < <(xs_tray_icons | sed -n "${index}p") || true
    if [[ -z ${id:-} ]]; then
        _xs_say "no tray icon number $index"
        return 1
    fi
    if ! xs_wait_viewable "$id"; then
        _xs_say "tray icon $id is still $(xs_map_state "$id" || echo gone) after ${XS_WAIT}s"
        return 1
    fi
    # Where trayer has put it by now.
    read -r id x y w h < <(xs_tray_icons | awk -v id="$id" '$1 == id') || true
    if [[ -z ${id:-} ]]; then
        _xs_say "tray icon number $index went away"
        return 1
    fi
    xs_click "$((x + w / 2))" "$((y + h / 2))" "$button"
}

# ---- run as a command ---------------------------------------------------------

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    set -euo pipefail
    options=()
    while (($#)) && [[ $1 != -- ]]; do
        options+=("$1")
        shift
    done
    if (($# < 2)); then
        echo "usage: $0 [--tray] [--screen WxHxD] -- COMMAND [ARG...]" >&2
        exit 2
    fi
    shift
    xs_start "${options[@]}"
    status=0
    "$@" || status=$?
    exit "$status"
fi
