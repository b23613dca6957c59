#!/usr/bin/env bash
# Windows programs under Wine in a private virtual X session: the session of
# tests/x11/xsession.sh (Xvfb, openbox, trayer as the tray host, a recording
# xdg-open first on PATH) with a Wine server kept running for it, so that
# each start of a program takes a second rather than several.
#
# Source this file (after nothing else: it sources xsession.sh) and call:
#
#   ws_start [--no-tray]   starts the session and the Wine server
#   ws_launch EXE [ARG...] starts a Windows program (XS_PID, XS_LOG as xs_launch)
#   ws_tree                prints the Wine windows as wintree.exe lists them
#   ws_stop                ends every Wine process, then the session
#
# Needs WINEPREFIX, an existing prefix (made once per test run by the
# fixture wine.FreshPrefix), and WS_WINTREE, the path of wintree.exe. Wine
# programs run with LC_ALL and LANG zh_CN.UTF-8: Wine then takes code page
# 936 as the ANSI code page and falls back to Chinese fonts, as a Chinese
# Windows does. No glibc locale of that name is needed, but Wine 8 reads the
# name from LC_ALL then: with LANG alone it gave code page 1252. Every wait
# is bounded.

WS_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$WS_HERE/../x11/xsession.sh"

WS_WINE=${WS_WINE:-wine}
WS_WINESERVER=${WS_WINESERVER:-wineserver}
WS_LOCALE=${WS_LOCALE:-zh_CN.UTF-8}
_ws_server_pid=

_ws_say() { echo "winesession: $*" >&2; }

# ws_start [--no-tray]
# Starts the X session (with trayer unless --no-tray) and the Wine server.
# Installs "trap ws_stop EXIT" in place of xs_start's (a caller with its own
# must call ws_stop from it).
ws_start() {
    local tray=(--tray)
    [[ ${1:-} != --no-tray ]] || tray=()
    if [[ -z ${WINEPREFIX:-} || ! -f $WINEPREFIX/system.reg ]]; then
        _ws_say "WINEPREFIX (${WINEPREFIX:-unset}) is no Wine prefix"
        return 1
    fi
    export WINEPREFIX
    # No Wine debug output; no offer to install Mono or Gecko, which nothing
    # here uses.
    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    xs_start "${tray[@]}" || return 1
    trap ws_stop EXIT
    xs_record_open
    _ws_start_server
}

# The Wine server, persistent (-p) and in the foreground (-f), so that its
# process id is known and ws_stop can wait for its end. A program that starts
# before the server has taken the prefix would start a server of its own,
# which ends with its last program: wait until ours listens.
_ws_start_server() {
    _xs_spawn "$XS_DIR/wineserver.log" "$WS_WINESERVER" -f -p
    _ws_server_pid=$_xs_started
    if ! xs_wait_until 20 _ws_server_listens; then
        _ws_say "the Wine server did not start: $(tail -n 3 "$XS_DIR/wineserver.log")"
        return 1
    fi
}

# The server's socket is server-DEV-INODE/socket (the prefix's device and
# inode numbers in hexadecimal) in /tmp/.wine-UID, or, in Debian's Wine, in
# the folder of /tmp that the file "wineserver" of the prefix names.
_ws_server_listens() {
    xs_running "$_ws_server_pid" || return 1
    local device inode folder=/tmp/.wine-$(id -u)
    read -r device inode < <(stat -c '%D %i' "$WINEPREFIX") || return 1
    [[ ! -f $WINEPREFIX/wineserver ]] || folder=/tmp/$(<"$WINEPREFIX/wineserver")
    test -S "$(printf '%s/server-%x-%x/socket' "$folder" "$((16#$device))" "$inode")"
}

# ws_launch EXE [ARG...]: starts a Windows program in the session, in the
# Chinese locale (the X tools of the test keep theirs).
ws_launch() {
    xs_launch env LC_ALL="$WS_LOCALE" LANG="$WS_LOCALE" "$WS_WINE" "$@"
}

# ws_find_window TITLE: the ids of the viewable windows whose title
# (_NET_WM_NAME) is exactly TITLE, one a line; status 1 when none. Wine
# writes WM_NAME, which xdotool matches, in Latin-1 with "?" for every
# other character, so the match is made here on _NET_WM_NAME.
ws_find_window() {
    local title=$1 ids id name found=1
    ids=$(_xs_x xdotool search --onlyvisible --name . 2>/dev/null) || return 1
    for id in $ids; do
        name=$(_xs_x xprop -id "$id" _NET_WM_NAME 2>/dev/null) || continue
        if [[ $name == "_NET_WM_NAME(UTF8_STRING) = \"$title\"" ]]; then
            printf '0x%x\n' "$id"
            found=0
        fi
    done
    return $found
}

# ws_wait_window TITLE [SECONDS=$XS_WAIT]: waits until a viewable window
# has the title and prints its id (the first one, when several have it).
ws_wait_window() {
    local title=$1 seconds=${2:-$XS_WAIT} ids
    xs_wait_until "$seconds" ws_find_window "$title" || return 1
    ids=$(ws_find_window "$title") || return 1
    echo "${ids%%$'\n'*}"
}

# ws_tree: the Wine windows and their controls (tests/windows/wintree.cpp
# tells the format); status 1 when wintree.exe did not answer in 30 s.
ws_tree() {
    # (Wine's C run time ends lines written in text mode with CR LF.)
    timeout 30 env LC_ALL="$WS_LOCALE" LANG="$WS_LOCALE" "$WS_WINE" "$WS_WINTREE" 2>/dev/null | tr -d '\r'
}

# ws_top_windows TITLE: the "top" lines of windows whose text is exactly TITLE.
ws_top_windows() {
    local title=$1
    ws_tree | awk -v t=" text=$title" '/^top / && substr($0, length($0) - length(t) + 1) == t'
}

# ws_children TOP_HWND: the "child" lines of one top-level window.
ws_children() {
    ws_tree | awk -v top="$1" '/^top / { on = ($2 == top) } on && /^child /'
}

# ws_field LINE NAME: the value of NAME=... in a wintree line (text= is the
# rest of the line).
ws_field() {
    local line=$1 name=$2
    if [[ $name == text ]]; then
        echo "${line#* text=}"
    else
        sed -n "s/.* $name=\\([^ ]*\\).*/\\1/p" <<<"$line"
    fi
}

# ws_stop: ends every program of the prefix and the Wine server (wineserver
# -k), then the X session. A Wine process that outlives its server would
# hang for good: any process that the session started and that still runs
# (known by the session's VANTOREL_OPEN_LOG in its environment, which every
# Wine process inherits) is named and killed.
ws_stop() {
    if [[ -n $_ws_server_pid ]]; then
        timeout 20 "$WS_WINESERVER" -k 2>/dev/null || true
        xs_wait_until 10 eval "! xs_running $_ws_server_pid" || true
        if ! xs_wait_until 10 eval '[[ -z $(_ws_session_processes) ]]'; then
            local left
            left=$(_ws_session_processes)
            _ws_say "still running after wineserver -k, killed: $(ps -o pid=,args= -p "${left// /,}" | tr '\n' ';')"
            # shellcheck disable=SC2086 # one process id a word
            kill -KILL $left 2>/dev/null || true
        fi
        _ws_server_pid=
    fi
    xs_stop
}

# The process ids, space-separated, of the Wine processes (run by a Wine
# loader or server) whose environment holds this session's VANTOREL_OPEN_LOG.
_ws_session_processes() {
    local mark="VANTOREL_OPEN_LOG=$VANTOREL_OPEN_LOG" environ pid found=()
    for environ in /proc/[0-9]*/environ; do
        pid=${environ#/proc/} pid=${pid%/environ}
        [[ $(readlink "/proc/$pid/exe" 2>/dev/null) == */wine* ]] || continue
        if tr '\0' '\n' <"$environ" 2>/dev/null | grep -qxF "$mark"; then
            xs_running "$pid" && found+=("$pid")
        fi
    done
    echo "${found[*]}"
}
