#!/usr/bin/env bash
# The one list of Debian packages the project needs to build, test, benchmark and fuzz.
# Installs only what is missing; safe to run again.
set -euo pipefail

packages=(
    cmake ninja-build ccache pkg-config g++
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    clang-14 libclang-rt-14-dev lld-14
    libosmesa6-dev libsdl2-dev
    libx11-dev xvfb
    libeigen3-dev
    libjpeg62-turbo-dev
    glslang-dev libspirv-cross-c-shared-dev libmojoshader-dev
    libcurl4-openssl-dev libssl-dev libminizip-dev zlib1g-dev curl
    libfreetype-dev fonts-nanum fonts-dejavu-core
    liblitehtml-dev
    libpng-dev
    libopenal-dev libsndfile1-dev
    liblua5.1-0-dev
    libtinyxml-dev
    librecast-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "deps.sh: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
