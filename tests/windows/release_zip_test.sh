#!/usr/bin/env bash
# The zip that Windows users unpack: one folder holding vantorel.exe and the
# sample data files, unchanged; a 64-bit GUI program that imports only DLLs
# every Windows has (no MinGW run-time DLL to carry along) and carries its
# icon, version and manifest resources.
# Usage: release_zip_test.sh ZIP OBJDUMP DATA_DIR ICON_FILE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
zip=$(realpath "${1:?usage: release_zip_test.sh ZIP OBJDUMP DATA_DIR ICON_FILE}")
objdump=${2:?}
data_dir=$(realpath "${3:?}")
icon_file=$(realpath "${4:?}")
source "$here/../x11/checks.sh"

folder_name=vantorel-windows-x86_64
data_names=(vtsy.txt vtwzk.txt vtml.txt dev.txt news.txt)

work=$(mktemp -d "${TMPDIR:-/tmp}/vantorel-zip.XXXXXX")
trap 'rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$zip")

same "one folder at the top" "$folder_name" "$(ls -A "$work")"
folder=$work/$folder_name
expected=$(printf '%s\n' vantorel.exe "${data_names[@]}" | sort)
same "the program and the data files, nothing else" "$expected" "$(ls -A "$folder" | sort)"
for name in "${data_names[@]}"; do
    check "$name is the sample file unchanged" cmp -s "$data_dir/$name" "$folder/$name"
done

exe=$folder/vantorel.exe
echo "vantorel.exe: $(stat -c %s "$exe") bytes, zip: $(stat -c %s "$zip") bytes"
headers=$("$objdump" -p "$exe")
check "a 64-bit Windows program" grep -q 'file format pei-x86-64' <<<"$headers"
check "a GUI program: no console opens with it" grep -q '^Subsystem.*(Windows GUI)' <<<"$headers"

# DLLs that ship with every Windows from 7 on; the C run time is msvcrt.dll
# (MinGW-w64's default) or, for a UCRT build, the api-ms-win-crt sets.
system_dll='^(kernel32|user32|gdi32|shell32|comctl32|comdlg32|advapi32|ole32|oleaut32|shlwapi|uxtheme|imm32|oleacc|version|msvcrt|ucrtbase|ntdll|bcrypt|ws2_32|api-ms-win-[a-z0-9-]+)\.dll$'
mapfile -t dlls < <(sed -n 's/^\tDLL Name: //p' <<<"$headers")
check "it imports DLLs (${dlls[*]})" test "${#dlls[@]}" -gt 0
for dll in "${dlls[@]}"; do
    check "$dll is part of Windows" grep -Eqi "$system_dll" <<<"$dll"
done

# Resource types at the top of the resource directory: 3 icon image, 14 icon
# group, 16 version, 24 manifest.
types=
for id in $(awk '/^The .rsrc Resource Directory section:/ { on = 1; next }
                 on && /^[0-9a-f]+   Entry: ID: / { sub(/,$/, "", $4); print $4 }' <<<"$headers"); do
    types+="$((id)) "
done
for type in 3 14 16 24; do
    check "resource type $type present (types: $types)" grep -qw "$type" <<<"$types"
done
# The icon file holds one image; its bytes after the 22-byte header are the
# icon image resource.
icon_bytes=$(($(stat -c %s "$icon_file") - 22))
check "the program's icon image is the icon file's ($icon_bytes bytes)" \
    grep -Eiq "Leaf: Addr: 0x[0-9a-f]+, Size: 0x0*$(printf '%x' "$icon_bytes")," <<<"$headers"

# Version strings are UTF-16; the manifest is UTF-8 text.
version_strings=$(strings -e l "$exe")
check "the version resource names the product" grep -qx 'Vantorel' <<<"$version_strings"
check "the version resource gives a file version" grep -qx 'FileVersion' <<<"$version_strings"
manifest=$(strings -n 8 "$exe" | sed -n '/<assembly/,/<\/assembly>/p')
check "the manifest asks for the common controls 6 (the cue banner)" \
    grep -q 'Microsoft.Windows.Common-Controls' <<<"$manifest"
check "the manifest asks for their version 6.0.0.0" grep -q "version=[\"']6.0.0.0[\"']" <<<"$manifest"

report_checks
