#!/usr/bin/env bash
# Installs the Debian 12 packages Vantorel needs; only missing ones, with sudo
# when not running as root.
#
#   scripts/setup.sh --run    what building and running the program needs, and
#                             the virtual X display that scripts/show.sh starts
#                             when there is no display (scripts/run.sh)
#   scripts/setup.sh --windows  what cross-building the Windows release
#                             needs (scripts/windows-release.sh)
#   scripts/setup.sh --test   all of that and the test tools (scripts/test.sh);
#                             the default
set -euo pipefail

run_packages=(
    # build
    build-essential cmake ninja-build pkg-config qt6-base-dev libxcb1-dev
    # one program per folder through the session bus (sd-bus)
    libsystemd-dev
    # the bookmark import: Firefox's places.sqlite, Chromium's JSON (header-only;
    # the Windows build compiles SQLite in, third_party/sqlite)
    libsqlite3-dev rapidjson-dev
    # run: opening addresses, fonts that hold Chinese characters (SungtiL GB
    # is the Song style of the program's font; UMing and Zen Hei fill gaps)
    xdg-utils fonts-arphic-gbsn00lp fonts-arphic-uming fonts-wqy-zenhei
    # run as a native window in Wayland sessions
    qt6-wayland
)
# The Windows release: the MinGW-w64 compilers and binutils (strip, objdump;
# strings for the zip's check), whose C++ run time is linked into the program;
# RapidJSON's headers, which the Windows build copies.
windows_packages=(cmake ninja-build g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 binutils
    rapidjson-dev)
# A virtual X display with a window manager and a tray host, and the tools
# that find the window and take its screenshot (tests/x11/xsession.sh).
display_packages=(xvfb xauth x11-utils xdotool openbox trayer imagemagick)
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev clang-format
    # tests in a real window; xmodmap (x11-xserver-utils) gives Chinese
    # characters keys for typing
    "${display_packages[@]}" x11-apps x11-xserver-utils
    # the accessibility tests (AT-SPI) and the desktop entry's validation
    at-spi2-core python3-pyatspi dbus-x11 desktop-file-utils
    # a private session bus for each test session
    dbus-daemon
    # a pager's restore of a window in the desktop test
    wmctrl
    # the other end of the single-instance socket in the desktop test, and
    # the start-up benchmark's window watcher (bench/maptime.cpp)
    python3 libxcb1-dev
    # tests in a real Wayland session (tests/wayland/wlsession.sh):
    # a headless compositor with a tray in its bar,
    # XWayland, typing keys, reading the compositor's tree, and a launcher's
    # stand-in that asks the compositor for an activation token
    sway xwayland wtype jq libwayland-dev wayland-protocols
    # the core and the program built for Windows and tested under Wine: the
    # MinGW-w64 compilers, GoogleTest's sources to build for Windows, 64-bit
    # Wine and its wine launcher
    "${windows_packages[@]}" googletest wine64 wine
    # the GNOME and KDE Plasma sessions (tests/desktops): GNOME Shell; KWin,
    # plasmashell with its panel and tray, the activity manager it asks for
    # and Qt 5's Wayland platform it runs on; KWin's fake input protocol for
    # the test's keys and pointer
    gnome-shell kwin-wayland plasma-workspace plasma-desktop kactivitymanagerd qtwayland5
    plasma-wayland-protocols
)

packages=("${run_packages[@]}")
case ${1:---test} in
--run)
    if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
        packages+=("${display_packages[@]}")
    fi
    ;;
--windows) packages=("${windows_packages[@]}") ;;
--test) packages+=("${test_packages[@]}") ;;
*)
    echo "usage: $0 [--run | --windows | --test]" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]})); then
    sudo=()
    if ((EUID != 0)); then
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
fi
