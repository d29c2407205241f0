#!/usr/bin/env bash
# Runs every fuzz target for SECONDS each, seeded from the examples, the imported machines of the
# tests and a few tricky lines.
# Usage: fuzz/run.sh SECONDS [BUILD_DIR]
# The build must be made with clang and -DTURING_FUZZ=ON -DTURING_SANITIZE=ON.
set -euo pipefail
seconds=${1:?usage: fuzz/run.sh SECONDS [BUILD_DIR]}
build=$(realpath "${2:-build-fuzz}")
root=$(realpath "$(dirname "$0")/..")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/fields_fuzz" "$work/machine_fuzz" "$work/cases_fuzz" "$work/import_fuzz"
n=0
for example in "$root"/examples/*/; do
  while IFS= read -r line; do
    n=$((n + 1))
    printf '%s' "$line" > "$work/fields_fuzz/line$n"
  done < "$example/src.txt"
  { printf '\x80'; cat "$example/src.txt" "$example/input.txt"; } > "$work/machine_fuzz/$(basename "$example")"
  cp "$example/cases.txt" "$work/cases_fuzz/$(basename "$example")"
done
cp "$root"/fuzz/regressions/* "$work/machine_fuzz/"
# The first byte chooses the format: 0 five-field lines, 1 two-line rules, 2 the busy-beaver text,
# 3 YAML, 4 JFF (XML).
for machine in "$root"/tests/imports/*.txt "$root"/tests/imports/*.yaml "$root"/tests/imports/*.jff; do
  case $machine in
    *.five.txt) format='\x00' ;; *.two.txt) format='\x01' ;; *.yaml) format='\x03' ;;
    *.jff) format='\x04' ;; *) format='\x02' ;;
  esac
  { printf "$format"; cat "$machine"; } > "$work/import_fuzz/$(basename "$machine")"
done
for line in '00,,,,,01' '00,a,b,,x' ',,,,,,,' '00, a, b, 01' '00,a,b,01 // c'; do
  n=$((n + 1))
  printf '%s' "$line" > "$work/fields_fuzz/line$n"
done

for target in fields_fuzz machine_fuzz cases_fuzz import_fuzz; do
  if [[ ! -x $build/fuzz/$target ]]; then
    echo "no fuzz target $build/fuzz/$target: configure the build with -DTURING_FUZZ=ON" >&2
    exit 1
  fi
done
for target in fields_fuzz machine_fuzz cases_fuzz import_fuzz; do
  echo "== $target, $seconds s"
  status=0
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$work/" "$work/$target" >"$work/$target.log" 2>&1 || status=$?
  grep -E '^(stat::number_of_executed_units|#[0-9]+ +DONE|==[0-9]+==ERROR|SUMMARY)' "$work/$target.log" || true
  found=$(find "$work" -maxdepth 1 -name 'crash-*' -o -maxdepth 1 -name 'timeout-*' -o -maxdepth 1 -name 'leak-*' -o -maxdepth 1 -name 'oom-*')
  if [[ -n $found ]]; then
    echo "$target found a failing input:"
    for input in $found; do head -c 320 "$input" | od -c; done
    exit 1
  fi
  if ((status != 0)); then
    echo "$target failed with status $status:"
    tail -n 40 "$work/$target.log"
    exit 1
  fi
done
