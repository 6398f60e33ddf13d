#!/usr/bin/env bash
# Installs a build into a staging folder and checks the tree a system would get: both
# programs run, the desktop entry and the AppStream metainfo validate, the icon is where the
# entry names it, the manual pages render without warnings, and each manual page documents
# exactly the long options its program's --help prints.
# Usage: test_install.sh BUILD_DIR APP_ID VERSION
set -uo pipefail

build=$1 app_id=$2 version=$3
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
export QT_QPA_PLATFORM=offscreen

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

if ! cmake --install "$build" --prefix "$stage/usr" > "$stage/install.log"; then
    cat "$stage/install.log"
    echo "FAIL: cmake --install $build"
    exit 1
fi
usr=$stage/usr
desktop=$usr/share/applications/$app_id.desktop
icon=$usr/share/icons/hicolor/scalable/apps/$app_id.svg
metainfo=$usr/share/metainfo/$app_id.metainfo.xml

# The long options (--name) in a text, one a line, sorted.
long_options() {
    grep -oE -- '(^|[^-[:alnum:]])--[a-z][a-z0-9-]*' | sed 's/^[^-]*//' | sort -u
}

# The text of a manual page's OPTIONS section, rendered as plain text on long lines so that
# no option is split.
man_options_section() {
    zcat "$1" | groff -man -Tascii -P-cbu -rLL=400n |
        awk '/^[A-Z]/ { inside = ($0 == "OPTIONS") } inside'
}

for program in dorvik dorvik-rover-sim; do
    exe=$usr/bin/$program
    page=$usr/share/man/man1/$program.1.gz
    if [ ! -x "$exe" ]; then
        fail "$program is not installed in bin"
        continue
    fi
    if ! out=$("$exe" --version 2>&1) || [[ $out != *"$version"* ]]; then
        fail "$program --version does not run or does not name version $version: $out"
    fi
    if [ ! -f "$page" ]; then
        fail "the manual page $program.1 is not installed"
        continue
    fi
    if ! warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1) || [ -n "$warnings" ]; then
        fail "$program.1 does not render cleanly: $warnings"
    fi
    if ! man -l "$page" 2> /dev/null | grep -q "^NAME"; then
        fail "man -l does not render $program.1"
    fi
    if ! help=$("$exe" --help 2>&1); then
        fail "$program --help fails"
        continue
    fi
    help_options=$(long_options <<< "$help")
    man_options=$(man_options_section "$page" | long_options)
    while read -r option; do
        fail "$program --help prints $option, which the OPTIONS of $program.1 lack"
    done < <(comm -23 <(echo "$help_options") <(echo "$man_options") | grep .)
    while read -r option; do
        fail "$program.1 documents $option, which $program --help does not print"
    done < <(comm -13 <(echo "$help_options") <(echo "$man_options") | grep .)
done

if [ ! -f "$desktop" ]; then
    fail "the desktop entry $app_id.desktop is not installed"
else
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $app_id.desktop"
    exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
    [ -x "$usr/bin/$exec_program" ] ||
        fail "the desktop entry starts '$exec_program', which is not installed in bin"
    [ "$(sed -n 's/^Icon=//p' "$desktop")" = "$app_id" ] ||
        fail "the desktop entry's Icon is not $app_id"
fi
[ -s "$icon" ] || fail "the icon $app_id.svg is not installed in the hicolor theme"
if [ ! -f "$metainfo" ]; then
    fail "the metainfo $app_id.metainfo.xml is not installed"
else
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) of the installed tree failed"
    exit 1
fi
echo "installed tree: programs, desktop entry, icon, metainfo and manual pages are in order"
