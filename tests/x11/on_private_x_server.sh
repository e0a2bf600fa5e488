#!/bin/sh
# Runs a test program on a private X server of the given size (a window
# manager too, when one is installed). Without Xvfb the program runs on the
# offscreen platform, where its window-system tests skip themselves.
size=${1:?screen size, e.g. 1366x768}
shift
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Xvfb is not installed: the window-system checks are skipped"
  QT_QPA_PLATFORM=offscreen AMPELORA_NO_X_SERVER=1 exec "$@"
fi
work=$(mktemp -d)
trap 'kill $wm $server 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT INT TERM
# -displayfd: the server picks a free display and writes its number.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>"$work/server.log" &
server=$!
i=0
while [ ! -s "$work/display" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
[ -s "$work/display" ] || { cat "$work/server.log"; echo "Xvfb did not start"; exit 1; }
DISPLAY=:$(cat "$work/display")
export DISPLAY
wm=
if command -v openbox >/dev/null 2>&1; then
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  sleep 0.5
fi
# What the windows remember goes to a settings folder of this run's own.
XDG_CONFIG_HOME="$work/config"
export XDG_CONFIG_HOME
QT_QPA_PLATFORM=xcb "$@"
