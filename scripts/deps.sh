#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Quvexal need.
# Only missing packages are installed, so a second run costs a few seconds. Runs as root, or as
# a user who may use sudo (asked for the password when there is a terminal to ask on); otherwise
# it says what an administrator has to run as root, and fails.
set -euo pipefail

packages=(
    # file: the Debian package generator (CPack) reads the binaries' types with it
    build-essential cmake ninja-build pkg-config git file
    qtbase5-dev qtdeclarative5-dev qtquickcontrols2-5-dev libqt5svg5-dev
    libqt5charts5-dev libqt5datavisualization5-dev libqt5serialport5-dev
    qml-module-qtquick2 qml-module-qtquick-window2 qml-module-qtquick-layouts
    qml-module-qtquick-controls qml-module-qtquick-controls2 qml-module-qtquick-dialogs
    qml-module-qtquick-shapes qml-module-qtgraphicaleffects qml-module-qt-labs-platform
    qml-module-qtquick-extras qml-module-qtcharts qml-module-qtdatavisualization
    qml-module-qtqml-models2 qml-module-qttest qml-module-qt-labs-settings
    libcurl4-openssl-dev libeigen3-dev libfftw3-dev libbenchmark-dev libxml2-utils
    fonts-oxygen xdg-utils
    xvfb xauth libgl1-mesa-dri x11-utils openssl xdotool
    clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

# Tells what an administrator has to run, and why this user cannot, then fails.
need_root() {
    echo "deps.sh: these Debian packages are missing and must be installed as root ($1)." >&2
    echo "Ask an administrator to run:" >&2
    echo "    apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
}

# sudo starts the command with a clean environment, so the front end is passed through env.
as_root=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        need_root "there is no sudo here"
    fi
    # Without a terminal sudo cannot ask for a password: it must work without one. With a
    # terminal, sudo asks; a user it refuses gets the same message as above.
    if ! sudo -n true >/dev/null 2>&1; then
        if [ ! -t 0 ]; then
            need_root "sudo needs a password here, and there is no terminal to ask for it"
        fi
        if ! sudo -v; then
            need_root "sudo refused this user"
        fi
    fi
    as_root=(sudo env DEBIAN_FRONTEND=noninteractive)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
