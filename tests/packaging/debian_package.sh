#!/bin/bash
# Builds the Debian package with CPack, lets lintian look at it (no error
# allowed), installs it with dpkg into a throw-away root, runs the installed
# report tool in the installed run folder, and removes the package again.
# Skipped where dpkg-deb is missing.
set -euo pipefail
build=$1 out=$2
command -v dpkg-deb >/dev/null && command -v dpkg >/dev/null || exit 77

rm -rf "$out"
mkdir -p "$out"
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log"
  exit 1
fi
deb=$(ls "$out"/ampelora_*.deb)
echo "built $deb"

if command -v lintian >/dev/null; then
  lintian --fail-on error --display-level '>=warning' "$deb"
fi

# An empty dpkg database of its own: nothing of this system is touched.
root="$out/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --log=/dev/null --force-not-root --force-depends --force-script-chrootless -i "$deb"
dpkg --root="$root" -s ampelora | grep -qx 'Status: install ok installed'

share="$root/usr/share"
for f in usr/bin/ampelora usr/bin/ampelora-report usr/bin/ampelora-report-png \
         usr/share/ampelora/show.bmp usr/share/ampelora/warning.bmp \
         usr/share/ampelora/帮助/index.htm usr/share/ampelora/obj/干电池1.obj usr/share/ampelora/obj/电铃.wav \
         usr/share/applications/example.ampelora_lab.ampelora.desktop \
         usr/share/mime/packages/ampelora.xml \
         usr/share/icons/hicolor/scalable/apps/ampelora.svg \
         usr/share/icons/hicolor/scalable/mimetypes/application-x-ampelora-experiment.svg \
         usr/share/metainfo/example.ampelora_lab.ampelora.metainfo.xml; do
  [ -e "$root/$f" ] || { echo "missing from the package: /$f"; exit 1; }
done
count=$(ls "$share/ampelora/实验"/*.ele | wc -l)
[ "$count" = 20 ] || { echo "$count experiments installed, not 20"; exit 1; }

entry="$share/applications/example.ampelora_lab.ampelora.desktop"
grep -qx 'Exec=/usr/bin/ampelora %f' "$entry"
grep -qx 'Path=/usr/share/ampelora' "$entry"
grep -qx 'MimeType=application/x-ampelora-experiment;' "$entry"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$entry"; fi

# Started from there: the installed tool in the installed folder, with the
# installed pictures.
cd "$share/ampelora"
report="$root/usr/bin/ampelora-report"
"$report" "实验/01 简单电路.ele" | tee "$out/report.txt"
[ -s "$out/report.txt" ]
QT_QPA_PLATFORM=offscreen "$report" --png "$out/canvas.png" "实验/01 简单电路.ele" >/dev/null
[ -s "$out/canvas.png" ]
cd - >/dev/null

dpkg --root="$root" --log=/dev/null --force-not-root --force-script-chrootless --purge ampelora
[ ! -e "$root/usr/bin/ampelora" ] && [ ! -e "$share/ampelora" ]
echo "installed, run and removed"
