#!/usr/bin/env bash
# Run on an X display (xvfb-run): starts a window manager and the given morvik, waits for the
# main window, closes it as a user would and exits with morvik's exit status.
# Closing goes through the window manager (WM_DELETE_WINDOW, as its close button does):
# `xdotool windowclose` destroys the X window behind Qt's back and the program keeps running.
set -euo pipefail
program=$1
# The test command runs its tests offscreen; here the point is a real window on the display.
unset QT_QPA_PLATFORM
runtime_dir=$(mktemp -d)
export XDG_RUNTIME_DIR=$runtime_dir
openbox --sm-disable >/dev/null 2>&1 & wm=$!
trap 'kill "$wm" 2>/dev/null || true; rm -rf "$runtime_dir"' EXIT
timeout 20 bash -c 'until wmctrl -m >/dev/null 2>&1; do sleep 0.1; done'
# A program that ignores the close is ended after a minute (status 124), and the check fails.
timeout 60 "$program" & pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Morvik$') || {
  echo "no window named Morvik appeared" >&2
  kill "$pid"
  exit 1
}
wmctrl -i -c "${window%%$'\n'*}"
status=0
wait "$pid" || status=$?
echo "morvik closed with exit status $status"
exit "$status"
