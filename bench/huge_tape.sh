#!/usr/bin/env bash
# Shows that positions are 64-bit: a tape line longer than 2^31 bytes is loaded, the head is moved
# onto its last letter and back, and every display is checked by its size and its ends.
# Needs about 5 GiB of memory and 2 GiB of disk; takes a minute or so.
# Usage: bench/huge_tape.sh [path/to/turing]
set -euo pipefail
turing=$(realpath "${1:-build/turing}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cells=$(((1 << 31) + 5))

head -c "$cells" /dev/zero | tr '\0' a > "$work/input.txt"
printf '00, ,<,1\n1,a,b,2\n2,b,#,3\n' > "$work/src.txt"

# The trace (over 17 GB) is not stored: its size, its first bytes and its last display are kept.
start=$(date +%s)
(cd "$work" && "$turing" </dev/null) |
  tee -p >(head -c 13 > "$work/first") >(wc -c > "$work/size") |
  tail -c $((cells + 15)) > "$work/last"
sleep 1  # lets the two side readers finish writing
echo "ran in $(($(date +%s) - start)) s"

# Four displays (three steps and the final one): the tape, a caret line, an empty line each.
tape=$((cells + 1))
caret=$cells
expected=$((9 + 4 * (tape + 1 + caret + 1 + 1) + 9))
echo "trace: $(cat "$work/size") bytes, expected $expected"
[[ $(cat "$work/size") -eq $expected ]]
[[ $(cat "$work/first") == $'0 errors\naaaa' ]]
# The last display: the last letter is now b with the caret under it, then Success!.
[[ $(head -c 3 "$work/last") == "ab " ]]
[[ $(tail -c 12 "$work/last") == $'^\n\nSuccess!' ]]
end=$(tail -c 13 "$work/last")
[[ ${end:0:1} == " " ]]
echo "a tape of $cells cells was loaded and displayed correctly"
