#!/usr/bin/env bash
# Gradescope runs this once, as root, when it builds the autograder's image: installs turing-grade
# from the package in the autograder's zip (made with cpack in a build of turing), with what it
# needs from the system's packages.
# Usage (by Gradescope): /autograder/source/setup.sh; SOURCE=DIR tries it elsewhere.
set -euo pipefail
source=${SOURCE:-/autograder/source}
packages=("$source"/turing_*.deb)
if [[ ! -f ${packages[0]} ]]; then
  echo "setup.sh: no turing_*.deb beside it in $source: build one with cpack and zip it in" >&2
  exit 1
fi
apt-get update
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${packages[0]}"
