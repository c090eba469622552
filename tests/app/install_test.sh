#!/usr/bin/env bash
# `cmake --install` of a built tree into a scratch prefix puts the programs,
# the desktop entry and the icon in their freedesktop places, and the
# installed desktop entry passes desktop-file-validate.
#   install_test.sh BUILD_TREE
set -euo pipefail
tree=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$tree" --prefix "$prefix" >/dev/null
status=0
for file in bin/vestorin bin/vestorin-cli share/applications/vestorin.desktop \
    share/icons/hicolor/scalable/apps/vestorin.svg; do
    [ -e "$prefix/$file" ] || { echo "not installed: $file"; status=1; }
done
for program in bin/vestorin bin/vestorin-cli; do
    [ -x "$prefix/$program" ] || { echo "not executable: $program"; status=1; }
done
entry=$prefix/share/applications/vestorin.desktop
grep -qx 'Icon=vestorin' "$entry" || { echo "the desktop entry does not name the installed icon"; status=1; }
grep -q '^Exec=vestorin --data-folder' "$entry" || { echo "the desktop entry does not start in the data folder"; status=1; }
if ! command -v desktop-file-validate >/dev/null; then
    echo "desktop-file-validate missing (package desktop-file-utils)"
    exit 77
fi
desktop-file-validate "$entry" || status=1
exit $status
