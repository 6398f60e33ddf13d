#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs, only when some are missing: the build,
# the tests (GoogleTest, Qt's test module), the benchmarks, the fuzzer and the sanitizer runs
# (clang with its runtimes; llvm for llvm-symbolizer, which names the lines of a report), the
# fonts of the screenshots and Xvfb, and the Debian package with the checks of it and its
# installed files (dpkg-dev and file for CPack's dependency scan, lintian, desktop-file-utils,
# appstream, man-db), and ser2net, the serial-to-network server the network tests serve the
# simulated rover through.
set -euo pipefail

packages=(
    cmake ninja-build g++ make pkg-config ccache
    qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang clang-format libclang-rt-14-dev llvm
    fonts-liberation fonts-dejavu-core
    xvfb xauth imagemagick
    ser2net
    dpkg-dev file lintian desktop-file-utils appstream man-db groff-base
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
