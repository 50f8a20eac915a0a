#!/bin/sh
# Installs what the build, the programs and the tests need (Debian 12, as root).
set -e
packages="cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev libxcb-xtest0-dev xvfb xauth fonts-dejavu-core fonts-paratype"
if [ "${VORN_FUZZ:-0}" = 1 ]; then
    packages="$packages clang libclang-rt-14-dev"
fi
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
fi
