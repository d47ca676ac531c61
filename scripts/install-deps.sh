#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and its tools need, when any is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev libsdl2-dev libsqlite3-dev libssl-dev libicu-dev libcurl4-openssl-dev
  nlohmann-json3-dev libstb-dev libglm-dev libfribidi-dev libharfbuzz-dev libfreetype-dev
  fonts-noto-core libegl-dev libgl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri xvfb xauth
  libboost1.81-dev libjwt-dev libpq-dev postgresql-15 libspdlog-dev libtomlplusplus-dev python3-prometheus-client
  help2man lintian curl
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
