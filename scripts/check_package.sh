#!/usr/bin/env bash
# Builds the Debian package and installs it into a fresh minimal Debian 12
# (debootstrap, as root), as on a machine that has never seen the program:
# apt must find every dependency the package declares, and both programs must
# work there. Needs the network and about 1 GB; not part of ./test.sh.
#   sudo scripts/check_package.sh [WORK_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "run as root: debootstrap and chroot need it" >&2; exit 2; }
source scripts/deps.sh
vestorin_install_missing debootstrap

work=${1:-$(mktemp -d)}
root="$work/bookworm"
tree="$work/build"
cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESTORIN_BUILD_TESTS=OFF -DVESTORIN_BUILD_BENCH=OFF \
    $(vestorin_launcher) >/dev/null
cmake --build "$tree" -j"$(vestorin_jobs)"
(cd "$tree" && cpack -G DEB >/dev/null)
package=$(ls "$tree"/vestorin_*_amd64.deb)

[ -x "$root/usr/bin/apt-get" ] || debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian
mkdir -p "$root/tmp/check"
cp "$package" tests/fuzz/corpus/dbf/keys4.dbf "$root/tmp/check/"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
trap 'umount "$root/proc"' EXIT

chroot "$root" /bin/sh -euc "
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq /tmp/check/$(basename "$package") >/dev/null
    cd /tmp/check
    printf 'Мира\t5\t0\t2\t0100000000000001\t\t1\n' > keys.txt
    vestorin-cli paste keys4.dbf keys.txt out.dbf
    vestorin-cli list out.dbf | grep -q '0100000000000001'
    # Qt's printing and fonts, as the device dialog prints.
    QT_QPA_PLATFORM=offscreen vestorin-cli print-list --db out.dbf --pdf out.pdf --all
    test -s out.pdf
    # The program starts and keeps running until it is stopped.
    status=0
    QT_QPA_PLATFORM=offscreen timeout 5 vestorin || status=\$?
    [ \$status -eq 124 ]
"
echo "installed and working in a fresh Debian 12: $package"
