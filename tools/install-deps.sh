#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# when any is missing. Uses sudo when not run as root.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-svg-dev libqt6svg6-dev qt6-translations-l10n libgl-dev
  libgtest-dev libbenchmark-dev libgmp-dev nlohmann-json3-dev
  clang libclang-rt-14-dev
  fonts-noto-cjk fonts-liberation fonts-arphic-ukai
  xdg-utils
  qt6-charts-dev libqt6opengl6-dev
  xvfb xauth xdotool x11-utils imagemagick openbox
  desktop-file-utils appstream shared-mime-info lintian dpkg-dev fakeroot file
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
