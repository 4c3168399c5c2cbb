#!/usr/bin/env bash
# Generates the named UTF-8 locales (ar_EG, fa_IR, ...) where the system lacks them, so that the
# tests run under them as a desktop in that language starts the program: Qt takes the locale's
# conventions from the environment's name alone, the C library only from a generated locale.
# Generating needs root and localedef; without them the locale stays missing for the C library,
# which prints no number of the program, and the tests still run (they say which locale the C
# library has).
#
# Usage: tests/locale/generate-locales.sh ar_EG fa_IR hi_IN de_DE
set -uo pipefail
have() { locale -a 2>/dev/null | grep -ix "$1\.utf-\?8" >/dev/null; }
for name in "$@"; do
  have "$name" && continue
  if [ "$(id -u)" -eq 0 ] && command -v localedef >/dev/null &&
     localedef -i "$name" -f UTF-8 "$name.UTF-8" 2>/dev/null; then
    echo "generate-locales.sh: generated $name.UTF-8"
  else
    echo "generate-locales.sh: $name.UTF-8 is missing and cannot be generated here (not root," \
         "or no localedef); its tests run with the C library in the C locale"
  fi
done
exit 0
