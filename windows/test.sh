#!/usr/bin/env bash
# Runs the end-to-end tests, the hostile-input tests and the examples (with line-feed and with
# carriage-return-line-feed files) against turing.exe under Wine: the same bytes as on Linux.
# Left out are the tests of what only POSIX systems have: signals, a pseudo-terminal, SIGPIPE.
# Needs Debian's wine64, a Linux build with tests and a Windows build (windows/build.sh).
# Usage: windows/test.sh LINUX_BUILD_DIR WINDOWS_BUILD_DIR
set -euo pipefail
tests=$(realpath "$1")/tests/turing_tests
program=$(realpath "$2")/turing.exe
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

export WINEPREFIX
WINEPREFIX=$(mktemp -d)
export WINEDEBUG=-all
trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT

# Wine's own services start with the first program and outlive it. Started here, they do not hold
# on to the output pipes of the tests, which would then wait for them.
"$wineserver" -p
"$wine" wineboot </dev/null >/dev/null 2>&1

TURING_RUNNER=$wine TURING_PROGRAM=$program "$tests" \
  --gtest_filter='EndToEndTest.*:HostileInputTest.*:NotesTest.*:Examples/*:ExampleEdgeTest.*-EndToEndTest.ATerminationSignal*:EndToEndTest.OnATerminal*:HostileInputTest.AReaderThatGoesAway*'
