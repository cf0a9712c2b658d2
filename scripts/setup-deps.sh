#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian machine, when missing.
set -euo pipefail
packages=(cmake make g++-mingw-w64-x86-64-posix googletest wine64 xvfb xauth
          fonts-wine fonts-liberation fonts-liberation2 fonts-crosextra-carlito
          imagemagick x11-apps python3 nsis fp-utils)
# The duplicate finder's real-tree test and benchmark compare with fdupes.
packages+=(fdupes)
# The updater's tests sign packages and answer through an authenticating proxy.
packages+=(openssl osslsigncode tinyproxy)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
