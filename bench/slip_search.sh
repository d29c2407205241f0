#!/usr/bin/env bash
# Measures loading and the notes before the run on machines of 20,000 commands whose states are
# never reached, each going to a state without commands: the notes look, for the first few of
# those, for a state with commands a slip or two away among all 20,000. Counts instructions with
# callgrind (repeatable, unlike times on a shared machine), for each program given: say a build of
# turing before a change and one after.
#  - "done_N": every next state is of the length of most states, none a slip from one;
#  - "wrok_N": every next state is a slip from its own state ("work_N").
#
# Usage: bench/slip_search.sh [path/to/turing ...]   (build/turing by default; needs valgrind)
set -euo pipefail
programs=("${@:-build/turing}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

machine() {  # name, state prefix, next state prefix
  mkdir "$work/$1"
  {
    echo "00, ,#,halt"
    for i in $(seq 20000); do echo "$2$i,a,b,$3$i"; done
  } >"$work/$1/src.txt"
  echo " " >"$work/$1/input.txt"
}
machine done_N q done_
machine wrok_N work wrok

printf '%-10s %16s  %s\n' machine instructions program
for name in done_N wrok_N; do
  for program in "${programs[@]}"; do
    path=$(realpath "$program")
    count=$(cd "$work/$name" && valgrind --tool=callgrind --callgrind-out-file=/dev/null "$path" \
      </dev/null 2>&1 >/dev/null | sed -n 's/.*Collected : //p')
    printf '%-10s %16s  %s\n' "$name" "$count" "$program"
  done
done
