#!/usr/bin/env bash
# Installs what is missing, builds the test trees and runs every test headless.
#   ./test.sh             AddressSanitizer + UndefinedBehaviorSanitizer, then ThreadSanitizer,
#                         then an optimised tree (Release, no sanitizer)
#   ./test.sh --asan      only the first
#   ./test.sh --tsan      only the second
#   ./test.sh --release   only the third, for what only optimised code shows (the optimiser's
#                         warnings, code that behaves otherwise once optimised)
#   ./test.sh --fuzz      the fuzz targets (clang, libFuzzer) in a tree of their own, each for
#                         FUZZ_RUNS inputs (default 20000); see tests/fuzz/README.md
#   ./test.sh --faults [RUNS] [SEED]   the device fault campaign, long (1000 runs unless told)
#                                      in the AddressSanitizer tree
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh

modes=(asan tsan release)
faults=""
case "${1:-}" in
    --asan) modes=(asan) ;;
    --tsan) modes=(tsan) ;;
    --release) modes=(release) ;;
    --fuzz) modes=(fuzz) ;;
    --faults) modes=(asan); faults="${2:-1000}" ;;
    "") ;;
    *) echo "usage: $0 [--asan|--tsan|--release|--fuzz|--faults [RUNS] [SEED]]" >&2; exit 2 ;;
esac

if [ "${modes[0]}" = fuzz ]; then
    vestorin_install_missing "${VESTORIN_FUZZ_PACKAGES[@]}"
    tree=build-fuzz
    cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DVESTORIN_FUZZ=ON -DVESTORIN_SANITIZE=address,undefined $(vestorin_launcher) >/dev/null
    cmake --build "$tree" -j"$(vestorin_jobs)"
    exec tests/fuzz/run.sh "$tree" "${FUZZ_RUNS:-20000}"
fi
vestorin_install_missing

scripts/check_format.sh

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Qt is not built with TSan: its own threads (painting, file dialogs) synchronise
# out of the sanitizer's sight, so what Qt's code hands to malloc or memcpy is not
# watched; everything our code touches still is.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ignore_noninstrumented_modules=1 suppressions=$PWD/tests/tsan.supp"

for mode in "${modes[@]}"; do
    type=Debug
    case "$mode" in
        asan) sanitize="address,undefined" ;;
        tsan) sanitize="thread" ;;
        release) sanitize=""; type=Release ;;
    esac
    tree="build-test-$mode"
    cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DVESTORIN_SANITIZE="$sanitize" $(vestorin_launcher) >/dev/null
    if [ -n "$faults" ]; then
        cmake --build "$tree" -j"$(vestorin_jobs)" --target device_fault_campaign
        exec "$tree/tests/device/device_fault_campaign" --runs "$faults" ${3:+--seed "$3"}
    fi
    cmake --build "$tree" -j"$(vestorin_jobs)"
    (cd "$tree" && ctest --output-on-failure -j"$(vestorin_jobs)")
done
