#!/usr/bin/env bash
# Builds the sanitizer test build and the fuzz build, runs each fuzz target
# for a bounded number of inputs, then runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

# Line tables only, at the level the sanitizers advise: their reports keep
# file and line, and the build needs about half the disk full debugging takes.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=ON
cmake --build build/test -j "$jobs"

cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++ -DVELMORA_TESTS=OFF
cmake --build build/fuzz -j "$jobs"
shopt -s nullglob
# Each target starts from its seeds (copied, so the run's finds stay out of the
# repository) and its dictionary where the format has keywords.
for f in build/fuzz/fuzz/fuzz_*; do
  [ -f "$f" ] && [ -x "$f" ] || continue
  name=$(basename "$f")
  echo "fuzzing $name"
  work=build/fuzz/corpus/$name
  mkdir -p "$work"
  [ -d "fuzz/corpus/$name" ] && cp -n fuzz/corpus/"$name"/* "$work"/ 2>/dev/null || true
  args=(-runs=20000 -max_len=4096 -seed=1)
  [ -f "fuzz/$name.dict" ] && args+=(-dict="fuzz/$name.dict")
  ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen "$f" "${args[@]}" "$work" 2>&1 | tail -n 1
done

cd build/test
ctest --output-on-failure -j "$jobs" --timeout 300
