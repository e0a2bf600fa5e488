#!/bin/bash
# desktop-file-validate on the entry, appstreamcli on the metainfo, and the
# file type through update-mime-database. A missing tool is passed over;
# with none of them the test is skipped.
set -euo pipefail
entry=$1 metainfo=$2 mime=$3
ran=0

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry"
  ran=1
fi

if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo"
  ran=1
fi

if command -v update-mime-database >/dev/null; then
  db=$(mktemp -d)
  trap 'rm -rf "$db"' EXIT
  mkdir "$db/packages"
  cp "$mime" "$db/packages/ampelora.xml"
  update-mime-database "$db"
  grep -qx 'application/x-ampelora-experiment:\*\.ele' "$db/globs"
  type="$db/application/x-ampelora-experiment.xml"
  grep -q '<comment>Ampelora circuit experiment</comment>' "$type"
  grep -q '<comment xml:lang="zh_CN">Ampelora 电学实验</comment>' "$type"
  ran=1
fi

[ "$ran" = 1 ] || exit 77
