#!/usr/bin/env bash
# Measures how fast the program's trace leaves through a pipe, against cat copying the finished
# trace into the same kind of pipe, on three generated machines. Prints ratios (the machines this
# runs on are shared and noisy, so absolute times mean little), steps per second and peak memory.
# The program's notes on standard error (the idle commands are never used, the counter goes on),
# the same in every run, go to /dev/null, so that the table is what shows.
#
# Usage: bench/run.sh [path/to/turing] [runs, 25 by default]   (build with: cmake -S . -B build && cmake --build build)
set -euo pipefail
turing=$(realpath "${1:-build/turing}")
runs=${2:-25}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A 17-bit binary counter: counts up from zero until the carry runs into the blank in front.
counter_commands() {
  cat <<'TXT'
00, ,<,inc
inc,1,0,carry
carry,0,<,inc
inc,0,1,back
inc, ,#,done
back,0,>,back
back,1,>,back
back, ,<,inc
TXT
}

make_workload() {  # name, then the command file on standard input, then the tape line
  mkdir -p "$work/$1"
  cat > "$work/$1/src.txt"
  printf '%s\n' "$2" > "$work/$1/input.txt"
}

counter_tape=" $(printf '0%.0s' $(seq 17))"
counter_commands | make_workload counter "$counter_tape"
{ for i in $(seq 20000); do echo "idle$i,a,b,idle$i"; done; counter_commands; } |
  make_workload counter_behind_idle_commands "$counter_tape"
printf '00, ,<,left\nleft,a,<,left\nleft, ,#,end\n' |
  make_workload sweep_over_10000_cells " $(printf 'a%.0s' $(seq 10000))"

# Wall time of one command, in microseconds.
took() {
  local start end
  start=$(date +%s%N)
  "$@"
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}

run_turing() { (cd "$1" && "$turing" </dev/null 2>/dev/null | cat >/dev/null); }
run_cat() { cat "$1/trace" | cat >/dev/null; }

# Each round runs every measurement once, so that the machine's slow drifts touch them all alike;
# the best of all rounds counts.
names=()
declare -A best
for dir in "$work"/*/; do
  names+=("$(basename "$dir")")
  (cd "$dir" && "$turing" </dev/null >trace 2>/dev/null)
done
for _ in $(seq "$runs"); do
  for name in "${names[@]}"; do
    for what in turing cat; do
      t=$(took "run_$what" "$work/$name")
      key=$name/$what
      if [[ -z ${best[$key]:-} || $t -lt ${best[$key]} ]]; then best[$key]=$t; fi
    done
  done
done

printf '%-30s %8s %8s %8s %10s %12s %10s\n' workload steps turing_s cat_s ratio steps/s peak_MiB
for name in "${names[@]}"; do
  dir=$work/$name
  steps=$(($(grep -c '\^$' "$dir/trace") - 1))
  peak=$( (cd "$dir" && /usr/bin/time -f %M "$turing" </dev/null 2>&1 >/dev/null) | tail -n 1)
  awk -v name="$name" -v steps="$steps" -v t="${best[$name/turing]}" -v c="${best[$name/cat]}" -v kib="$peak" \
    'BEGIN { printf "%-30s %8d %8.4f %8.4f %10.2f %12.0f %10.1f\n", name, steps, t / 1e6, c / 1e6, t / c, steps * 1e6 / t, kib / 1024 }'
done
awk -v idle="${best[counter_behind_idle_commands/turing]}" -v bare="${best[counter/turing]}" \
  'BEGIN { printf "the counter behind 20,000 idle commands takes %.2f times as long as the bare counter\n", idle / bare }'
