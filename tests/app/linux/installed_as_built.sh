#!/usr/bin/env bash
# Installs the build into a staging folder (DESTDIR) and checks that the
# launcher and the window module are the built files byte for byte, side by
# side, and that bin/vantorel is a relative link to the launcher.
#
#   installed_as_built.sh BUILD_DIR LAUNCHER MODULE INSTALL_DIR
set -euo pipefail
build=$1 launcher=$2 module=$3 install_dir=$4

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix /opt/vantorel-test >/dev/null
installed=$stage/opt/vantorel-test/$install_dir
failures=0
same() {
    if cmp -s "$1" "$2"; then
        echo "ok $2 is $1"
    else
        echo "FAIL $2 differs from $1" >&2
        failures=$((failures + 1))
    fi
}
same "$launcher" "$installed/vantorel"
same "$module" "$installed/libvantorel-window.so"
link=$(readlink "$stage/opt/vantorel-test/bin/vantorel")
if [[ $link == /* || $(realpath "$stage/opt/vantorel-test/bin/vantorel") != "$(realpath "$installed/vantorel")" ]]; then
    echo "FAIL bin/vantorel links to '$link'" >&2
    failures=$((failures + 1))
fi
exit $((failures > 0))
