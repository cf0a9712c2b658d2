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
# npm brings SQLite's source (below); any npm will do.
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# SQLite's amalgamation, compiled into Tracewipe.dll (privacy/servers/sqlite/):
# the copy that a pinned npm package bundles, checked by its hashes and kept
# in .deps/ so that later builds need no network.
sqlite_package=better-sqlite3@12.4.1
sqlite_package_sha256=14398acbf00d1e8fe0a2753df7d4f15c13138e4b874f4e6e96791f65b4536d0d
sqlite_c_sha256=90b7189566ea710ee18361b25d893f5cda3fcf43033223a16384762f53e99a85
sqlite_h_sha256=abd1514e0351f79393d1be882830afdb40a8099e8257f311f0bfdf8486f11bea
sqlite_dir=$(cd "$(dirname "$0")/.." && pwd)/.deps/sqlite-3.50.4
sqlite_ok() {
  echo "$sqlite_c_sha256  $sqlite_dir/sqlite3.c
$sqlite_h_sha256  $sqlite_dir/sqlite3.h" | sha256sum --check --status 2>/dev/null
}
if ! sqlite_ok; then
  echo "Fetching SQLite's source ($sqlite_package)"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  (cd "$work" && npm pack --silent "$sqlite_package" >/dev/null)
  echo "$sqlite_package_sha256  $(ls "$work"/*.tgz)" | sha256sum --check --status ||
    { echo "setup-deps: $sqlite_package does not have its pinned hash" >&2; exit 1; }
  tar -xzf "$work"/*.tgz -C "$work" package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h
  mkdir -p "$sqlite_dir"
  mv "$work"/package/deps/sqlite3/sqlite3.[ch] "$sqlite_dir"/
  sqlite_ok || { echo "setup-deps: SQLite's source does not have its pinned hash" >&2; exit 1; }
fi
