#!/bin/bash
# The packet log at the line rate with an accessibility client attached (bench/a11y_packet_log.py):
#     bash bench/a11y_packet_log.sh [BUILD] [SECONDS]
# Needs xvfb, dbus, at-spi2-core and python3-gi with gir1.2-atspi-2.0.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec xvfb-run -a -s '-screen 0 1280x1024x24' \
    dbus-run-session -- /usr/bin/python3 "$here/a11y_packet_log.py" "${1:-build}" "${2:-20}" "${3:-tail}"
