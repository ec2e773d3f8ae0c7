#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (tmux for the
# terminal tests; Xvfb, xdotool and xwd for the window tests), when missing.
# As root it runs apt-get; otherwise it names what to install and stops.
set -euo pipefail
packages=(build-essential cmake libgtest-dev libgmock-dev libbenchmark-dev nasm
          zlib1g-dev libpng-dev nlohmann-json3-dev libsqlite3-dev tmux python3
          bcc elks-libc libsdl2-dev libx11-dev xvfb xdotool x11-apps clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
else
  echo "missing Debian packages: ${missing[*]}" >&2
  echo "install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
