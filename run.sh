#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts the program with the
# emulated device attached. Arguments are passed on to the program: key
# database files named there open at start (./run.sh keys.dbf).
set -euo pipefail
# Files named relative to where run.sh was called from stay those files.
args=()
for arg in "$@"; do
    if [[ "$arg" != -* && "$arg" != /* && -e "$arg" ]]; then arg="$PWD/$arg"; fi
    args+=("$arg")
done
cd "$(dirname "$0")"
source scripts/deps.sh
vestorin_install_missing

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESTORIN_BUILD_TESTS=OFF >/dev/null
cmake --build build -j"$(vestorin_jobs)" --target vestorin vestorin-cli
exec ./build/src/app/vestorin --emulate-device "${args[@]}"
