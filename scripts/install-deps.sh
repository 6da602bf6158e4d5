#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, and only those that are missing.
# Idempotent and quiet; works as root or through sudo.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libglm-dev libbullet-dev libsqlite3-dev sqlite3
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libepoxy-dev libfontconfig-dev
  libgl1-mesa-dri xvfb xauth fonts-vlgothic fonts-dejavu-core
  zlib1g-dev dpkg-dev desktop-file-utils appstream clang-tidy
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
elif command -v sudo >/dev/null 2>&1; then
  sudo_cmd=(sudo)
else
  echo "install-deps: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq >/dev/null
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
