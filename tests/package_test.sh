#!/usr/bin/env bash
# Installs the program into a scratch prefix and builds the Debian package, and checks that both
# hold the program, its compressed manual page, the licence and the examples, that the installed
# program runs, that the package says what Debian expects of one, and that lintian finds no error
# or warning in it (its informational tags, such as hardening-no-bindnow, are let be).
# Usage: tests/package_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")

# Each tool that building the package needs, with the Debian package that brings it.
for needed in cpack:cmake dpkg-deb:dpkg dpkg-shlibdeps:dpkg-dev file:file gzip:gzip \
  lintian:lintian; do
  if ! command -v "${needed%%:*}" >/dev/null; then
    echo "the package test needs ${needed%%:*}: on Debian, apt-get install ${needed#*:}"
    exit 1
  fi
done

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
expect "$installed" ./bin/turing ./bin/turing-grade ./bin/turing-import ./share/man/man1/turing.1.gz \
  ./share/man/man1/turing-grade.1.gz ./share/man/man1/turing-import.1.gz ./share/doc/turing/README.md \
  ./share/doc/turing/copyright ./share/doc/turing/changelog.gz \
  ./share/doc/turing/examples/binary_increment/src.txt \
  ./share/doc/turing/examples/binary_increment/input.txt \
  ./share/doc/turing/examples/binary_increment/expected_output.txt \
  ./share/doc/turing/examples/binary_increment/cases.txt
grep -q '^MIT License' "$work/prefix/share/doc/turing/copyright" || { echo "no licence"; exit 1; }
manual=$(gzip -dc "$work/prefix/share/man/man1/turing.1.gz")
grep -q '^\.TH TURING 1' <<<"$manual" || { echo "the manual page does not read back"; exit 1; }
manual=$(gzip -dc "$work/prefix/share/man/man1/turing-grade.1.gz")
grep -q '^\.TH TURING-GRADE 1' <<<"$manual" || { echo "turing-grade's manual page does not read back"; exit 1; }
manual=$(gzip -dc "$work/prefix/share/man/man1/turing-import.1.gz")
grep -q '^\.TH TURING-IMPORT 1' <<<"$manual" || { echo "turing-import's manual page does not read back"; exit 1; }

example=$work/prefix/share/doc/turing/examples/palindrome
# Bounded in time and in size (ulimit -f counts blocks of 1,024 bytes in bash).
(cd "$example" && ulimit -f 2048 && timeout 60 "$work/prefix/bin/turing" </dev/null) >"$work/trace"
cmp "$work/trace" "$example/expected_output.txt"
graded=$(timeout 60 "$work/prefix/bin/turing-grade" --cases "$example/cases.txt" "$example")
[[ $graded == "$example: 8 of 8 cases passed" ]] || { echo "turing-grade: $graded"; exit 1; }

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" >/dev/null)
package=$(ls "$work"/turing_*.deb)
packaged=$(dpkg-deb -c "$package" | awk '{ print $NF }' | sort)
expect "$packaged" ./usr/bin/turing ./usr/bin/turing-grade ./usr/bin/turing-import \
  ./usr/share/man/man1/turing.1.gz ./usr/share/man/man1/turing-grade.1.gz \
  ./usr/share/man/man1/turing-import.1.gz \
  ./usr/share/doc/turing/copyright ./usr/share/doc/turing/changelog.gz \
  ./usr/share/doc/turing/examples/palindrome/src.txt
fields=$(dpkg-deb -f "$package" Package Depends Description)
expect "$fields" 'Package: turing'
grep -q '^Depends:.*libc6' <<<"$fields" || { echo "no dependency on libc6: $fields"; exit 1; }
# A description beyond its one-line summary: lines that follow the Description line.
description_lines=$(grep -c '^ ' <<<"$fields" || true)
((description_lines >= 3)) || { echo "the description has no body: $fields"; exit 1; }
# The change log's latest entry is signed by the package's maintainer.
maintainer=$(dpkg-deb -f "$package" Maintainer)
changelog=$(gzip -dc "$work/prefix/share/doc/turing/changelog.gz")
signed=$(grep '^ -- ' <<<"$changelog" | sed -n 1p)
[[ $signed == " -- $maintainer  "* ]] ||
  { echo "the change log is signed '$signed', the package's maintainer is '$maintainer'"; exit 1; }
# A warning fails too: the package has none, and a new one is worth a look. Its output is read
# whole; lintian says on standard error when it runs as root.
if ! linted=$(lintian --fail-on error,warning --tag-display-limit 0 "$package" 2>&1); then
  echo "lintian finds fault with the package:"
  echo "$linted"
  exit 1
fi
echo "installation and package hold what they should"
