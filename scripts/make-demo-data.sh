#!/usr/bin/env bash
# Lays out a demo data folder and points "Data.txt" beside the binary at it.
# Usage: make-demo-data.sh BUILD_DIR DATA_DIR
set -euo pipefail
build=$1
demo=$2
mkdir -p "$demo/Simulations" "$demo/Logfiles"
cp -rn data/. "$demo/"
find "$demo" -name .keep -delete
# The alarm sound is made by the build.
if [ -f "$build/Alarm.wav" ]; then cp -n "$build/Alarm.wav" "$demo/"; fi
printf '%s\n' "$demo" > "$build/Data.txt"
