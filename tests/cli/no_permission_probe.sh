#!/bin/sh
# A port whose device file the user may not open: the probe says which file
# and which group the user lacks. As root the tool runs as nobody.
set -eu
cli=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
chmod 755 "$dir"
cp "$cli" "$dir/vestorin-cli"
: > "$dir/ttyS9"
chmod 000 "$dir/ttyS9"
printf '[PORTS]\nCOM1=%s/ttyS9\n' "$dir" > "$dir/vestorin.cfg"
chmod 644 "$dir/vestorin.cfg"
cd "$dir"
if [ "$(id -u)" -eq 0 ]; then
    run() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
else
    run() { "$@"; }
fi
status=0
run ./vestorin-cli device probe --port 1 > out.txt 2> err.txt || status=$?
expected="vestorin-cli: нет доступа к $dir/ttyS9: нужно членство в группе dialout"
if [ "$status" -ne 4 ] || [ "$(cat out.txt)" != "COM1: прибор не отвечает" ] || [ "$(cat err.txt)" != "$expected" ]; then
    echo "exit $status"; cat out.txt err.txt
    exit 1
fi
echo "COM1 refused with the reason"
