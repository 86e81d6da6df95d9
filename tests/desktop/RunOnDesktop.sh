#!/bin/sh
# Runs a test program on a virtual 1600x900 screen under a window manager
# whose frames have title bars, as the program meets a desktop.
for Tool in xvfb-run openbox; do
  if ! command -v "$Tool" >/dev/null 2>&1; then
    echo "SKIPPED: $Tool is missing (scripts/install-deps.sh installs it)"
    exit 77
  fi
done
exec xvfb-run -a -s "-screen 0 1600x900x24 -nolisten tcp" sh -c '
  openbox --sm-disable >/dev/null 2>&1 &
  Wm=$!
  "$@"
  Rc=$?
  kill "$Wm" 2>/dev/null
  exit "$Rc"' sh "$@"
