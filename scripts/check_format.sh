#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what .clang-format makes of it,
# and prints the command that formats those files.
set -euo pipefail
cd "$(dirname "$0")/.."
unformatted=()
while IFS= read -r -d '' file; do
    clang-format --style=file "$file" | cmp -s - "$file" || unformatted+=("$file")
done < <(git ls-files -z -- '*.cpp' '*.h')
if [ ${#unformatted[@]} -gt 0 ]; then
    echo "These files are not formatted as .clang-format says:" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    echo "Fix with: clang-format -i ${unformatted[*]}" >&2
    exit 1
fi
