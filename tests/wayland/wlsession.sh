# A private headless Wayland session for trying Vantorel as a user of a
# Wayland desktop would: the sway compositor on its headless back end (one
# 1280x800 output drawn in software), swaybar as the panel with its tray
# (StatusNotifierItem over the session's D-Bus), XWayland, and a private
# session bus. sway refuses to run as root, so when called by root the
# session runs as an unprivileged user of its own (WL_USER, made on first use).
#
# Source this file and call the wl_ functions (see README.md beside it).
# Every wait has a time limit; nothing here waits forever.

WL_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WL_WAIT=${WL_WAIT:-20}             # seconds a wait function waits unless told
WL_CALL_TIMEOUT=${WL_CALL_TIMEOUT:-5} # seconds for any one call into the session
WL_USER=${WL_USER:-vantorel-wayland}  # the user the session runs as when started by root
WL_DIR=                            # the session's private folder: logs, runtime dir, config
WL_PID=                            # process id of the last wl_launch
WL_LOG=                            # its log file
_wl_pids=()                        # everything started, stopped in reverse order
_wl_env=()                         # the session's environment, as NAME=VALUE
_wl_su=()                          # what runs a command as the session's user

_wl_say() { echo "wlsession: $*" >&2; }

# The X session's helpers for waiting and for processes serve here too:
# sourcing xsession.sh only defines its functions.
source "$WL_HERE/../x11/xsession.sh"

# wl_wait_until SECONDS COMMAND [ARG...]
# Runs COMMAND every 0.1 s until it succeeds or SECONDS pass (status 1).
wl_wait_until() { xs_wait_until "$@"; }

# wl_running PID: status 0 while the process runs (exists and is no zombie).
wl_running() { xs_running "$1"; }

# wl_as COMMAND [ARG...]: runs COMMAND as the session's user, in the
# session's environment (and nothing else of the caller's but PATH).
wl_as() { env -i PATH="$PATH" "${_wl_env[@]}" "${_wl_su[@]}" "$@"; }

# wl_call COMMAND [ARG...]: wl_as with the call time limit.
wl_call() { wl_as timeout "$WL_CALL_TIMEOUT" "$@"; }

# Starts a background process as the session's user, in its environment and
# in a process group of its own (so that stopping it stops what it started).
_wl_spawn() {
    local log=$1
    shift
    # The sanitizers' settings go along, so that a sanitizer build's program
    # behaves as its tests ask.
    local sanitizers=()
    [[ -z ${ASAN_OPTIONS:-} ]] || sanitizers+=("ASAN_OPTIONS=$ASAN_OPTIONS")
    [[ -z ${UBSAN_OPTIONS:-} ]] || sanitizers+=("UBSAN_OPTIONS=$UBSAN_OPTIONS")
    setsid env -i PATH="$PATH" "${sanitizers[@]}" "${_wl_env[@]}" "${_wl_su[@]}" "$@" >>"$log" 2>&1 </dev/null &
    _wl_started=$!
    _wl_pids+=("$_wl_started")
}

# wl_start [--no-tray]
# Starts a session bus, sway with one 1280x800 output, swaybar along the top
# (with its tray unless --no-tray) and XWayland, and waits until sway answers
# and the bar's tray has registered on the bus. Sets WL_DIR and installs
# "trap wl_stop EXIT". On failure prints why, stops what it started and returns 1.
wl_start() {
    local tray=1
    while (($#)); do
        case $1 in
        --no-tray) tray=0 ;;
        *) _wl_say "wl_start: unknown option $1" && return 2 ;;
        esac
        shift
    done
    if [[ -n $WL_DIR ]]; then
        _wl_say "a session is already running"
        return 1
    fi
    if ((EUID == 0)) && ! id "$WL_USER" >/dev/null 2>&1; then
        useradd --system --no-create-home --shell /usr/sbin/nologin "$WL_USER" || return 1
    fi
    WL_DIR=$(mktemp -d "${TMPDIR:-/tmp}/vantorel-wl.XXXXXX") || return 1
    chmod 755 "$WL_DIR"
    mkdir -m 700 "$WL_DIR/runtime" "$WL_DIR/home"
    ((EUID != 0)) || chown "$WL_USER:" "$WL_DIR/runtime" "$WL_DIR/home"
    trap wl_stop EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    _wl_su=()
    ((EUID != 0)) || _wl_su=(setpriv --reuid="$WL_USER" --regid="$WL_USER" --clear-groups --)
    _wl_env=(HOME="$WL_DIR/home" XDG_RUNTIME_DIR="$WL_DIR/runtime" LC_ALL=C.UTF-8
        DBUS_SESSION_BUS_ADDRESS="unix:path=$WL_DIR/runtime/bus")
    if _wl_start_bus && _wl_start_sway "$tray"; then
        return 0
    fi
    _wl_say "logs: $(tail -n 20 "$WL_DIR"/*.log 2>/dev/null)"
    wl_stop
    return 1
}

_wl_start_bus() {
    _wl_spawn "$WL_DIR/dbus.log" dbus-daemon --session --nofork --nopidfile --address="unix:path=$WL_DIR/runtime/bus"
    if ! wl_wait_until 10 wl_call busctl --user list; then
        _wl_say "the session bus does not answer"
        return 1
    fi
}

_wl_start_sway() {
    local tray=$1 config=$WL_DIR/sway.config
    # The bar's tray is the session's StatusNotifierWatcher; without it the
    # bar shows no tray and nothing on the bus takes tray items.
    local tray_line="tray_output *"
    ((tray)) || tray_line="tray_output none"
    cat >"$config" <<CONFIG
output HEADLESS-1 mode 1280x800 position 0 0
xwayland enable
# As desktops that honour an activation token do: the window asked for comes
# to the front with the keyboard, on whatever workspace it is.
focus_on_window_activation focus
# The program's window floats, as on a desktop that lets windows choose their
# size, so that its maximized and normal sizes can be seen.
for_window [title="^Vantorel2013"] floating enable
bar {
    position top
    height 24
    $tray_line
}
exec env > "$WL_DIR/runtime/sway.env"
CONFIG
    chmod 644 "$config"
    _wl_spawn "$WL_DIR/sway.log" env WLR_BACKENDS=headless WLR_RENDERER=pixman \
        WLR_LIBINPUT_NO_DEVICES=1 sway --config "$config"
    if ! wl_wait_until 20 grep -q '^SWAYSOCK=' "$WL_DIR/runtime/sway.env"; then
        _wl_say "sway did not start"
        return 1
    fi
    local name
    for name in WAYLAND_DISPLAY SWAYSOCK DISPLAY; do
        _wl_env+=("$(grep "^$name=" "$WL_DIR/runtime/sway.env")")
    done
    if ! wl_wait_until 10 wl_call swaymsg -t get_outputs; then
        _wl_say "sway does not answer"
        return 1
    fi
    if ((tray)) && ! wl_wait_until 20 wl_tray_host; then
        _wl_say "swaybar's tray did not register on the bus"
        return 1
    fi
}

# wl_tray_host: status 0 when a tray host is registered with the bus's
# StatusNotifierWatcher.
wl_tray_host() {
    [[ $(wl_call busctl --user get-property org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        org.kde.StatusNotifierWatcher IsStatusNotifierHostRegistered 2>/dev/null) == "b true" ]]
}

# wl_stop: stops everything the session started, latest first, and removes
# WL_DIR (kept with WL_KEEP=1). Safe to call twice.
wl_stop() {
    local i
    for ((i = ${#_wl_pids[@]} - 1; i >= 0; i--)); do
        _xs_end "${_wl_pids[i]}"
    done
    _wl_pids=()
    if [[ -n $WL_DIR ]]; then
        if [[ ${WL_KEEP:-0} == 1 ]]; then
            _wl_say "session files kept in $WL_DIR"
        else
            rm -rf "$WL_DIR"
        fi
    fi
    WL_DIR= WL_PID= WL_LOG=
    _wl_env=() _wl_su=()
}

# wl_launch [NAME=VALUE...] COMMAND [ARG...]
# Starts COMMAND in the session as its user, in the background, with the
# given variables added; its output goes to $WL_DIR/<name>.log (<name>-2.log
# and so on later). Sets WL_PID and WL_LOG (call it directly, not in $(...)).
wl_launch() {
    local vars=() name n=1
    while [[ ${1:-} == *=* ]]; do
        vars+=("$1")
        shift
    done
    name=$(basename "$1")
    WL_LOG=$WL_DIR/$name.log
    while [[ -e $WL_LOG ]]; do
        WL_LOG=$WL_DIR/$name-$((++n)).log
    done
    # Made here, not by the background redirection, so that the name is taken
    # before the next launch looks for a free one and chown finds the file.
    : >"$WL_LOG"
    ((EUID != 0)) || chown "$WL_USER:" "$WL_LOG"
    _wl_spawn "$WL_LOG" env "${vars[@]}" "$@"
    WL_PID=$_wl_started
}

# wl_wait_exit PID [SECONDS=$WL_WAIT]: the process's exit status, 124 if it still runs.
wl_wait_exit() {
    local pid=$1 seconds=${2:-$WL_WAIT}
    wl_wait_until "$seconds" eval "! wl_running $pid" || return 124
    local status=0
    wait "$pid" 2>/dev/null || status=$?
    return "$status"
}

# wl_record_open: every "xdg-open" of programs launched from now on appends
# its arguments as one line to $VANTOREL_OPEN_LOG and opens nothing.
wl_record_open() {
    export VANTOREL_OPEN_LOG=$WL_DIR/xdg-open.log
    : >"$VANTOREL_OPEN_LOG"
    ((EUID != 0)) || chown "$WL_USER:" "$VANTOREL_OPEN_LOG"
    # From a copy in the session's folder: the session's user may not reach
    # the source tree.
    mkdir -p "$WL_DIR/bin"
    install -m 755 "$WL_HERE/../x11/bin/xdg-open" "$WL_DIR/bin/"
    PATH="$WL_DIR/bin:$PATH"
    _wl_env+=(VANTOREL_OPEN_LOG="$VANTOREL_OPEN_LOG")
}
wl_opened_count() { wc -l <"$VANTOREL_OPEN_LOG"; }
wl_last_opened() { tail -n 1 "$VANTOREL_OPEN_LOG"; }

# ---- windows (sway's tree) ----------------------------------------------------

# wl_tree: sway's tree of outputs, workspaces and windows, as JSON.
wl_tree() { wl_call swaymsg -r -t get_tree; }

# wl_window TITLE_REGEX [FIELD]
# Prints the JSON of the first window (mapped, on any workspace or in the
# scratchpad) whose title matches, or one field of it (jq path, e.g.
# ".rect.width"); status 1 when there is none.
wl_window() {
    local tree
    tree=$(wl_tree) || return 1
    jq -e -c --arg re "$1" "first(.. | objects | select(has(\"pid\") and (.name // \"\" | test(\$re)))) | ${2:-.}" <<<"$tree"
}

# wl_wait_window TITLE_REGEX [SECONDS]: waits until such a window is mapped.
wl_wait_window() { wl_wait_until "${2:-$WL_WAIT}" wl_window "$1"; }
# wl_wait_gone TITLE_REGEX [SECONDS]: waits until no such window is mapped.
wl_wait_gone() { wl_wait_until "${2:-$WL_WAIT}" eval "! wl_window '$1'"; }

# wl_focused TITLE_REGEX: status 0 when such a window has the keyboard focus.
wl_focused() { [[ $(wl_window "$1" .focused) == true ]]; }

# wl_shell TITLE_REGEX: "xdg_shell" for a native Wayland window, "xwayland" for an X one.
wl_shell() { wl_window "$1" .shell | tr -d '"'; }

# wl_size TITLE_REGEX: "WIDTH HEIGHT" of the window's own area (no decorations).
wl_size() { wl_window "$1" '"\(.window_rect.width) \(.window_rect.height)"' | tr -d '"'; }

# wl_current_workspace: the name of the focused workspace.
wl_current_workspace() {
    wl_call swaymsg -r -t get_workspaces | jq -e -r 'first(.[] | select(.focused)) | .name'
}

# wl_sway COMMAND...: runs a sway command (e.g. "workspace 2", "[title=x] focus").
wl_sway() { wl_call swaymsg -- "$@" >/dev/null; }

# wl_type TEXT / wl_key KEY...: sends text or keys (xkb names: Return,
# Escape) to the window with the keyboard focus. wtype makes a new virtual
# keyboard each time, and a key sent before the client has taken that
# keyboard's key map is lost: each call first waits a moment for it.
wl_type() { wl_call wtype -s 300 -- "$1"; }
wl_key() {
    local args=(-s 300) key
    for key; do
        args+=(-k "$key" -s 50)
    done
    wl_call wtype "${args[@]}"
}

# ---- tray (StatusNotifierItem over the session bus) ---------------------------

# wl_tray_items: the items registered with the watcher, one a line
# ("SERVICE/PATH" as the watcher records them).
wl_tray_items() {
    local reply
    reply=$(wl_call busctl --user --json=short get-property org.kde.StatusNotifierWatcher \
        /StatusNotifierWatcher org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems) || return 1
    jq -r '.data[]' <<<"$reply"
}
wl_tray_item_count() {
    local items
    items=$(wl_tray_items) || return 1
    grep -c . <<<"$items" || true
}
# wl_wait_tray_items N [SECONDS]
wl_wait_tray_items() { wl_wait_until "${2:-$WL_WAIT}" eval "[[ \$(wl_tray_item_count) == $1 ]]"; }

# wl_tray_activate [INDEX=1]: calls Activate on an item, as the bar does on a
# click of the left button.
wl_tray_activate() {
    local item service path=/StatusNotifierItem
    item=$(wl_tray_items | sed -n "${1:-1}p")
    [[ -n $item ]] || return 1
    service=${item%%/*}
    [[ $item != */* ]] || path=/${item#*/}
    wl_call busctl --user call "$service" "$path" org.kde.StatusNotifierItem Activate ii 0 0
}
