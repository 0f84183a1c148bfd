#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages the build needs, and only those that are missing, so that a
# warm machine passes this step in about a second. Usage: install-packages.sh GROUP...
set -euo pipefail

declare -A groups
# Compilers, the linker, build system, test and benchmark libraries.
groups[build]="g++ clang libclang-rt-dev lld cmake ninja-build make pkg-config python3 libgtest-dev libgmock-dev libbenchmark-dev"
# The real window, display and input, and the X shared memory the window is shown from.
groups[sdl]="libsdl2-dev libx11-dev libxext-dev libx11-xcb-dev libxcb-shm0-dev"
# Desktop tests under a virtual X server (with a small window manager for full screen), an
# independent image encoder/decoder for fixtures, and the desktop-entry validator.
groups[desktop]="xvfb xdotool imagemagick libx11-dev openbox desktop-file-utils"
# Benchmark peer for the pixel routines.
groups[bench]="libpixman-1-dev"
# Default art made at build time: SVG rasterizer, PNG reader for the asset tool, npm for the card
# deck's tarball, and the permissive bitmap fonts (with pcf2bdf to read their PCF files).
groups[assets]="librsvg2-bin fonts-dejavu-core libpng-dev npm xfonts-terminus fonts-spleen console-setup-linux xfonts-efont-unicode xfonts-base pcf2bdf"

wanted=()
for g in "$@"; do
    [[ -n "${groups[$g]+x}" ]] || { echo "install-packages: unknown group '$g'" >&2; exit 2; }
    for p in ${groups[$g]}; do wanted+=("$p"); done
done

missing=()
for p in "${wanted[@]}"; do
    # Some machines carry npm inside a newer nodejs package that conflicts with Debian's npm.
    if [[ $p == npm ]] && command -v npm > /dev/null; then continue; fi
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
$sudo apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
