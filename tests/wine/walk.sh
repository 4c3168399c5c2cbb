#!/usr/bin/env bash
# A walk of the Windows program under wine on an X display, as a user would with keyboard and
# mouse (xdotool): open a data file through the Windows open dialog by typing its path, Next
# through the six steps (a screenshot of step 5), save the report and the chart by typing their
# names (the report twice, answering the overwrite question), close the window.
# Run inside xvfb-run with a window manager-free display; WINEPATH must reach the Qt DLLs.
#   tests/wine/walk.sh <morvik.exe> <data file> <output folder>
set -euo pipefail
program=$1
data=$2
out=$3
mkdir -p "$out"
rm -f "$out/report.txt" "$out/chart.bmp"
openbox --sm-disable >/dev/null 2>&1 & wm=$!
wine "$program" >/dev/null 2>&1 & pid=$!
# Wine's processes would stay on this display after it is gone: none is left running.
trap 'kill "$wm" 2>/dev/null || true; wineserver -k 2>/dev/null || true' EXIT

main=$(timeout 60 xdotool search --sync --onlyvisible --name '^Morvik$' | head -n1)
sleep 2
win_path() { winepath -w "$1"; }

# Waits until a window other than the main one (a dialog or a message box, whose title may
# be empty) is the active one, and prints its id.
other_window() {
  local deadline=$((SECONDS + 30)) id
  while ((SECONDS < deadline)); do
    id=$(xdotool getactivewindow 2>/dev/null || true)
    if [ -n "$id" ] && [ "$id" != "$main" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.3
  done
  echo "no dialog appeared" >&2
  return 1
}
# Types a path into the dialog's file name box (focused when it opens) and confirms it.
answer_dialog() {
  local dialog
  dialog=$(other_window)
  sleep 1
  xdotool key ctrl+a                  # the name box may hold the last name chosen
  xdotool type --delay 20 "$1"
  xdotool key Return
  sleep 1
}
click() {  # a point of the main window's client area (the layout's 96-dpi coordinates)
  xdotool mousemove --window "$main" "$1" "$2" click 1
  sleep "${3:-1}"
}

xdotool windowactivate --sync "$main" 2>/dev/null || true
xdotool key space                     # "Open file...", which has the focus at the start
sleep 1
answer_dialog "$(win_path "$data")"
sleep 2
for step in 2 3 4 5 6; do
  click 149 84 4                      # "Next  >"; steps 5 and 6 animate
  if [ "$step" = 5 ]; then import -window root "$out/step5.png"; fi
done
import -window root "$out/step6.png"

click 48 530 1                        # the report's "Save..."
answer_dialog "$(win_path "$out/report.txt")"
click 48 530 1                        # again: the same name asks whether to replace it
answer_dialog "$(win_path "$out/report.txt")"
xdotool key y                         # "Yes" of the overwrite question
sleep 1
click 307 530 1                       # the chart's "Save..."
answer_dialog "$(win_path "$out/chart.bmp")"
sleep 1

wmctrl -i -c "$main"
status=0
wait "$pid" || status=$?
echo "morvik.exe closed with exit status $status"
exit "$status"
