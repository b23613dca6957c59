#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, run and test Vantorel.
# Only missing packages are installed; sudo is used when not running as root.
set -euo pipefail

packages=(
    # build
    build-essential cmake ninja-build pkg-config qt6-base-dev
    libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev clang-format
    # run: opening addresses, fonts that hold Chinese characters (SungtiL GB
    # is the Song style of the program's font; UMing and Zen Hei fill gaps)
    xdg-utils fonts-arphic-gbsn00lp fonts-arphic-uming fonts-wqy-zenhei
    # tests in a real window: virtual X display, window manager, tray host;
    # xmodmap (x11-xserver-utils) gives Chinese characters keys for typing
    xvfb xauth xdotool x11-utils x11-apps x11-xserver-utils openbox trayer imagemagick
    # tests that read the window over AT-SPI: the accessibility bus, a
    # session bus to find it by (dbus-run-session) and the Python reader
    at-spi2-core dbus-x11 python3-pyatspi
)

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
