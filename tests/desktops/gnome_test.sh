#!/usr/bin/env bash
# Vantorel on GNOME Shell (headless, no tray, as GNOME ships), natively and
# through XWayland: the window opens maximized in the work area with the
# keyboard; a keyword typed finds its link; a link by Enter and by a click
# leaves the window on screen, since there is no tray to come back from;
# minimized by the shell, a second start brings it back, round after round;
# a second start brings it to the front from behind another window;
# restored from maximized by the title bar's button or by a second start,
# the whole frame lies in the work area.
# Usage: gnome_test.sh VANTOREL_PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:?usage: gnome_test.sh VANTOREL_PROGRAM}")
source "$here/desktopsession.sh"
source "$here/../x11/checks.sh"

# A session that cannot start is a failure, never a pass.
if ! ds_start_gnome; then
    fail "a GNOME Shell session starts here (see the reasons above)"
    report_checks
    exit 1
fi
pass "a GNOME Shell session ($(ds_work_area) for windows)"
check "with no tray host, as GNOME ships" eval '! wl_tray_host'
wl_record_open
source "$here/desktopchecks.sh"

# ---- natively on Wayland ---------------------------------------------------------
app=$(make_folder app)
link_leaves=stays again_folder=$app
wl_launch "$app/vantorel"
pid=$WL_PID
check "the window opens" wl_wait_until 20 ds_shown "$pid"
check "as a native Wayland window, not through XWayland" eval '! x_window_of "$pid"'
opens_maximized_with_the_keyboard "$pid"
search_and_link_by_enter "$pid"
link_by_click "$pid"
minimize_rounds "$pid" 3 start "$app"
second_start_brings_back "$pid" "$app" "from minimized" minimize
restored_inside_the_work_area "$pid" "$app"
behind_another_window "$pid" "$app"
close_window "$pid"

# ---- through XWayland, as a user who sets QT_QPA_PLATFORM=xcb runs it ------------
x_app=$(make_folder xwayland)
# An X11 program without a tray minimizes after a link, as on any X11 desktop.
link_leaves=minimized again_folder=$x_app
wl_launch QT_QPA_PLATFORM=xcb "$x_app/vantorel"
x_pid=$WL_PID
check "through XWayland the window opens" wl_wait_until 20 ds_shown "$x_pid"
check "as an X window" x_window_of "$x_pid"
opens_maximized_with_the_keyboard "$x_pid"
search_and_link_by_enter "$x_pid"
link_by_click "$x_pid"
minimize_rounds "$x_pid" 3 start "$x_app"
restored_inside_the_work_area "$x_pid" "$x_app"
behind_another_window "$x_pid" "$x_app"
close_window "$x_pid"

report_checks
