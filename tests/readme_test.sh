#!/usr/bin/env bash
# Runs the guide's commands that use the built program, pasted in the order given, in a copy of the
# examples beside the build: the first machine, the example runs, a machine on a tape of one's own.
# The commands that install packages, build, test or install are run by CI itself. Also checks that
# the guide's first machine is examples/flip_bits, whose trace the example tests check.
# Usage: tests/readme_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source=$(realpath "$1")
build=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp -r "$source/examples" "$work/examples"
ln -s "$build" "$work/build"
awk '/^```sh$/ { block = ""; inside = 1; next }
     /^```$/ && inside { inside = 0; if (block !~ /apt-get|cmake|ctest|windows\/|fuzz\//) printf "%s", block; next }
     inside { block = block $0 "\n" }' "$source/README.md" >"$work/commands.sh"

# Bounded in time and in size (ulimit -f counts blocks of 1,024 bytes in bash): a program that does
# not stop must neither hang the test nor fill the disk.
if ! (cd "$work" && ulimit -f 65536 && timeout 300 bash -e commands.sh </dev/null >"$work/out" 2>&1); then
  echo "a command of the guide failed:"
  cat "$work/commands.sh" "$work/out"
  exit 1
fi
for file in src.txt input.txt; do
  cmp "$work/flip/$file" "$source/examples/flip_bits/$file"
done
echo "the guide's commands work as written"
