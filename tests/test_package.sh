#!/usr/bin/env bash
# Builds the Debian package as `make package` does (CPack with the build's own configuration),
# into a temporary folder, and checks it as Debian checks a package: lintian must report no
# error and no warning, and the changelog's latest release must be the version packaged.
# On a failure lintian's report is printed with the explanation of each tag.
# Usage: test_package.sh CPACK BUILD_DIR VERSION
set -uo pipefail

cpack=$1 build=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! command -v lintian > /dev/null; then
    echo "FAIL: lintian is not installed (scripts/setup.sh installs it)"
    exit 1
fi
if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$work" > "$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "FAIL: cpack could not build the package"
    exit 1
fi
debs=("$work"/dorvik_"$version"_*.deb)
deb=${debs[0]}
if [ ! -f "$deb" ]; then
    cat "$work/cpack.log"
    echo "FAIL: cpack made no dorvik_${version}_<arch>.deb"
    exit 1
fi

failures=0
if ! lintian --info --fail-on error,warning "$deb" > "$work/lintian.log" 2>&1; then
    cat "$work/lintian.log"
    echo "FAIL: lintian reports errors or warnings on $(basename "$deb")"
    failures=$((failures + 1))
fi

released=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/dorvik/changelog.gz |
    gzip -dc | dpkg-parsechangelog -l- -SVersion)
if [ "$released" != "$version" ]; then
    echo "FAIL: the changelog's latest release is '$released', the package's version $version" \
        "(packaging/changelog needs an entry)"
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || exit 1
echo "$(basename "$deb"): lintian reports no error and no warning; changelog at $version"
