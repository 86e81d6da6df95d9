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
  Ready=$(mktemp -u)
  openbox --sm-disable --startup "touch $Ready" >/dev/null 2>&1 &
  Wm=$!
  # The manager takes the screen before the first window is shown: on a
  # loaded machine it may start later than the test.
  Tries=0
  while [ ! -e "$Ready" ] && [ "$Tries" -lt 600 ]; do
    sleep 0.1
    Tries=$((Tries + 1))
  done
  rm -f "$Ready"
  "$@"
  Rc=$?
  kill "$Wm" 2>/dev/null
  exit "$Rc"' sh "$@"
