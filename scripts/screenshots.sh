#!/usr/bin/env bash
# Builds Velmora3 with its screenshot driver, lays out a demo data folder and
# runs a simulated session on a virtual screen, saving a picture of every
# window to the output folder (default: build/shots/screenshots).
# Usage: scripts/screenshots.sh [OUTPUT_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/shots/screenshots}
cmake -S . -B build/shots -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_TOOLS=ON
cmake --build build/shots -j 4
scripts/make-demo-data.sh build/shots "$PWD/build/shots/demo-data"
mkdir -p "$out"
xvfb-run -a -s "-screen 0 1280x800x24" build/shots/VelmoraScreenshots "$out"
echo "Screenshots in $out"
