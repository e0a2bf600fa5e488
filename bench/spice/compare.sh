#!/bin/sh
# Whole-process time of `ampelora-report --json` against `ngspice -b` on the
# operating point of the same circuits: compare.sh BUILD_DIR FILE.ele...
# (ngspice from Debian's package of that name.)
set -e
build=$1
shift
runs=20
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mean_ms() {
    start=$(date +%s%N)
    i=0
    while [ $i -lt $runs ]; do
        "$@" > /dev/null 2>&1
        i=$((i + 1))
    done
    echo $(( ($(date +%s%N) - start) / runs / 1000 ))
}
for f in "$@"; do
    "$build/bench/spice/ampelora-spice-netlist" "$f" > "$tmp/circuit.cir"
    report=$(mean_ms "$build/ampelora-report" --json "$f")
    spice=$(mean_ms ngspice -b "$tmp/circuit.cir")
    echo "$(basename "$f"): ampelora-report --json ${report} us, ngspice -b ${spice} us"
done
