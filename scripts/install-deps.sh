#!/usr/bin/env bash
# Installs the Debian 12 packages Morvik needs to build, test and run. Needs root (or sudo).
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libfast-float-dev googletest
  clang libclang-rt-dev clang-14 libc++-14-dev libc++abi-14-dev
  fonts-liberation2 fonts-dejavu-core qt6-translations-l10n
  xvfb xauth valgrind
)
bash "$(dirname "$0")/install-packages.sh" "${packages[@]}"

# The chart and window tests run a second time under a comma locale: de_DE.UTF-8 must exist.
ensure_comma_locale() {
  locale -a 2>/dev/null | grep -ix 'de_DE\.utf-\?8' >/dev/null && return
  local sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  bash "$(dirname "$0")/install-packages.sh" locales
  "${sudo_cmd[@]}" sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)$/\1/' /etc/locale.gen
  grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen ||
    echo 'de_DE.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo_cmd[@]}" locale-gen
}
ensure_comma_locale
