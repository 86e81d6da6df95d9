#!/usr/bin/env bash
# Lays out a demo data folder and points "Data.txt" beside the binary at it.
# Usage: make-demo-data.sh BUILD_DIR DATA_DIR
set -euo pipefail
build=$1
demo=$2
mkdir -p "$demo/Simulations" "$demo/Logfiles"
cp -rn data/. "$demo/"
find "$demo" -name .keep -delete
printf '%s\n' "$demo" > "$build/Data.txt"
