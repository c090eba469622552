#!/usr/bin/env bash
# Runs the fuzz targets of a fuzzing tree, each for a bounded number of inputs,
# starting from its seed corpus (tests/fuzz/corpus/NAME, only read) and the
# inputs earlier runs found (TREE/fuzz-corpus/NAME, written).
#   tests/fuzz/run.sh TREE RUNS [NAME...]     every target when no NAME is given
# A finding stops the run with the target's exit status; its input is left in
# TREE/fuzz-artifacts/NAME/ and its log in TREE/fuzz-logs/NAME.log.
set -euo pipefail
tree=$(cd "$1" && pwd)
runs=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for dir in "$here"/corpus/*/; do names+=("$(basename "$dir")"); done
fi

# libFuzzer's own options; more can come in through FUZZ_OPTIONS.
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

status=0
for name in "${names[@]}"; do
    exe="$tree/tests/fuzz/fuzz_$name"
    [ -x "$exe" ] || { echo "fuzz: no program $exe for corpus $name" >&2; exit 2; }
    work="$tree/fuzz-corpus/$name"
    artifacts="$tree/fuzz-artifacts/$name"
    log="$tree/fuzz-logs/$name.log"
    mkdir -p "$work" "$artifacts" "$(dirname "$log")"
    # A target's own options (such as -max_len) in fuzz_NAME.options beside it.
    options=""
    [ -f "$here/fuzz_$name.options" ] && options=$(cat "$here/fuzz_$name.options")
    start=$(date +%s)
    # shellcheck disable=SC2086
    if "$exe" -runs="$runs" -seed="${FUZZ_SEED:-1}" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$artifacts/" $options ${FUZZ_OPTIONS:-} "$work" "$here/corpus/$name" >"$log" 2>&1; then
        summary=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 |
            sed -E 's/^#([0-9]+)[[:space:]]+DONE[[:space:]]+/\1 inputs, /; s/ +(lim|exec\/s|rss|L|MS):.*//' || true)
        echo "fuzz_$name: ${summary:-done}, $(($(date +%s) - start)) s"
    else
        status=$?
        echo "fuzz_$name: FINDING (exit $status), see $log and $artifacts" >&2
        grep -E 'ERROR|fuzz check failed|runtime error|SUMMARY' "$log" | head -5 >&2 || true
        break
    fi
done
exit $status
