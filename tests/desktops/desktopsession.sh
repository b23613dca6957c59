# Private headless sessions of the two big Wayland desktops, for trying
# Vantorel as their users would:
#
#   ds_start_plasma   KDE Plasma: kwin_wayland on its virtual back end (one
#                     1280x800 output), XWayland, and plasmashell with its
#                     panel along the bottom and the tray in it
#   ds_start_gnome    GNOME Shell: gnome-shell --headless with one 1280x800
#                     virtual monitor, XWayland, and no tray, as GNOME ships
#
# Both run as the unprivileged user of tests/wayland/wlsession.sh (compositors
# refuse root or lose their capabilities), with a session bus of their own;
# the wl_ helpers of that file (wl_as, wl_launch, wl_wait_exit,
# wl_record_open, the tray over the bus) work in them as in sway's session.
# Every wait has a time limit.

DS_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$DS_HERE/../wayland/wlsession.sh"
DS_DESKTOP=   # plasma or gnome, once started

_ds_say() { echo "desktopsession: $*" >&2; }

# Makes the session's user, folder and environment as wl_start does, and
# starts the session bus.
_ds_prepare() {
    if [[ -n $WL_DIR ]]; then
        _ds_say "a session is already running"
        return 1
    fi
    if ((EUID == 0)) && ! id "$WL_USER" >/dev/null 2>&1; then
        useradd --system --no-create-home --shell /usr/sbin/nologin "$WL_USER" || return 1
    fi
    WL_DIR=$(mktemp -d "${TMPDIR:-/tmp}/vantorel-ds.XXXXXX") || return 1
    chmod 755 "$WL_DIR"
    mkdir -m 700 "$WL_DIR/runtime" "$WL_DIR/home"
    ((EUID != 0)) || chown "$WL_USER:" "$WL_DIR/runtime" "$WL_DIR/home"
    trap ds_stop EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    _wl_su=()
    ((EUID != 0)) || _wl_su=(setpriv --reuid="$WL_USER" --regid="$WL_USER" --clear-groups --)
    _wl_env=(HOME="$WL_DIR/home" XDG_RUNTIME_DIR="$WL_DIR/runtime" LC_ALL=C.UTF-8
        XDG_SESSION_TYPE=wayland DBUS_SESSION_BUS_ADDRESS="unix:path=$WL_DIR/runtime/bus")
    _wl_start_bus
}

# ds_stop: wl_stop, and then every process left of the session: the bus
# starts services of its own (kded5, kactivitymanagerd, the accessibility
# bus), known by the session's runtime folder in their environment.
ds_stop() {
    local runtime=${WL_DIR:+$WL_DIR/runtime} pid
    wl_stop
    [[ -n $runtime ]] || return 0
    for pid in $(pgrep -u "$WL_USER" 2>/dev/null); do
        if tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "XDG_RUNTIME_DIR=$runtime"; then
            kill "$pid" 2>/dev/null || true
        fi
    done
    DS_DESKTOP=
}

# Fails with a reason when a session cannot start here, after showing the
# end of its logs; stops what was started.
_ds_give_up() {
    _ds_say "$1"
    _ds_say "logs: $(tail -n 25 "$WL_DIR"/*.log 2>/dev/null)"
    ds_stop
    return 1
}

# Waits for the session program's environment file and takes the display
# variables from it.
_ds_take_session_env() {
    local name
    if ! wl_wait_until "$1" grep -q '^DISPLAY=' "$WL_DIR/runtime/session.env"; then
        return 1
    fi
    for name in WAYLAND_DISPLAY DISPLAY; do
        _wl_env+=("$(grep "^$name=" "$WL_DIR/runtime/session.env")")
    done
}

# A session program that records its environment for the tests, passes it to
# programs that the bus starts, and then waits to be ended.
_ds_session_program() {
    cat >"$WL_DIR/session.sh" <<SCRIPT
#!/bin/sh
dbus-update-activation-environment WAYLAND_DISPLAY DISPLAY XDG_RUNTIME_DIR XDG_SESSION_TYPE \
    XDG_CURRENT_DESKTOP KDE_FULL_SESSION KDE_SESSION_VERSION QT_QPA_PLATFORM HOME PATH LC_ALL
env > "$WL_DIR/runtime/session.env.part"
mv "$WL_DIR/runtime/session.env.part" "$WL_DIR/runtime/session.env"
exec sleep 86400
SCRIPT
    chmod 755 "$WL_DIR/session.sh"
}

# ---- KDE Plasma ---------------------------------------------------------------

# ds_start_plasma: kwin_wayland, XWayland and plasmashell; waits until KWin
# answers over the bus, the tray host has registered and the panel holds its
# place at the bottom. On failure says why and returns 1.
ds_start_plasma() {
    local tool
    for tool in kwin_wayland plasmashell; do
        if ! command -v "$tool" >/dev/null; then
            _ds_say "$tool is missing: run scripts/setup.sh --test"
            return 1
        fi
    done
    _ds_prepare || return 1
    DS_DESKTOP=plasma
    # Debian's kwin_wayland carries a file capability, which a process of an
    # ordinary user without it may not take on: a copy has none.
    cp "$(command -v kwin_wayland)" "$WL_DIR/kwin_wayland"
    chmod 755 "$WL_DIR/kwin_wayland"
    _wl_env+=(XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=5)
    _ds_session_program
    # Input from vantorel-fake-input and the scripts' messages in KWin's log.
    _wl_spawn "$WL_DIR/kwin.log" env KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 \
        KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 QT_LOGGING_RULES='kwin_scripting=true' \
        "$WL_DIR/kwin_wayland" --virtual --width 1280 --height 800 --xwayland \
        --no-lockscreen --exit-with-session "$WL_DIR/session.sh"
    _ds_take_session_env 40 || {
        _ds_give_up "kwin_wayland did not start its session"
        return 1
    }
    wl_wait_until 20 ds_plasma_js 'workspace.clientList().length' >/dev/null || {
        _ds_give_up "KWin does not answer scripts over the bus"
        return 1
    }
    _wl_spawn "$WL_DIR/plasmashell.log" env QT_QPA_PLATFORM=wayland plasmashell --no-respawn
    wl_wait_until 60 wl_tray_host || {
        _ds_give_up "plasmashell's tray did not register on the bus"
        return 1
    }
    wl_wait_until 30 eval '[[ $(ds_work_area) != "0 0 1280 800" && -n $(ds_work_area) ]]' || {
        _ds_give_up "plasmashell's panel holds no place on the screen"
        return 1
    }
}

# ds_plasma_js EXPRESSION: evaluates a JavaScript expression in a KWin script
# and prints its value as JSON; status 1 when KWin did not run it.
ds_plasma_js() {
    local n file reply id line
    # Numbered through a file: queries made in $(...) count too.
    n=$(($(cat "$WL_DIR/queries" 2>/dev/null || echo 0) + 1))
    echo "$n" >"$WL_DIR/queries"
    file=$WL_DIR/query$n.js
    printf 'print("VTQ%d " + JSON.stringify((function () { return %s; })()));\n' "$n" "$1" >"$file"
    chmod 644 "$file"
    reply=$(wl_call busctl --user call org.kde.KWin /Scripting org.kde.kwin.Scripting \
        loadScript ss "$file" "vtq$n") || return 1
    id=${reply#i }
    [[ $id =~ ^[0-9]+$ ]] || return 1
    # A script loaded runs at the next start of the loaded ones.
    wl_call busctl --user call org.kde.KWin /Scripting org.kde.kwin.Scripting start >/dev/null || return 1
    wl_wait_until 5 grep -q -a "VTQ$n " "$WL_DIR/kwin.log"
    local status=$?
    wl_call busctl --user call org.kde.KWin /Scripting org.kde.kwin.Scripting unloadScript s "vtq$n" >/dev/null || true
    rm -f "$file"
    ((status == 0)) || return 1
    line=$(grep -a -m1 "VTQ$n " "$WL_DIR/kwin.log")
    line=${line#*VTQ$n }
    echo "$line"
}


# ds_work_area: "X Y W H" of the area where windows may lie (without panels).
ds_work_area() {
    case $DS_DESKTOP in
    plasma)
        ds_plasma_js 'workspace.clientArea(KWin.MaximizeArea, 0, 0)' |
            jq -r '"\(.x) \(.y) \(.width) \(.height)"'
        ;;
    gnome)
        ds_gnome_js '(r => [r.x, r.y, r.width, r.height].join(" "))(global.workspace_manager.get_active_workspace().get_work_area_for_monitor(0))' |
            jq -r .
        ;;
    esac
}

# ---- GNOME Shell --------------------------------------------------------------

# ds_start_gnome: gnome-shell on its headless back end with one 1280x800
# virtual monitor and XWayland; waits until its Eval answers and XWayland
# takes X clients. GNOME's login manager code stops the shell without a
# system bus: a second private bus stands in for it. --unsafe-mode opens
# Eval to the test. On failure says why and returns 1.
ds_start_gnome() {
    if ! command -v gnome-shell >/dev/null; then
        _ds_say "gnome-shell is missing: run scripts/setup.sh --test"
        return 1
    fi
    _ds_prepare || return 1
    DS_DESKTOP=gnome
    _wl_spawn "$WL_DIR/system-bus.log" dbus-daemon --session --nofork --nopidfile \
        --address="unix:path=$WL_DIR/runtime/system-bus"
    _wl_env+=(XDG_CURRENT_DESKTOP=GNOME DBUS_SYSTEM_BUS_ADDRESS="unix:path=$WL_DIR/runtime/system-bus")
    _wl_spawn "$WL_DIR/gnome-shell.log" gnome-shell --headless --virtual-monitor 1280x800 \
        --wayland --unsafe-mode
    wl_wait_until 40 eval '[[ $(ds_gnome_js "global.display.get_monitor_geometry(0).width") == 1280 ]]' || {
        _ds_give_up "gnome-shell did not start or does not answer Eval"
        return 1
    }
    # The shell sets these for the programs it starts.
    local name value
    for name in WAYLAND_DISPLAY DISPLAY XAUTHORITY; do
        value=$(ds_gnome_js "imports.gi.GLib.getenv('$name')" | jq -r .)
        if [[ -z $value || $value == null ]]; then
            _ds_give_up "gnome-shell has no $name"
            return 1
        fi
        _wl_env+=("$name=$value")
    done
    # Virtual keyboard and pointer, made once: the first key of a new keyboard
    # may come before the client has its key map, so one harmless key first.
    ds_gnome_js "(global._vtKeyboard = imports.gi.Clutter.get_default_backend().get_default_seat().create_virtual_device(imports.gi.Clutter.InputDeviceType.KEYBOARD_DEVICE), global._vtPointer = imports.gi.Clutter.get_default_backend().get_default_seat().create_virtual_device(imports.gi.Clutter.InputDeviceType.POINTER_DEVICE), 1)" >/dev/null || {
        _ds_give_up "gnome-shell made no virtual input devices"
        return 1
    }
    _ds_input key shift
    # The shell starts in its overview, which keeps the keyboard from new
    # windows; a user leaves it first.
    ds_gnome_js 'imports.ui.main.overview.hide(), 1' >/dev/null || true
    wl_wait_until 10 eval '[[ $(ds_gnome_js "imports.ui.main.overview.visible") == false ]]' || {
        _ds_give_up "gnome-shell stays in its overview"
        return 1
    }
    wl_wait_until 20 wl_call xdpyinfo >/dev/null 2>&1 || {
        _ds_give_up "XWayland of gnome-shell does not answer on $(_ds_env_value DISPLAY)"
        return 1
    }
    ds_work_area >/dev/null || {
        _ds_give_up "gnome-shell tells no work area"
        return 1
    }
}

_ds_env_value() {
    local pair
    for pair in "${_wl_env[@]}"; do
        [[ $pair != "$1="* ]] || echo "${pair#*=}"
    done | tail -n 1
}

# ds_gnome_js EXPRESSION: evaluates a JavaScript expression in the shell and
# prints its value as JSON; status 1 when the shell did not run it.
ds_gnome_js() {
    local reply
    reply=$(wl_call busctl --user --json=short call org.gnome.Shell /org/gnome/Shell \
        org.gnome.Shell Eval s "$1" 2>/dev/null) || return 1
    [[ $(jq -r '.data[0]' <<<"$reply") == true ]] || return 1
    jq -r '.data[1]' <<<"$reply"
}

# Keys, text and clicks as Clutter's virtual devices send them.
_ds_gnome_input() {
    local js="const C = imports.gi.Clutter, G = imports.gi.GLib; const k = global._vtKeyboard, p = global._vtPointer; let t = G.get_monotonic_time();"
    local names key
    while (($#)); do
        case $1 in
        key)
            names=(${2//+/ })
            for key in "${names[@]}"; do js+="k.notify_keyval(t++, $(_ds_keyval "$key"), C.KeyState.PRESSED);"; done
            for ((key = ${#names[@]} - 1; key >= 0; key--)); do
                js+="k.notify_keyval(t++, $(_ds_keyval "${names[key]}"), C.KeyState.RELEASED);"
            done
            shift 2
            ;;
        type)
            js+="for (const ch of $(jq -n --arg t "$2" '$t')) { const v = C.unicode_to_keysym(ch.codePointAt(0)); k.notify_keyval(t++, v, C.KeyState.PRESSED); k.notify_keyval(t++, v, C.KeyState.RELEASED); }"
            shift 2
            ;;
        move)
            js+="p.notify_absolute_motion(t++, $2, $3);"
            shift 3
            ;;
        click)
            js+="p.notify_button(t++, 1, C.ButtonState.PRESSED); p.notify_button(t++, 1, C.ButtonState.RELEASED);"
            shift
            ;;
        *) return 2 ;;
        esac
        # One step at a time, as keys come from a hand.
        ds_gnome_js "$js 1" >/dev/null || return 1
        js="const C = imports.gi.Clutter, G = imports.gi.GLib; const k = global._vtKeyboard, p = global._vtPointer; let t = G.get_monotonic_time();"
        sleep 0.05
    done
}

# The key symbol of an xkb key name (Return, Escape, Down, ctrl, a).
_ds_keyval() {
    case $1 in
    ctrl) echo "C.KEY_Control_L" ;;
    shift) echo "C.KEY_Shift_L" ;;
    alt) echo "C.KEY_Alt_L" ;;
    super) echo "C.KEY_Super_L" ;;
    *) echo "C.KEY_$1" ;;
    esac
}

# ---- windows, by the process that shows them ----------------------------------

# ds_window PID: JSON of the process's first normal window the compositor
# knows (minimized or not; a window hidden into the tray is none):
# {"x","y","w","h" of its frame, "cx","cy" where its own area starts,
# "minimized","active","caption"}; status 1 when it has none.
ds_window() {
    local json
    case $DS_DESKTOP in
    plasma)
        json=$(ds_plasma_js "workspace.clientList().filter(c => c.pid == $1 && c.normalWindow && !c.hidden).map(c => ({x: c.frameGeometry.x, y: c.frameGeometry.y, w: c.frameGeometry.width, h: c.frameGeometry.height, cx: c.bufferGeometry.x, cy: c.bufferGeometry.y, minimized: c.minimized, active: c.active, caption: c.caption}))[0] || null")
        ;;
    gnome)
        # Qt draws the title bar of a native window itself: 30 high, a
        # border of 3 (its "bradient" decoration).
        json=$(ds_gnome_js "global.get_window_actors().map(a => a.meta_window).filter(w => w.get_pid() == $1 && w.get_window_type() == 0).map(w => { const r = w.get_frame_rect(); const b = w.get_client_type() == 0 ? [3, 30] : [0, 0]; return {x: r.x, y: r.y, w: r.width, h: r.height, cx: r.x + b[0], cy: r.y + b[1], minimized: w.minimized, active: w.has_focus(), caption: w.get_title()}; })[0] || null")
        ;;
    esac
    [[ -n $json && $json != null ]] || return 1
    echo "$json"
}
# ds_shown PID: status 0 when the process shows a window that is not minimized.
ds_shown() { [[ $(ds_window "$1" | jq -r .minimized) == false ]]; }
# ds_active PID: status 0 when the process's window has the keyboard.
ds_active() { [[ $(ds_window "$1" | jq -r .active) == true ]]; }
# ds_frame PID: "X Y W H" of the window's frame (title bar included).
ds_frame() { ds_window "$1" | jq -r '"\(.x) \(.y) \(.w) \(.h)"'; }
# ds_inside_work_area PID: status 0 when the whole frame lies in the work area.
ds_inside_work_area() {
    local x y w h ax ay aw ah
    read -r x y w h < <(ds_frame "$1") || return 1
    read -r ax ay aw ah < <(ds_work_area) || return 1
    [[ -n $h && -n $ah ]] && ((x >= ax && y >= ay && x + w <= ax + aw && y + h <= ay + ah))
}
# ds_maximized PID: status 0 when the frame covers the work area exactly.
ds_maximized() { [[ -n $(ds_work_area) && $(ds_frame "$1") == "$(ds_work_area)" ]]; }

# ds_set_state PID maximize|restore|minimize: as the title bar's buttons do.
ds_set_state() {
    local plasma gnome
    case $2 in
    maximize) plasma='c.setMaximize(true, true)' gnome='w.maximize(3)' ;;
    restore) plasma='c.setMaximize(false, false)' gnome='w.unmaximize(3)' ;;
    minimize) plasma='c.minimized = true' gnome='w.minimize()' ;;
    close) plasma='c.closeWindow()' gnome='w.delete(global.get_current_time())' ;;
    *) return 2 ;;
    esac
    case $DS_DESKTOP in
    plasma) ds_plasma_js "workspace.clientList().filter(c => c.pid == $1 && c.normalWindow).map(c => { $plasma; return 1; }).length" ;;
    gnome) ds_gnome_js "global.get_window_actors().map(a => a.meta_window).filter(w => w.get_pid() == $1 && w.get_window_type() == 0).map(w => { $gnome; return 1; }).length" ;;
    esac | grep -qx '[1-9][0-9]*'
}

# ---- keys and pointer ---------------------------------------------------------------

# ds_key KEY... (Return, Escape, Down, ctrl+End), ds_type TEXT (ASCII), ds_click X Y:
# to the window with the keyboard / at a point of the desktop.
ds_key() {
    local args=() key
    for key; do args+=(key "$key"); done
    _ds_input "${args[@]}"
}
ds_type() { _ds_input type "$1"; }
ds_click() { _ds_input move "$1" "$2" click; }

# DS_FAKE_INPUT: the vantorel-fake-input program, for Plasma.
_ds_input() {
    case $DS_DESKTOP in
    plasma)
        if [[ ! -x $WL_DIR/fake-input ]]; then
            install -m 755 "$DS_FAKE_INPUT" "$WL_DIR/fake-input" || return 1
        fi
        wl_call "$WL_DIR/fake-input" "$@"
        ;;
    gnome) _ds_gnome_input "$@" ;;
    esac
}
