#!/usr/bin/env bash
# Installs the program into a scratch prefix and builds the Debian package, and checks that both
# hold the program, its man page and the examples, and that the installed program runs.
# Usage: tests/package_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expect() {  # a listing of files, then the paths it must hold
  local listing=$1
  shift
  for path in "$@"; do
    grep -qx -- "$path" <<<"$listing" || { echo "missing: $path"; echo "$listing"; exit 1; }
  done
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
installed=$(cd "$work/prefix" && find . -type f | sort)
expect "$installed" ./bin/turing ./share/man/man1/turing.1 ./share/doc/turing/README.md \
  ./share/doc/turing/examples/binary_increment/src.txt \
  ./share/doc/turing/examples/binary_increment/input.txt \
  ./share/doc/turing/examples/binary_increment/expected_output.txt

example=$work/prefix/share/doc/turing/examples/palindrome
(cd "$example" && "$work/prefix/bin/turing" </dev/null) | cmp - "$example/expected_output.txt"

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" >/dev/null)
package=$(ls "$work"/turing_*.deb)
packaged=$(dpkg-deb -c "$package" | awk '{ print $NF }' | sort)
expect "$packaged" ./usr/bin/turing ./usr/share/man/man1/turing.1 \
  ./usr/share/doc/turing/examples/palindrome/src.txt
dpkg-deb -f "$package" Package Depends | grep -q '^Package: turing$'
dpkg-deb -f "$package" Depends | grep -q 'libc6'
echo "installation and package hold what they should"
