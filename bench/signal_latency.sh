#!/usr/bin/env bash
# Measures how soon SIGTERM ends the program in each phase of a large run: N commands (20 million
# by default, 450 MB) are loaded, validated, indexed and looked over for mistakes before the first
# step; and likewise two commands with three names of 100 MB. The signal is sent at several moments
# across that time; each line gives the moment and how long the program took to end after it.
# Needs python3.
# Usage: bench/signal_latency.sh [path/to/turing] [commands]
set -euo pipefail
turing=$(realpath "${1:-build/turing}")
commands=${2:-20000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/many" "$work/huge_names"
awk -v n="$commands" 'BEGIN { for (i = 0; i < n; i++) printf "s%d,x,x,s%d\n", i, i + 1 }' \
  > "$work/many/src.txt"
python3 -c '
import sys
name = lambda letter: letter * (100 << 20)
sys.stdout.write(name("a") + ",x,x," + name("b") + "\n" + name("b") + ",x,x," + name("c") + "\n")
' > "$work/huge_names/src.txt"
echo > "$work/many/input.txt"
echo > "$work/huge_names/input.txt"

for workload in many huge_names; do
echo "== $workload"
python3 - "$turing" "$work/$workload" <<'PY'
import subprocess, signal, sys, time
turing, work = sys.argv[1], sys.argv[2]

def run(after=None):
    started = time.monotonic()
    program = subprocess.Popen([turing], cwd=work, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if after is None:
        program.wait()
        return time.monotonic() - started, None
    try:
        program.wait(timeout=after)
        return None, None  # it ended before the signal
    except subprocess.TimeoutExpired:
        sent = time.monotonic()
        program.send_signal(signal.SIGTERM)
        program.wait()
        return sent - started, time.monotonic() - sent

whole, _ = run()
print(f"the whole run: {whole:.2f} s")
worst = 0.0
for share in (0.02, 0.1, 0.25, 0.4, 0.55, 0.7, 0.85, 0.95):
    at, took = run(whole * share)
    if at is not None:
        worst = max(worst, took)
        print(f"SIGTERM at {at:6.2f} s: ended {took * 1000:6.1f} ms later")
print(f"the longest: {worst * 1000:.1f} ms")
PY
done
