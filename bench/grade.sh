#!/usr/bin/env bash
# Measures turing-grade where its speed matters:
#  - the five-state busy beaver champion (94,353,740 steps) against a minimal simulator in C over a
#    dense table of states x 256 letters, built here: the ratio of their times, with the leaps over
#    sweeps and without them (--no-leaps);
#  - 40 machines x 50 cases of 20,000-letter tapes on one thread and on two: the ratio of their
#    times (two processors needed);
#  - the champion's peak memory;
#  - a binary counter on a 1,000,000-letter tape, which comes back to the same state and head
#    often, to the default bound of 100 million steps, and with and without leaps to a bound of
#    1,000 million steps where a case expects it (so that no second run looks for the reasons of a
#    failure);
#  - the peak memory of 40 machines on a 10 MB case behind one slow run, on two threads, against
#    what the runs themselves hold;
#  - a class of 200 machines of 14 cases whose slowest case is each machine's last, on one thread
#    and on four: the ratio of their times (four processors needed); and the same class where that
#    last case fails (it runs to the bound where it should halt), on four threads with --feedback
#    and without: the ratio of their times.
# Prints the best of several rounds of each, and the ratios; ends with status 1 where a bound that it
# prints is not met. A benchmark, not a test: ctest does not run it.
#
# Usage: bench/grade.sh [path/to/turing-grade] [rounds, 5 by default]
set -euo pipefail
here=$(dirname "$(realpath "$0")")
grade=$(realpath "${1:-build/turing-grade}")
rounds=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cc -O2 -o "$work/minimal_simulator" "$here/minimal_simulator.c"
mkdir "$work/champion"
cp "$here/busy_beaver_champion.txt" "$work/champion/src.txt"
printf '%13000s\n' '' >"$work/champion/input.txt"

# 40 copies of a machine that flips every bit and goes back to the start: four sweeps of the tape.
mkdir "$work/many"
for m in $(seq 40); do
  mkdir "$work/many/m$m"
  cat >"$work/many/m$m/src.txt" <<'TXT'
00, ,<,flip
flip,0,1,step
flip,1,0,step
step,0,<,flip
step,1,<,flip
flip, ,>,back
back,0,>,back
back,1,>,back
back, ,#,done
TXT
done
for c in $(seq 50); do
  printf '" %s" => halt\n' "$(head -c 20000 /dev/zero | tr '\0' "$((c % 2))")"
done >"$work/many/cases.txt"

mkdir "$work/counter" "$work/behind"
cat >"$work/counter/src.txt" <<'TXT'
00, ,<,inc
inc,1,0,l
l,0,<,inc
inc,0,1,r
inc, ,1,r
r,0,>,r
r,1,>,r
r, ,<,inc
TXT
printf '%40s%s\n' '' "$(head -c 1000000 /dev/zero | tr '\0' 0)" >"$work/counter/input.txt"
printf '"%40s%s" => limit\n' '' "$(head -c 1000000 /dev/zero | tr '\0' 0)" >"$work/counter/cases.txt"
# The counter runs long on any case; the others halt at once, each result the whole 10 MB tape.
cp "$work/counter/src.txt" "$work/behind/slow.txt"
echo "00, ,#,end" >"$work/behind/fast.txt"
{
  printf '" %s" => halt\n' "$(head -c 10000000 /dev/zero | tr '\0' 1)"
} >"$work/behind/cases.txt"
behind=(slow.txt)
for _ in $(seq 40); do behind+=(fast.txt); done
# A class: each machine gets stuck at once on 13 cases and counts to the bound on the last, right
# of its mark x, with no proof to end it.
mkdir "$work/class"
class=()
for m in $(seq 200); do
  mkdir "$work/class/s$m"
  cat >"$work/class/s$m/src.txt" <<'TXT'
00, ,<,ret
inc,0,1,ret
inc, ,1,ret
inc,1,0,c
c,0,>,inc
ret,1,<,ret
ret,0,<,ret
ret,x,>,inc
TXT
  class+=("s$m")
done
{
  for _ in $(seq 13); do echo '"y" => stuck'; done
  echo '"x" => limit'
} >"$work/class/cases.txt"
sed 's/=> limit/=> halt/' "$work/class/cases.txt" >"$work/class/failing.txt"

# Wall time of one command, in microseconds.
took() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}

declare -A best
keep() { if [[ -z ${best[$1]:-} || $2 -lt ${best[$1]} ]]; then best[$1]=$2; fi; }
many=()
for m in $(seq 40); do many+=("m$m"); done
for _ in $(seq "$rounds"); do
  keep champion "$(took "$grade" --steps 100000000 "$work/champion")"
  keep champion_plain "$(took "$grade" --no-leaps --steps 100000000 "$work/champion")"
  keep minimal "$(took "$work/minimal_simulator" "$work/champion")"
  cd "$work/many"
  keep one_thread "$(took "$grade" -j 1 --cases cases.txt "${many[@]}")"
  keep two_threads "$(took "$grade" -j 2 --cases cases.txt "${many[@]}")"
  cd - >/dev/null
  keep counter "$(took "$grade" "$work/counter")"
  cd "$work/class"
  keep class_one "$(took "$grade" -j 1 --steps 1000000 --cases cases.txt "${class[@]}")"
  keep class_four "$(took "$grade" -j 4 --steps 1000000 --cases cases.txt "${class[@]}")"
  keep failing "$(took "$grade" -j 4 --steps 1000000 --cases failing.txt "${class[@]}" || true)"
  rm -rf "$work/feedback"
  keep feedback "$(took "$grade" -j 4 --steps 1000000 --cases failing.txt --feedback "$work/feedback" \
    "${class[@]}" || true)"
  cd - >/dev/null
  keep counter_far "$(took "$grade" --steps 1000000000 --cases "$work/counter/cases.txt" "$work/counter")"
  keep counter_far_plain "$(took "$grade" --no-leaps --steps 1000000000 --cases "$work/counter/cases.txt" \
    "$work/counter")"
done
behind_peak=$( (cd "$work/behind" && /usr/bin/time -f %M "$grade" -j 2 --steps 30000000 \
  --cases cases.txt "${behind[@]}" 2>&1 >/dev/null || true) | tail -n 1)
"$work/minimal_simulator" "$work/champion"
"$grade" --format tsv --steps 100000000 "$work/champion" | cut -f 3-5
peak=$(/usr/bin/time -f %M "$grade" --steps 100000000 "$work/champion" 2>&1 >/dev/null | tail -n 1)

# Each bound that a line gives is checked: the script ends with status 1 where one is not met (the
# ratio of threads only where there are two processors to run them).
awk -v g="${best[champion]}" -v m="${best[minimal]}" -v one="${best[one_thread]}" \
  -v plain="${best[champion_plain]}" -v far="${best[counter_far]}" \
  -v far_plain="${best[counter_far_plain]}" \
  -v two="${best[two_threads]}" -v kib="$peak" -v counter="${best[counter]}" \
  -v behind="$behind_peak" -v processors="$(nproc)" -v class_one="${best[class_one]}" \
  -v class_four="${best[class_four]}" -v failing="${best[failing]}" \
  -v feedback="${best[feedback]}" 'BEGIN {
  printf "champion: turing-grade %.3f s, minimal simulator %.3f s: %.2f times as long (at most 0.2)\n", g / 1e6, m / 1e6, g / m
  if (g / m > 0.2) missed = missed "bound not met: the champion takes more than 0.2 times as long as the minimal simulator\n"
  printf "champion without leaps: turing-grade %.3f s: %.2f times as long as the minimal simulator (at most 1.0)\n", plain / 1e6, plain / m
  if (plain / m > 1.0) missed = missed "bound not met: the champion without leaps takes longer than the minimal simulator\n"
  printf "champion: peak memory %.1f MiB\n", kib / 1024
  printf "40 machines x 50 cases: -j 1 %.3f s, -j 2 %.3f s: %.2f times as fast (at least 1.6)\n", one / 1e6, two / 1e6, one / two
  if (processors >= 2 && one / two < 1.6) missed = missed "bound not met: two threads are less than 1.6 times as fast as one\n"
  if (processors < 2) print "(one processor: the ratio of threads is not checked)"
  printf "counter on a 1,000,000-letter tape, 100 million steps: %.3f s\n", counter / 1e6
  printf "counter on a 1,000,000-letter tape, 1,000 million steps: %.3f s (at most 1), without leaps %.3f s\n", far / 1e6, far_plain / 1e6
  if (far / 1e6 > 1) missed = missed "bound not met: the counter takes more than a second to 1,000 million steps\n"
  # The case and its copy as a tape, and for each thread a run and its result: 6 times it; and the
  # 32 MiB of results that may wait.
  # The 32 MiB of results that wait, and ten tapes of 10 MB: the case, each thread's tape, its
  # copy in the result and the result being written, with room for the allocator's arenas, which
  # make the peak vary by some 20 MiB from run to run.
  printf "40 machines behind a slow run, 10 MB case, -j 2: peak %.1f MiB (at most %d)\n", behind / 1024, 10 * 10 + 32
  if (behind / 1024 > 10 * 10 + 32) missed = missed "bound not met: the results behind a slow run take more than 132 MiB\n"
  printf "a class of 200 x 14 cases, each slowest last: -j 1 %.3f s, -j 4 %.3f s: %.2f times as fast (at least 3)\n", class_one / 1e6, class_four / 1e6, class_one / class_four
  if (processors >= 4 && class_one / class_four < 3) missed = missed "bound not met: four threads are less than 3 times as fast as one on the class\n"
  printf "the class, each last case failing, -j 4: %.3f s, with --feedback %.3f s: %.2f times as long (at most 1.5)\n", failing / 1e6, feedback / 1e6, feedback / failing
  if (feedback / failing > 1.5) missed = missed "bound not met: --feedback takes more than 1.5 times as long as grading without it\n"
  if (missed != "") {
    fflush()
    printf "%s", missed > "/dev/stderr"
    exit 1
  }
}'
