#!/usr/bin/env bash
# Runs the chart and window test suites again under a comma locale (the whole process in
# de_DE.UTF-8, as a German desktop starts the program), after checking that the locale really
# is in force, for Qt and for the C library.
#
# Usage: tests/locale/run-comma-locale.sh <build dir>    (a build with tests)
set -euo pipefail
build=${1:?usage: run-comma-locale.sh <build dir>}
check="$build/tests/locale/comma_locale_check"

if [ ! -x "$check" ]; then
  echo "run-comma-locale.sh: $check is missing; build the tests first" >&2
  exit 2
fi

export LC_ALL=de_DE.UTF-8
export QT_QPA_PLATFORM=offscreen
"$check"
# The widget suites (seconds): their processes take the locale from the environment, as the
# program does; the Qt-free suites never set the C library's locale.
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$(nproc)" -R '^(chart|windows)\.'
