#!/usr/bin/env bash
# Vantorel on KDE Plasma (kwin_wayland and plasmashell, headless; the panel
# along the bottom with its tray), natively and through XWayland: the window
# opens maximized in the work area with the keyboard; a keyword typed finds
# its link; a link by Enter and by a click goes into the tray, and a click on
# the tray item brings the window back; KWin's minimize goes into the tray
# and the first tray click brings it back, round after round; a second start
# brings the window back from the tray, from minimized and from behind
# another window; restored from maximized, by the title bar's button, from
# the tray or by a second start, the whole frame lies in the work area.
# Usage: plasma_test.sh VANTOREL_PROGRAM FAKE_INPUT_TOOL
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
usage="usage: plasma_test.sh VANTOREL_PROGRAM FAKE_INPUT_TOOL"
program=$(realpath "${1:?$usage}")
DS_FAKE_INPUT=$(realpath "${2:?$usage}")
source "$here/desktopsession.sh"
source "$here/../x11/checks.sh"

# A session that cannot start is a failure, never a pass.
if ! ds_start_plasma; then
    fail "a Plasma session starts here (see the reasons above)"
    report_checks
    exit 1
fi
pass "a Plasma session with its panel and tray ($(ds_work_area) free of the panel)"
wl_record_open
source "$here/desktopchecks.sh"

# ---- natively on Wayland ---------------------------------------------------------
app=$(make_folder app)
link_leaves=tray again_folder=$app
wl_launch "$app/vantorel"
pid=$WL_PID
check "the window opens" wl_wait_until 20 ds_shown "$pid"
check "as a native Wayland window, not through XWayland" eval '! x_window_of "$pid"'
opens_maximized_with_the_keyboard "$pid"
search_and_link_by_enter "$pid"
comes_back_from_the_tray "$pid"
link_by_click "$pid"
comes_back_from_the_tray "$pid"
minimize_rounds "$pid" 3 start "$app"
second_start_brings_back "$pid" "$app" "from minimized" minimize
second_start_brings_back "$pid" "$app" "from the tray" into_tray_by_link
restored_inside_the_work_area "$pid" "$app"
behind_another_window "$pid" "$app"
close_window "$pid"

# ---- through XWayland, as a user who sets QT_QPA_PLATFORM=xcb runs it ------------
x_app=$(make_folder xwayland)
again_folder=$x_app
wl_launch QT_QPA_PLATFORM=xcb "$x_app/vantorel"
x_pid=$WL_PID
check "through XWayland the window opens" wl_wait_until 20 ds_shown "$x_pid"
check "as an X window" x_window_of "$x_pid"
opens_maximized_with_the_keyboard "$x_pid"
search_and_link_by_enter "$x_pid"
comes_back_from_the_tray "$x_pid"
link_by_click "$x_pid"
comes_back_from_the_tray "$x_pid"
minimize_rounds "$x_pid" 5 tray "$x_app"
second_start_brings_back "$x_pid" "$x_app" "from the tray" into_tray_by_link
restored_inside_the_work_area "$x_pid" "$x_app"
close_window "$x_pid"

report_checks
