#!/usr/bin/env bash
# Starts Vantorel from PROGRAM_DIR (default build/app). On a display it simply
# runs there. Without one (no DISPLAY, no WAYLAND_DISPLAY), or with
# --shot-only, it starts a virtual X session with a tray, waits for the
# window, saves a screenshot of it and tells where; then it keeps the program
# running until it ends (Ctrl-C stops all), or with --shot-only stops at once.
#
#   scripts/show.sh [--shot-only] [--shot FILE] [PROGRAM_DIR]
#
# The screenshot goes to FILE, by default vantorel-window.png in the folder
# above PROGRAM_DIR (the build folder), so the data folder holds only data.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

shot_only=0
shot=
dir=build/app
while (($#)); do
    case $1 in
    --shot-only) shot_only=1 ;;
    --shot) shot=${2:?--shot needs a file name} && shift ;;
    -h | --help) sed -n '2,10s/^# \{0,1\}//p' "$0" && exit 0 ;;
    -*) echo "show.sh: unknown option $1" >&2 && exit 2 ;;
    *) dir=$1 ;;
    esac
    shift
done
program=$(realpath -m "$dir/vantorel")
shot=$(realpath -m "${shot:-$dir/../vantorel-window.png}")
if [[ ! -x $program ]]; then
    echo "show.sh: no program at $program" >&2
    exit 1
fi

if ((!shot_only)) && [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
    exec "$program"
fi

source "$root/tests/x11/xsession.sh"
xs_start --tray
xs_launch "$program"
if ! window=$(xs_wait_window '^Vantorel' 30); then
    echo "show.sh: no Vantorel window appeared; program output:" >&2
    cat "$XS_LOG" >&2
    exit 1
fi
# The window has painted itself once its grey ground shows.
if ! xs_wait_window_pixel "$window" 5 5 "247 247 247" 10; then
    echo "show.sh: the window's ground is not the expected grey (247 247 247)" >&2
fi
xs_screenshot "$shot" "$window"
read -r x y w h < <(xs_geometry "$window")
echo "Vantorel runs on the virtual display $DISPLAY (pid $XS_PID)."
echo "Window $window: ${w}x$h at $x,$y; screenshot: $shot"
if ((shot_only)); then
    exit 0
fi
echo "Other programs reach it with: DISPLAY=$DISPLAY XAUTHORITY=$XAUTHORITY"
echo "Program output: $XS_LOG. Press Ctrl-C to stop."
status=0
wait "$XS_PID" || status=$?
echo "Vantorel ended (status $status)."
exit "$status"
