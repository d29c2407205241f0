#!/usr/bin/env bash
# Measures the program's peak memory on large generated files against its bound: one and a half
# times what the machine needs of them (the tape line and the kept command text), plus 52 bytes for
# each command (its line number and its part of the table of states), plus 32 MiB, however large
# the files are. Needs about 1.5 GiB of disk for a million commands.
#
# Usage: bench/memory.sh [path/to/turing] [commands, 1000000 by default]
set -euo pipefail
turing=$(realpath "${1:-build/turing}")
commands=${2:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

make_workload() {  # name, then the command file on standard input, then the tape line
  mkdir -p "$work/$1"
  cat > "$work/$1/src.txt"
  printf '%s\n' "$2" > "$work/$1/input.txt"
}

# Every command its own state: the machine walks through all of them, one step each.
awk -v n="$commands" 'BEGIN { print "00, ,x,s0"; for (i = 0; i < n; i++) printf "s%d,x,x,s%d\n", i, i + 1 }' |
  make_workload distinct_states ""
# All commands of one state, most of them never reached behind an earlier one for the same letter.
awk -v n="$commands" 'BEGIN { for (i = 0; i < n; i++) printf "00,%c,%c,00\n", 97 + i % 26, 97 + i % 26 }' |
  make_workload one_state ""
# A 64 MiB tape, shown twice.
printf '00, ,#,end\n' |
  make_workload long_tape " $(head -c $((64 << 20)) /dev/zero | tr '\0' a)"
# 200 MiB of comments around a small machine, and 200 MiB of tape lines before the one that counts.
awk 'BEGIN {
  note = "// a note that the machine does not need, as long as a line of prose in a real file"
  for (i = 0; i < 2500000; i++) { print note; if (i % 500000 == 0) print "00, ,#,end" }
}' | make_workload mostly_comments ""
mkdir -p "$work/long_history"
echo '00, ,<,1' > "$work/long_history/src.txt"
awk 'BEGIN {
  line = "an earlier tape, which only the last line of the file replaces: a long history of them"
  for (i = 0; i < 2400000; i++) print line
  print " ab"
}' > "$work/long_history/input.txt"

# Lines longer than the piece the files are read in: a long first line in front of many short
# ones, one long comment, one long command, and long tape lines before the one that counts.
{
  printf '// '; head -c 100000 /dev/zero | tr '\0' x; echo
  awk 'BEGIN {
    for (i = 0; i < 2000000; i++) print "// a comment line after a long first one, of some length"
    print "00, ,#,end"
  }'
} | make_workload long_first_line ""
head -c $((200 << 20)) /dev/zero | tr '\0' x | { printf '00, ,#,end // '; cat; echo; } |
  make_workload long_comment ""
# A run that ends in a state whose name is 100 MiB: the name stays where the commands hold it.
head -c $((100 << 20)) /dev/zero | tr '\0' x | { printf '00, ,#,'; cat; echo; } |
  make_workload long_state_name ""
# A long command after a short one.
head -c $((100 << 20)) /dev/zero | tr '\0' x | { printf '00, ,#,end\n'; cat; printf ',a,b,c\n'; } |
  make_workload long_command ""
mkdir -p "$work/long_tape_lines"
echo '00, ,<,1' > "$work/long_tape_lines/src.txt"
for i in $(seq 10); do head -c $((20 << 20)) /dev/zero | tr '\0' a; echo; done > "$work/long_tape_lines/input.txt"
echo ' ab' >> "$work/long_tape_lines/input.txt"
# Every command goes to a state of its own that no command has: twice as many names as commands.
awk -v n="$commands" 'BEGIN { for (i = 0; i < n; i++) printf "00,%c,x,n%d\n", 97 + i % 26, i }' |
  make_workload distinct_next_states ""

# What the machine keeps of its files: the command lines up to their "//", those left empty dropped,
# each with a line feed; and the tape file's last line. Then the number of commands.
kept_bytes() {
  LC_ALL=C awk '{ sub(/\/\/.*/, ""); if (length($0) > 0) kept += length($0) + 1 }
    END { print kept + 0 }' "$1/src.txt"
  LC_ALL=C awk '{ last = length($0) } END { print last + 0 }' "$1/input.txt"
}
command_count() {
  LC_ALL=C awk '{ sub(/\/\/.*/, ""); if (length($0) > 0) n++ } END { print n + 0 }' "$1/src.txt"
}

printf '%-20s %10s %10s %10s %10s %10s %s\n' workload commands files_MiB kept_MiB peak_MiB bound_MiB ""
for dir in "$work"/*/; do
  files=$(($(stat -c %s "$dir/src.txt") + $(stat -c %s "$dir/input.txt")))
  kept=$(kept_bytes "$dir" | awk '{ sum += $1 } END { print sum }')
  count=$(command_count "$dir")
  peak=$( (cd "$dir" && /usr/bin/time -f %M "$turing" </dev/null 2>&1 >/dev/null) | tail -n 1)
  awk -v name="$(basename "$dir")" -v count="$count" -v files="$files" -v kept="$kept" -v kib="$peak" 'BEGIN {
    bound = (1.5 * kept + 52 * count) / 1048576 + 32
    printf "%-20s %10d %10.1f %10.1f %10.1f %10.1f %s\n", name, count, files / 1048576,
      kept / 1048576, kib / 1024, bound, kib / 1024 <= bound ? "within" : "OVER"
  }'
done
