#!/usr/bin/env bash
# Takes the screenshots of docs/ from the real program in a real X server
# (Xvfb): the main window as it starts, and with its "База" menu open; a
# database window on a generated database of 3000 keys, opened from the
# command line, with a few address lines selected; the device dialog in
# write mode and a page of the address list it prints; and the pictures of
# the manual (docs/manual): a database window, the save question, the device
# dialog writing and reading the emulated ORB-31.
#   scripts/screenshots.sh [path/to/vestorin]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
vestorin_install_missing xvfb xauth imagemagick xdotool poppler-utils

program=${1:-}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESTORIN_BUILD_TESTS=OFF -DVESTORIN_BUILD_BENCH=OFF >/dev/null
cmake --build build -j"$(vestorin_jobs)" --target device_dialog_shot sample_database manual_shots $([ -z "$program" ] && echo vestorin)
[ -z "$program" ] && program=./build/src/app/vestorin
dialog_shot=$(realpath ./build/tools/device_dialog_shot/device_dialog_shot)
sample_database=$(realpath ./build/tools/sample_database/sample_database)
manual_shots=$(realpath ./build/tools/manual_shots/manual_shots)
program=$(realpath "$program")
docs=$PWD/docs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime" "$work/start"
mkdir "$work/Базы"
"$sample_database" "$work/Базы/город.dbf" 3000

cat > "$work/shoot.sh" <<INNER
#!/usr/bin/env bash
set -euo pipefail
cd "$work/start"
XDG_RUNTIME_DIR="$work/runtime" "$program" &
pid=\$!
sleep 3
import -window root "$docs/main_window.png"
xdotool mousemove 24 8 click 1
sleep 1
import -window root "$docs/main_window_menu.png"
kill \$pid
wait \$pid 2>/dev/null || true

# The database window at its place in the MDI area; address line n is 21
# pixels below line n - 1. Click line 8, Shift+click line 10, Ctrl+click line 14.
XDG_RUNTIME_DIR="$work/runtime" "$program" "$work/Базы/город.dbf" &
pid=\$!
sleep 5
line() { echo \$((261 + (\$1 - 1) * 21)); }
xdotool mousemove 150 \$(line 8) click 1
sleep 0.3
xdotool keydown shift mousemove 150 \$(line 10) click 1 keyup shift
sleep 0.3
xdotool keydown ctrl mousemove 150 \$(line 14) click 1 keyup ctrl
xdotool mousemove 900 600
sleep 1
import -window root "$docs/database_window.png"
kill \$pid
wait \$pid 2>/dev/null || true
INNER
chmod +x "$work/shoot.sh"
xvfb-run -a -s "-screen 0 1280x800x24" "$work/shoot.sh"
(cd "$work/start" && XDG_RUNTIME_DIR="$work/runtime" xvfb-run -a -s "-screen 0 1280x900x24" \
    "$dialog_shot" "$docs/device_dialog.png" "$work/list.pdf")
pdftoppm -png -r 60 -singlefile "$work/list.pdf" "$docs/address_list_page"
cp "$docs/address_list_page.png" "$docs/manual/address_list_page.png"
(cd "$work/start" && XDG_RUNTIME_DIR="$work/runtime" xvfb-run -a -s "-screen 0 1280x900x24" \
    "$manual_shots" "$docs/manual")
echo "docs/main_window.png docs/main_window_menu.png docs/database_window.png docs/device_dialog.png docs/address_list_page.png docs/manual/*.png"
