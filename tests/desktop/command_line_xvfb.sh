#!/bin/bash
# On a real X server: `ampelora FILE.ele` opens the file once the about box
# is closed, and the component box comes up where the settings left it.
# Skipped where xvfb-run or xdotool is missing.
set -euo pipefail
program=$1 run_dir=$2
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || exit 77
if [ -z "${AMPELORA_UNDER_XVFB:-}" ]; then
  exec env AMPELORA_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1366x768x24" bash "$0" "$@"
fi

config=$(mktemp -d)
pid=
finish() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$config"
}
trap finish EXIT
mkdir "$config/Ampelora"
settings="$config/Ampelora/电学.conf"
printf '[component_box]\nposition=@Point(200 150)\nsize=@Size(125 380)\n' >"$settings"

cd "$run_dir"
experiment="实验/07 欧姆定律.ele"
XDG_CONFIG_HOME="$config" "$program" "$experiment" &
pid=$!

# The first shown window of that name, or nothing.
visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true; }
deadline=$((SECONDS + 30))
until [ -n "$(visible '^关于Ampelora')" ]; do
  [ $SECONDS -lt $deadline ] || { echo "no about box"; exit 1; }
  sleep 0.1
done
# Nothing is opened while the about box is up.
sleep 0.5
if grep -q "$experiment" "$settings"; then
  echo "opened before the about box was closed"
  exit 1
fi
# The window may be replaced while it settles: press until it is gone.
while about=$(visible '^关于Ampelora') && [ -n "$about" ]; do
  [ $SECONDS -lt $deadline ] || { echo "the about box did not close"; exit 1; }
  xdotool key --window "$about" Return 2>/dev/null || true
  sleep 0.3
done

box=$(timeout 30 xdotool search --sync --onlyvisible --name '^器件箱')
xdotool getwindowgeometry "$box" | tee /dev/stderr | grep -q 'Position: 200,150'
xdotool getwindowgeometry "$box" | grep -q 'Geometry: 125x380'
# Opened: it heads the recent experiments.
timeout 10 bash -c "until grep -q '$run_dir/$experiment' '$settings'; do sleep 0.1; done"
echo "opened $experiment"
