#!/usr/bin/env bash
# What a long state name costs turing-grade's picture and trace: a machine of two states, one of
# them named by 200,000 bytes, drawn to 20,000 steps and traced for 2,000. A name is held once, in
# the commands, and measured once: neither the time nor the memory grows with it per step.
# Usage: bench/long_names.sh [BUILD_DIR, build by default]
set -euo pipefail
build=$(realpath "${1:-build}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work" <<'PY'
import sys
name = "s" * 200_000
with open(sys.argv[1] + "/src.txt", "w") as src:
    src.write(f"00, ,<,{name}\n{name},a,>,00\n")
with open(sys.argv[1] + "/input.txt", "w") as tape:
    tape.write("a\n")
PY
cd "$work"
/usr/bin/time -f "picture: %e s, peak %M KiB" "$build/turing-grade" --steps 20000 --picture p.svg .
/usr/bin/time -f "trace: %e s, peak %M KiB" "$build/turing-grade" --steps 2000 --trace 0 . >/dev/null
