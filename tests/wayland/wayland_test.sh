#!/usr/bin/env bash
# Vantorel in a real Wayland session (sway on its headless back end, swaybar's
# tray, XWayland), run as a native Wayland program: a link opened goes into
# the tray and the tray item's Activate brings the window back; a later start
# brings it back from the tray, from behind another window and from another
# workspace; its normal size fits the screen; the tray through XWayland too;
# without a tray host a link leaves the window on screen; the error box of a
# missing home list. A later start passes the launcher's activation token: one
# that the compositor made (vantorel-activation-token) activates the window at
# once; one that it does not know leaves the fallback to show the window anew.
# Usage: wayland_test.sh VANTOREL_PROGRAM ACTIVATION_TOKEN_TOOL
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
usage="usage: wayland_test.sh VANTOREL_PROGRAM ACTIVATION_TOKEN_TOOL"
program=$(realpath "${1:?$usage}")
token_tool=$(realpath "${2:?$usage}")
source "$here/wlsession.sh"
source "$here/../x11/checks.sh"

for tool in sway swaybar swaymsg wtype Xwayland busctl jq; do
    if ! command -v "$tool" >/dev/null; then
        echo "FAIL - $tool is missing: run scripts/setup.sh --test"
        exit 1
    fi
done
if [[ ! -e /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so ]] &&
    ! compgen -G '/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so' >/dev/null; then
    echo "FAIL - Qt's Wayland platform (qt6-wayland) is missing: run scripts/setup.sh --test"
    exit 1
fi

title='^Vantorel2013'
# A program folder inside the session's folder, readable by its user; with
# a home list unless told.
make_folder() {
    local dir=$WL_DIR/$1
    mkdir -p "$dir"
    # The program with its window module beside it: the session's user may
    # not reach the build folder that the program's run path names too.
    cp "$program" "$dir/vantorel"
    cp "$(dirname "$program")/libvantorel-window.so" "$dir/"
    if [[ ${2:-} != --no-home-list ]]; then
        printf 'Debian\r\nhttp://www.debian.org/\r\nQt\r\nhttp://doc.qt.io/\r\n' >"$dir/vtsy.txt"
    fi
    chmod -R a+rX "$dir"
    echo "$dir"
}
# The program's window, or a field of it, by process id.
window_of() {
    local tree
    tree=$(wl_tree) || return 1
    jq -e -c --argjson pid "$1" "first(.. | objects | select(.pid == \$pid)) | ${2:-.}" <<<"$tree"
}
focused() { [[ $(window_of "$1" .focused) == true ]]; }
mapped() { window_of "$1" >/dev/null; }
# Status 0 when the window of process $1 is on the workspace looked at.
on_current_workspace() {
    local tree
    tree=$(wl_tree) || return 1
    jq -e --argjson pid "$1" --arg ws "$(wl_current_workspace)" \
        'any(.. | objects | select(.type == "workspace" and .name == $ws) | .. | objects; .pid == $pid)' \
        <<<"$tree" >/dev/null
}
# Opens the first record's link from the keyboard: the address row below the box.
open_first_link() { wl_key Down Return; }
# Starts the program once more; sets again_status (124 while it still runs after 10 s).
# The token passed is $2, or one that the compositor does not know.
start_again() {
    wl_launch XDG_ACTIVATION_TOKEN="${2:-vantorel-test-token}" "$1"
    again_status=0
    wl_wait_exit "$WL_PID" 10 || again_status=$?
}

# ---- with a tray ------------------------------------------------------------------
wl_start
wl_record_open
app=$(make_folder app)
wl_launch "$app/vantorel"
pid=$WL_PID
check "the window opens" wl_wait_until 20 mapped "$pid"
same "as a native Wayland window" '"xdg_shell"' "$(window_of "$pid" .shell)"
check "with the keyboard" wl_wait_until 10 focused "$pid"
read -r width height < <(window_of "$pid" '"\(.window_rect.width) \(.window_rect.height)"' | tr -d '"')
check "in its designed normal size, sway not maximizing (${width}x${height})" \
    test "$width" -eq 1032 -a "$height" -eq 746

open_first_link
check "a link opened from the keyboard hides the window" wl_wait_until 10 eval '! mapped "$pid"'
same "and goes to the browser" "http://www.debian.org/" "$(wl_last_opened)"
check "the tray holds the program's item" wl_wait_tray_items 1
wl_tray_activate
check "the item's Activate brings the window back" wl_wait_until 10 mapped "$pid"
check "with the keyboard" wl_wait_until 10 focused "$pid"
check "and takes the item away" wl_wait_tray_items 0

open_first_link
wl_wait_until 10 eval '! mapped "$pid"' || true
wl_wait_tray_items 1 || true
start_again "$app/vantorel"
same "a second start while the window is in the tray ends with status 0" 0 "$again_status"
check "and brings the window back" wl_wait_until 10 mapped "$pid"
check "with the keyboard" wl_wait_until 10 focused "$pid"
check "without a tray item" wl_wait_tray_items 0
same "one address opened each time" 2 "$(wl_opened_count)"

# A list longer than the window: Ctrl+End reaches its last record, whose row
# is built as it comes into view.
printf 'x\r\nhttp://x/\r\n' >"$app/vtwzk.txt"
printf 'long\r\n' >"$app/vtml.txt"
for i in $(seq 1 40); do printf 'long list %d\r\nhttp://long.example/%d\r\n' "$i" "$i"; done >"$app/long.txt"
chmod a+r "$app"/*.txt
wl_key Escape
wl_type "long list"
wl_key Return Down
wl_call wtype -s 300 -M ctrl -k End -m ctrl -s 50 -k Return
check "Ctrl+End in a list of 40 opens the last record's link" \
    wl_wait_until 10 eval '[[ $(wl_last_opened) == http://long.example/40 ]]'
wl_wait_tray_items 1 || true
wl_tray_activate
check "and the window comes back from the tray" wl_wait_until 10 focused "$pid"

# Another folder's program opens a window of its own over this one.
other=$(make_folder other)
wl_launch "$other/vantorel"
other_pid=$WL_PID
check "another folder's program opens its window" wl_wait_until 20 mapped "$other_pid"
check "which takes the keyboard" wl_wait_until 10 focused "$other_pid"
start_again "$app/vantorel"
same "a second start while the window is behind another ends with status 0" 0 "$again_status"
check "and brings it to the front with the keyboard" wl_wait_until 10 focused "$pid"
check "the other program keeps running" wl_running "$other_pid"

# The same with a token that the compositor made, as a launcher passes it:
# the window is activated with it, not hidden and shown anew (which would
# give it a new container).
cp "$token_tool" "$WL_DIR/activation-token"
chmod a+rx "$WL_DIR/activation-token"
wl_sway "[pid=$other_pid] focus"
check "the other window has the keyboard again" wl_wait_until 10 focused "$other_pid"
container=$(window_of "$pid" .id)
token=$(wl_as "$WL_DIR/activation-token")
check "the compositor gives a launcher a token" test -n "$token"
start_again "$app/vantorel" "$token"
same "a second start with it ends with status 0" 0 "$again_status"
check "and brings the window to the front with the keyboard" wl_wait_until 10 focused "$pid"
sleep 1 # past the moment when the fallback would show the window anew
same "by activating the window the compositor knows" "$container" "$(window_of "$pid" .id)"

# The window on another workspace than the one the user looks at.
wl_sway "workspace 2"
check "the user looks at another workspace" wl_wait_until 5 eval '[[ $(wl_current_workspace) == 2 ]]'
start_again "$app/vantorel"
same "a second start from there ends with status 0" 0 "$again_status"
check "the window comes to the front with the keyboard" wl_wait_until 10 focused "$pid"
check "on the workspace the user then looks at" on_current_workspace "$pid"

# Normal size: tiled, sway sizes the window; floating again it takes its own
# normal size, which fits the screen.
wl_sway "[pid=$pid] floating disable"
check "tiled, it fills the workspace below the bar" \
    wl_wait_until 10 eval '[[ $(window_of "$pid" .rect.height) -gt 746 ]]'
wl_sway "[pid=$pid] floating enable"
check "floating again, it takes its normal size" \
    wl_wait_until 10 eval '[[ $(window_of "$pid" "\"\(.window_rect.width) \(.window_rect.height)\"") == "\"1032 746\"" ]]'

wl_sway "[pid=$other_pid] kill"
wl_sway "[pid=$pid] kill"
check "closing the windows ends both programs" \
    wl_wait_until 10 eval '! wl_running "$pid" && ! wl_running "$other_pid"'

# ---- through XWayland, as a user who sets QT_QPA_PLATFORM=xcb runs it ------------------
x_app=$(make_folder xwayland)
wl_launch QT_QPA_PLATFORM=xcb "$x_app/vantorel"
x_pid=$WL_PID
check "through XWayland the window opens" wl_wait_until 20 mapped "$x_pid"
same "as an X window" '"xwayland"' "$(window_of "$x_pid" .shell)"
wl_wait_until 10 focused "$x_pid" || true
opened=$(wl_opened_count)
open_first_link
check "a link hides it" wl_wait_until 10 eval '! mapped "$x_pid"'
same "and is opened" $((opened + 1)) "$(wl_opened_count)"
check "into the tray" wl_wait_tray_items 1
wl_tray_activate
check "Activate brings it back" wl_wait_until 10 mapped "$x_pid"
check "and takes the item away" wl_wait_tray_items 0
wl_sway "[pid=$x_pid] kill"
wl_wait_exit "$x_pid" 10 || true

# ---- the error box ------------------------------------------------------------------
box_app=$(make_folder box --no-home-list)
wl_launch "$box_app/vantorel"
box_pid=$WL_PID
# The box's title is the program file's name.
check "a missing home list is reported at start, in a box" wl_wait_window '^vantorel$' 20
check "which has the keyboard" wl_wait_until 10 eval '[[ $(wl_window "^vantorel\$" .focused) == true ]]'
check "before the window opens" eval '! mapped "$box_pid" || [[ $(window_of "$box_pid" .name) == "\"vantorel\"" ]]'
wl_key Return
check "after OK the box is gone" wl_wait_gone '^vantorel$' 10
check "and the window opens" wl_wait_until 20 mapped "$box_pid"
wl_sway "[pid=$box_pid] kill"
wl_wait_exit "$box_pid" 10 || true
wl_stop

# ---- without a tray host --------------------------------------------------------------
wl_start --no-tray
wl_record_open
app=$(make_folder app)
check "no tray host is registered" eval '! wl_tray_host'
wl_launch "$app/vantorel"
pid=$WL_PID
check "the window opens" wl_wait_until 20 mapped "$pid"
wl_wait_until 10 focused "$pid" || true
open_first_link
check "a link is opened" wl_wait_until 10 eval '(( $(wl_opened_count) == 1 ))'
sleep 1 # the window must stay, so there is nothing to wait for
check "the window stays on screen: no tray to come back from" mapped "$pid"
same "and is not minimized out of reach" true "$(window_of "$pid" .visible)"
start_again "$app/vantorel"
same "a second start ends with status 0" 0 "$again_status"
check "and the window has the keyboard" wl_wait_until 10 focused "$pid"
wl_sway "[pid=$pid] kill"
wl_wait_exit "$pid" 10 || true

report_checks
