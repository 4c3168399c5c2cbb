#!/usr/bin/env bash
# Proves the Debian package: builds it from BUILD_DIR (default build/release), checks it with
# lintian (errors fail), installs it in place of any installed morvik, starts the installed
# /usr/bin/morvik on a virtual display, closes its window and expects exit status 0, then
# purges the package again, also when a step fails. Needs root (or sudo).
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${1:-build/release}
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

bash scripts/install-packages.sh lintian desktop-file-utils appstream xvfb xauth xdotool openbox \
  wmctrl
bash scripts/package.sh "$build_dir"
deb=$(realpath "$build_dir"/morvik_*.deb)

echo "-- lintian $(basename "$deb")"
lintian --fail-on error "$deb"

purge() {
  if dpkg -s morvik >/dev/null 2>&1; then
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get purge -y -qq morvik >/dev/null
  fi
}
purge
trap purge EXIT
trap 'exit 130' INT TERM
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --reinstall "$deb" >/dev/null

echo "-- the installed menu entry and AppStream metainfo validate"
installed=$(dpkg -L morvik)
desktop_entries=$(grep '^/usr/share/applications/.*\.desktop$' <<<"$installed") ||
  { echo "the package installs no menu entry" >&2; exit 1; }
metainfo=$(grep '^/usr/share/metainfo/.*\.metainfo\.xml$' <<<"$installed") ||
  { echo "the package installs no AppStream metainfo" >&2; exit 1; }
# desktop-file-validate exits 0 also for warnings: any output at all fails.
problems=$(desktop-file-validate $desktop_entries)
[ -z "$problems" ] || { echo "$problems" >&2; exit 1; }
appstreamcli validate --no-net $metainfo

echo "-- start /usr/bin/morvik and close its window"
timeout 90 xvfb-run -a bash tests/package/start-close.sh /usr/bin/morvik
