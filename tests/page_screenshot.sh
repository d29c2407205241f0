#!/usr/bin/env bash
# Draws the page of a small class with turing-grade --html and takes its picture in headless
# Chromium, for the guide: tests/page_screenshot.sh BUILD_DIR doc/grade_page.png. The class is the
# palindrome example as students send it: right, with a command left out, with a malformed one,
# with a lower-case result, with the start state misnamed, and copies of them written otherwise.
# Without Chromium it says so and is skipped (status 77).
set -euo pipefail
build=$(realpath "$1")
out=$(realpath -m "$2")
source=$(realpath "$(dirname "$0")/..")
chromium=$(command -v chromium || command -v chromium-browser || true)
if [[ -z $chromium ]]; then
  echo "skipped: no chromium to take the picture (apt-get install -y chromium)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

example="$source/examples/palindrome/src.txt"
cp "$source/examples/palindrome/cases.txt" "$work/cases.txt"
student() { mkdir -p "$work/students/$1" && cat >"$work/students/$1/src.txt"; }
student ann <"$example"
grep -v '^first_a, ,Y,verdict$' "$example" | student bob
sed 's/^last,a, ,had_a$/last,a, had_a/' "$example" | student cy
sed 's/^last, ,Y,verdict$/last, ,y,verdict/; s/^verdict,Y,#,verdict$/verdict,y,#,verdict/' \
  "$example" | student dee
grep -v '^//' "$example" | sed 's/$/\r/' | student eli
sed 's/^00,/0,/' "$example" | student fay
grep -v '^first_a, ,Y,verdict$' "$example" | sed 's/to_front_/go_/g; s/matched/same/g' | student gus
grep -v '^//' "$example" | tac | student hal

(cd "$work" && timeout 60 "$build/turing-grade" --cases cases.txt --feedback feedback \
  --html page.html students/* >/dev/null) || true
# As root, Chromium runs only without its sandbox; the picture is of a local file.
timeout 120 "$chromium" --headless --no-sandbox --disable-gpu --hide-scrollbars \
  --window-size=1000,1000 --screenshot="$out" "file://$work/page.html" >/dev/null 2>&1
test -s "$out"
echo "the page's picture is in $out"
