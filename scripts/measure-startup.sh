#!/usr/bin/env bash
# Measures Tonvelle's start-up (launch to the main window mapped) and its idle memory, on a
# private Xvfb display with a fresh home folder. Usage: scripts/measure-startup.sh [runs]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe=${TONVELLE_BUILD_DIR:-$root/build}/bin/tonvelle
runs=${1:-5}
display=:${TONVELLE_MEASURE_DISPLAY:-97}

Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb=$!
sleep 0.5
export DISPLAY=$display QT_QPA_PLATFORM=xcb

trap 'kill $xvfb 2>/dev/null' EXIT
for i in $(seq "$runs"); do
  home=$(mktemp -d)
  start=$(date +%s%N)
  HOME=$home "$exe" &
  pid=$!
  until xwininfo -name "Tonvelle 3.1" 2>/dev/null | grep -q IsViewable; do
    sleep 0.005
    kill -0 "$pid" 2>/dev/null || { echo "tonvelle exited early"; exit 1; }
  done
  shown=$(date +%s%N)
  # CPU time used until then: a figure that does not grow with other load on the machine.
  cpu=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep 2
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  rm -rf "$home"
  echo "run $i: main window shown after $(( (shown - start) / 1000000 )) ms" \
       "(CPU $(( cpu * 1000 / $(getconf CLK_TCK) )) ms), idle RSS $(( rss / 1024 )) MB"
done
