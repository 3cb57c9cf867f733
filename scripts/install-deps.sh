#!/bin/sh
# Installs the Debian packages the project needs. Idempotent: packages that are
# already installed are skipped, so a warm machine pays nothing. Non-interactive.
set -eu

PACKAGES="
cmake ninja-build g++ pkg-config git
libgtest-dev libgmock-dev libbenchmark-dev
libsqlite3-dev nlohmann-json3-dev libstb-dev
libsdl2-dev libepoxy-dev libimgui-dev
xvfb xauth mesa-utils libgl1-mesa-dri
fonts-dejavu-core fonts-wqy-microhei
clang-format
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    echo "install-deps: all packages present"
    exit 0
fi

echo "install-deps: installing:$missing"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q </dev/null
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing </dev/null
echo "install-deps: done"
