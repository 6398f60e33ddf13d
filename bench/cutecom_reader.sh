#!/bin/bash
# A serial terminal showing hex as the reader for side_by_side:
#   build/bench/side_by_side --reader bench/cutecom_reader.sh
# Opens PTY (the one argument) in CuteCom with "Hex output" ticked, on the X display the
# harness gives. Needs cutecom and xdotool (apt-get install cutecom xdotool); the process
# the harness measures is CuteCom itself (exec).
set -eu
pty=$1
config=$(mktemp -d)
mkdir -p "$config/CuteCom"
cat >"$config/CuteCom/CuteCom5.conf" <<CONF
[sessions]
1\\BaudRate=115200
1\\DataBits=8
1\\Device=$pty
1\\FlowControl=0
1\\OpenMode=3
1\\Parity=0
1\\StopBits=1
1\\autoReconnect=false
1\\name=Default
1\\showCtrlCharacters=false
1\\showTimestamp=false
size=1
CONF
# Once its window is up, a click on "Hex output", then on "Open" (where CuteCom 0.51 puts them
# in its first window; with no window manager the keyboard does not reach it). A
# pseudo-terminal refuses a modem-line ioctl and CuteCom says so in a box; it keeps reading
# and showing while the box is up, and closes the port when it is dismissed, so it stays.
(
    window=$(xdotool search --sync --name "CuteCom")
    sleep 1
    xdotool mousemove --window "$window" 101 640 click 1 mousemove --window "$window" 50 43 click 1
    rm -rf "$config"
) >/dev/null 2>&1 &
XDG_CONFIG_HOME=$config exec cutecom
