#!/usr/bin/env bash
# Measures loading and indexing on names crafted to fall into one slot of an unkeyed hash table,
# next to ordinary names. The crafted names collide in the low 16 bits of FNV-1a, which is all that
# a table of 64K slots looks at: without a key, every name would probe past all the names before
# it, and loading would take time quadratic in the number of names. Needs python3.
#
# Usage: bench/colliding_names.sh [path/to/turing] [commands, 40000 by default]
set -euo pipefail
turing=$(realpath "${1:-build/turing}")
commands=${2:-40000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

make_workload() {  # name; the command file comes on standard input
  mkdir -p "$work/$1"
  cat > "$work/$1/src.txt"
  printf 'ab\n' > "$work/$1/input.txt"
}

# Each command names one state, as its state and its next state; none of them is ever reached.
# A name is a prefix, then two bytes chosen so that the low 16 bits of its FNV-1a hash are 0x1234:
# the last byte can fix the low 8 bits whenever the state before it has the right high 8 bits.
python3 - "$commands" <<'PY' | make_workload crafted
import sys
n = int(sys.argv[1])
prime = 0x1b3                        # FNV-1a's prime, modulo 2^16
inverse = pow(prime, -1, 1 << 16)
wanted = (0x1234 * inverse) & 0xFFFF  # the state, xor the last byte, before the last multiply
allowed = [b for b in range(1, 256) if b not in b",/\n\r"]
def step(h, byte):
    return ((h ^ byte) * prime) & 0xFFFF
out = sys.stdout.buffer
i = made = 0
while made < n:
    prefix = b"s%d" % i
    i += 1
    h = 0x2325                       # FNV-1a's offset basis, modulo 2^16
    for byte in prefix:
        h = step(h, byte)
    for second in allowed:
        before_last = step(h, second)
        last = before_last ^ wanted
        if last < 256 and last in allowed:
            name = prefix + bytes([second, last])
            out.write(name + b",a,b," + name + b"\n")
            made += 1
            break
out.write(b"00, ,#,done\n")
PY
awk -v n="$commands" 'BEGIN { for (i = 0; i < n; i++) printf "state%d,a,b,state%d\n", i, i; print "00, ,#,done" }' |
  make_workload ordinary

printf '%-10s %10s %10s\n' names commands seconds
for name in ordinary crafted; do
  start=$(date +%s%N)
  (cd "$work/$name" && "$turing" </dev/null >/dev/null)
  end=$(date +%s%N)
  awk -v name="$name" -v n="$commands" -v ns=$((end - start)) \
    'BEGIN { printf "%-10s %10d %10.3f\n", name, n, ns / 1e9 }'
done
