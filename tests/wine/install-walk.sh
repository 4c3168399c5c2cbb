#!/usr/bin/env bash
# The Windows installer under wine, as a user would have it: installed silently, the installed
# morvik.exe walked through (tests/wine/walk.sh: open, six steps, save the report and the
# chart, close) on a virtual display, its saved report held byte for byte against the Linux
# program's (walk_main of a Linux build), then uninstalled silently, with nothing left in the
# install folder or the Start menu.
#   tests/wine/install-walk.sh <installer.exe> <linux walk_main> <output folder>
set -euo pipefail
installer=$1
linux_walk=$2
out=$3
example=examples/tutorial.txt
rm -rf "$out"
mkdir -p "$out/linux" "$out/windows"

# The Linux program's saved report of the same walk.
QT_QPA_PLATFORM=offscreen "$linux_walk" "$example" "$out/linux"

wine "$installer" /S
program_files=$(winepath -u 'C:\Program Files')
start_menu=$(winepath -u 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs')
installed="$program_files/Morvik"
[ -f "$installed/morvik.exe" ] || { echo "morvik.exe was not installed" >&2; exit 1; }
[ -d "$start_menu/Morvik" ] || { echo "no Start menu entry" >&2; exit 1; }
echo "installed: $(du -sh "$installed" | cut -f1) in $installed"

# The installed program, with no help from WINEPATH: it must find its DLLs beside it. Wine's
# processes stay on the display they started on, so none may be left from earlier.
wineserver -k 2>/dev/null || true
(unset WINEPATH; xvfb-run -a -s '-screen 0 1280x1024x24' \
  bash tests/wine/walk.sh "$installed/morvik.exe" "$example" "$out/windows")
cmp "$out/linux/report.txt" "$out/windows/report.txt"
echo "the Windows walk's saved report equals the Linux program's ($(wc -l <"$out/windows/report.txt") lines)"
# The saved chart: a 24-bit BMP of the chart's size, which is the Linux program's at 96 dpi.
python3 - "$out/windows/chart.bmp" "$out/linux/chart.bmp" <<'PY'
import struct, sys
def header(path):
    data = open(path, 'rb').read()
    assert data[:2] == b'BM', f'{path} is not a BMP file'
    return struct.unpack('<iiHH', data[18:30])
width, height, _, bits = header(sys.argv[1])
linux = header(sys.argv[2])
assert bits == 24, f'{bits} bits per pixel, not 24'
assert (width, height) == linux[:2], f'{width} x {height}, the Linux chart {linux[0]} x {linux[1]}'
print(f'chart.bmp: {width} x {height}, {bits} bits per pixel, as on Linux')
PY

wine "$installed/Uninstall.exe" /S
# The uninstaller copies itself away and finishes after the command returns.
for _ in $(seq 60); do
  [ -e "$installed" ] || [ -e "$start_menu/Morvik" ] || break
  sleep 1
done
if [ -e "$installed" ] || [ -e "$start_menu/Morvik" ]; then
  echo "left after uninstalling:" >&2
  find "$installed" "$start_menu/Morvik" 2>/dev/null >&2 || true
  exit 1
fi
echo "uninstalled: nothing left in the install folder or the Start menu"
