#!/usr/bin/env bash
# Runs the end-to-end tests, the hostile-input tests, the misplaced-file tests and the examples
# (with line-feed and with carriage-return-line-feed files) against turing.exe under Wine, and
# turing-grade's tests against turing-grade.exe: the same bytes as on Linux. Then builds the
# download for Windows (a zip), unpacks it, checks that its text files end their lines in CRLF,
# runs an example from it with each program and by its run.bat, and checks that each program has
# its version in its properties, and that the two formats this build cannot read are refused.
# Left out are the tests of what only POSIX systems have: most signals, a pseudo-terminal.
# Needs Debian's wine64, a Linux build with tests and a Windows build (windows/build.sh).
# Usage: windows/test.sh LINUX_BUILD_DIR WINDOWS_BUILD_DIR
set -euo pipefail
root=$(realpath "$(dirname "$0")/..")
tests=$(realpath "$1")/tests/turing_tests
windows_build=$(realpath "$2")
program=$windows_build/turing.exe
grade=$windows_build/turing-grade.exe
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

export WINEPREFIX
WINEPREFIX=$(mktemp -d)
export WINEDEBUG=-all
unpacked=$(mktemp -d)
trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$WINEPREFIX" "$unpacked"' EXIT

# Wine's own services start with the first program and outlive it. Started here, they do not hold
# on to the output pipes of the tests, which would then wait for them.
"$wineserver" -p
"$wine" wineboot </dev/null >/dev/null 2>&1

# Left out: what only a POSIX system has (a terminal, a process group in the background) or
# allows (a tab in a folder's name).
TURING_RUNNER=$wine TURING_PROGRAM=$program TURING_GRADE_PROGRAM=$grade "$tests" \
  --gtest_filter='EndToEndTest.*:HostileInputTest.*:MisplacedTest.*:NotesTest.*:Examples/*:Grade*-EndToEndTest.OnATerminal*:EndToEndTest.InTheBackground*:GradeCopiesTest.TheTableAndTheListSayTheGroups'

(cd "$windows_build" && cpack >/dev/null)
(cd "$unpacked" && cmake -E tar xf "$windows_build"/turing-*-windows-x86_64.zip)
folder=$(echo "$unpacked"/turing-*-windows-x86_64)
for file in turing.exe turing-grade.exe turing-import.exe README.txt README.md LICENSE.txt \
  examples/binary_increment/src.txt examples/binary_increment/run.bat; do
  [[ -f $folder/$file ]] || { echo "the zip has no $file"; exit 1; }
done
# The text files are the sources' with every line ended by CRLF.
for pair in README.txt:windows/README.txt README.md:README.md LICENSE.txt:LICENSE; do
  cmp "$folder/${pair%%:*}" <(tr -d '\r' <"$root/${pair#*:}" | sed 's/$/\r/') ||
    { echo "${pair%%:*} in the zip is not ${pair#*:} with CRLF line ends"; exit 1; }
done
# Bounded in time and in size (ulimit -f counts blocks of 1,024 bytes in bash), as any run of a machine.
example=$folder/examples/binary_increment
(cd "$example" && ulimit -f 2048 && timeout 120 "$wine" "$folder/turing.exe" </dev/null) >"$unpacked/trace"
cmp "$unpacked/trace" "$example/expected_output.txt"
# The example as a double-click runs it: run.bat in its folder.
(cd "$unpacked" && ulimit -f 2048 && timeout 120 "$wine" cmd /c "$example/run.bat" </dev/null) >"$unpacked/trace"
cmp "$unpacked/trace" "$example/expected_output.txt"
# README.txt quotes run.bat's line that runs turing.exe, and its advice works: in a folder of one's
# own, run.bat with that line made turing.exe's whole path in quotes (Wine's Z: is /).
line=$(tr -d '\r' <"$example/run.bat" | grep 'turing\.exe"$')
readme=$(tr -d '\r' <"$folder/README.txt")
[[ $readme == *"Its last line,"?"$line"* ]] || { echo "README.txt does not quote run.bat's $line"; exit 1; }
own=$unpacked/own
mkdir "$own"
cp "$example/src.txt" "$example/input.txt" "$own"
absolute=Z:${folder//\//\\}\\turing.exe
while IFS= read -r row; do
  if [[ ${row%$'\r'} == "$line" ]]; then printf '"%s"\r\n' "$absolute"; else printf '%s\n' "$row"; fi
done <"$example/run.bat" >"$own/run.bat"
grep -qF "\"$absolute\"" "$own/run.bat" || { echo "no line of run.bat to change"; exit 1; }
(cd "$unpacked" && ulimit -f 2048 && timeout 120 "$wine" cmd /c "$own/run.bat" </dev/null) >"$unpacked/trace"
cmp "$unpacked/trace" "$example/expected_output.txt"
for program in turing turing-grade turing-import; do
  # Read whole first: grep -q ends at the first match, which could kill strings in a pipe.
  text=$(strings -e l "$folder/$program.exe")
  grep -qx FileDescription <<<"$text" ||
    { echo "$program.exe has no version in its properties"; exit 1; }
done
graded=$(cd "$example" && timeout 120 "$wine" "$folder/turing-grade.exe" --cases cases.txt .)
[[ $graded == ".: 4 of 4 cases passed" ]] || { echo "turing-grade.exe: $graded"; exit 1; }
# A class named as cmd.exe passes it, the wildcard unexpanded: the program expands it itself.
class=$unpacked/class
mkdir -p "$class/students"
cp -r "$folder/examples/flip_bits" "$class/students/ann"
cp -r "$folder/examples/binary_increment" "$class/students/bob"
# Status 1: the pattern that matches nothing is a machine that did not run.
graded=$(cd "$class" && timeout 120 "$wine" "$folder/turing-grade.exe" 'students\*' 'nobody\*' || true)
expected='students\ann: halted after 10 steps, tape "1001", head on cell 0
students\bob: halted after'
[[ $graded == "$expected"* && $graded == *'nobody\*: unreadable, not run: no file or folder matches "nobody\\*"' ]] ||
  { echo "turing-grade.exe with a wildcard: $graded"; exit 1; }
# This build has no workbook writer: --format xlsx is a usage error that says so.
status=0
said=$(cd "$example" && timeout 120 "$wine" "$folder/turing-grade.exe" --format xlsx . 2>&1 >/dev/null) ||
  status=$?
[[ $status == 2 && $said == 'turing-grade: this build of turing-grade has no workbook writer, so no --format xlsx; --format csv opens in a spreadsheet too' ]] ||
  { echo "turing-grade.exe --format xlsx: status $status, $said"; exit 1; }
# This build reads no YAML and no .jff files: turing-import.exe says so, status 1, and writes nothing.
for file in binary_increment.yaml binary_increment.jff; do
  cp "$root/tests/imports/$file" "$unpacked/$file"
  status=0
  said=$(cd "$unpacked" && timeout 120 "$wine" "$folder/turing-import.exe" "$file" 2>&1 >/dev/null) ||
    status=$?
  case $file in
    *.yaml) reads='no YAML files (it was built without yaml-cpp)' format='YAML table' ;;
    *.jff) reads='no .jff files (it was built without pugixml)' format='JFF (XML) automaton' ;;
  esac
  [[ $status == 1 && ${said%$'\r'} == "turing-import: $file: this build of turing-import reads $reads; the Linux build reads them (read as $format)" &&
    ! -e $unpacked/binary_increment ]] ||
    { echo "turing-import.exe $file: status $status, $said"; exit 1; }
done
echo "the zip for Windows holds the program, the guide, the licence and the examples, and runs them"
