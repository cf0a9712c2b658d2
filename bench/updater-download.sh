#!/usr/bin/env bash
# The updater's download speed: a 50 MB package fetched from a local HTTP
# server (python3 -m http.server on 127.0.0.1) by the updater's download
# routine under Wine, beside curl fetching the same file, a few rounds.
#   bench/updater-download.sh [rounds]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/testlib.sh"
rounds=${1:-3}
own_prefix bench-updater-download
served=$(mktemp -d "$VTR_WINE_DIR/bench-download.XXXXXX")
head -c 52428800 /dev/urandom >"$served/package.exe"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
(cd "$served" && timeout 900 python3 -m http.server "$port" --bind 127.0.0.1 >/dev/null 2>&1) &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$served"; "$VTR_ROOT/scripts/stop-wine.sh" "$WINEPREFIX"; rm -rf "$WINEPREFIX"' EXIT
eventually 20 bash -c "exec 3<>/dev/tcp/127.0.0.1/$port"
probe=$(lay "$VTR_BUILD/tests/probes/FreshlineProbe.exe")
url="http://127.0.0.1:$port/package.exe"
for ((round = 1; round <= rounds; round++)); do
  updater_ms=$(run_probe 600 "$probe" download "$url" 'C:\package.exe' 52428800 | tail -1)
  cmp -s "$served/package.exe" "$WINEPREFIX/drive_c/package.exe" || echo "round $round: the download differs"
  rm -f "$WINEPREFIX/drive_c/package.exe"
  begin=$(date +%s%N)
  curl -s -o "$served/curl.out" "$url"
  curl_ms=$(( ($(date +%s%N) - begin) / 1000000 ))
  rm -f "$served/curl.out"
  echo "round $round: updater ${updater_ms} ms, curl ${curl_ms} ms, ratio $(awk -v a="$updater_ms" -v b="$curl_ms" 'BEGIN { printf "%.1f", a / (b ? b : 1) }')"
done
