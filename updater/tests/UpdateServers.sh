# The updater's tests' servers, sourced after scripts/testlib.sh in a prefix
# with the suite installed: an HTTP and an HTTPS update server
# (update_server.py, with its hostile scenarios), a proxy that asks for Basic
# credentials (tinyproxy), and installer packages signed by a test publisher
# whose root the prefix trusts, by another publisher, damaged, and unsigned.
# start_update_servers exports VTR_UPDATE_HTTP, VTR_UPDATE_HTTPS,
# VTR_UPDATE_PROXY, VTR_UPDATE_PUBLISHER, VTR_UPDATE_REQUESTS, VTR_UPDATE_DOWN
# (no one listens there) and VTR_UPDATE_IMPOSTOR (an unsigned program); the servers
# end with the test, and probe is the laid FreshlineProbe.
servers_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
start_update_servers() {
  work=$(mktemp -d "$VTR_WINE_DIR/update-servers.XXXXXX")
  pids=()
  cleanup() { kill "${pids[@]}" 2>/dev/null; rm -rf "$work"; }
  trap 'cleanup; "$VTR_ROOT/scripts/stop-wine.sh" "$WINEPREFIX"; rm -rf "$WINEPREFIX"' EXIT

  # The test's publishers, chained to a root of its own, and the server's certificate.
  cd "$work"
  ssl() { openssl "$@" 2>/dev/null; }
  ssl req -x509 -newkey rsa:2048 -nodes -keyout root.key -out root.pem -days 2 -subj "/CN=Veltrix Test Root" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign"
  ssl x509 -in root.pem -outform DER -out root.cer
  issue() {  # issue <name> <subject> <extension lines>
    ssl req -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.csr" -subj "$2"
    printf '%b' "$3" >"$1.ext"
    ssl x509 -req -in "$1.csr" -CA root.pem -CAkey root.key -CAcreateserial -out "$1.pem" -days 2 -extfile "$1.ext"
  }
  signing='basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n'
  issue publisher "/CN=Kel Veltrix Test Publisher" "$signing"
  issue other "/CN=Someone Else" "$signing"
  issue server "/CN=127.0.0.1" 'basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\nsubjectAltName=IP:127.0.0.1,DNS:localhost\n'
  publisher=$(openssl x509 -in publisher.pem -noout -fingerprint -sha1 | cut -d= -f2 | tr -d :)

  mkdir packages
  sign() { osslsigncode sign -certs "$1.pem" -key "$1.key" -n "Veltrix Setup" -in "$VTR_FILE_VeltrixSetup" -out "$2" >/dev/null; }
  sign publisher packages/VeltrixSetup.exe
  sign other packages/otherpublisher.exe
  cp "$VTR_FILE_VeltrixSetup" packages/unsigned.exe
  # Signed by the publisher, but for a processor no Windows here runs: the
  # system cannot start it.
  cp "$VTR_FILE_VeltrixSetup" badformat.in
  pe=$(od -An -t u4 -j 60 -N 4 badformat.in | tr -d ' ')
  printf '\xc4\x01' | dd of=badformat.in bs=1 seek=$((pe + 4)) conv=notrunc 2>/dev/null
  osslsigncode sign -certs publisher.pem -key publisher.key -n "Veltrix Setup" -in badformat.in \
    -out packages/badformat.exe >/dev/null
  # Signed by the publisher, with 512 bytes hidden after the signature inside
  # the certificate table, which no signature covers.
  python3 - packages/VeltrixSetup.exe packages/padded.exe <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
pe = struct.unpack_from("<I", data, 0x3C)[0]
optional = pe + 24
entry = optional + (112 if struct.unpack_from("<H", data, optional)[0] == 0x20B else 96) + 4 * 8
offset, size = struct.unpack_from("<II", data, entry)
assert offset + size == len(data)
hidden = b"HIDDEN!!" * 64
struct.pack_into("<II", data, entry, offset, size + len(hidden))
length = struct.unpack_from("<I", data, offset)[0]
struct.pack_into("<I", data, offset, length + len(hidden))
open(sys.argv[2], "wb").write(bytes(data) + hidden)
PY
  cp packages/VeltrixSetup.exe packages/damaged.exe
  printf '\x90' | dd of=packages/damaged.exe bs=1 seek=4096 conv=notrunc 2>/dev/null

  probe=$(lay "$VTR_FILE_FreshlineProbe")
  cd "$work"
  check "the prefix trusts the test root" vtr_wine 60 "$probe" trust-root "$(lay root.cer)"
  check "the signed package verifies with the test publisher" \
    test "$(run_probe 60 "$probe" signer "$(lay packages/VeltrixSetup.exe)")" = "$publisher"
  check "the padded package still verifies as this Windows checks it, and is refused for its hidden data" \
    test "$(run_probe 60 "$probe" check "$(lay packages/padded.exe)" "$publisher")" = UnsignedData

  requests=$WINEPREFIX/drive_c/update-requests.txt
  export VTR_INSTALLED_VERSION
  VTR_INSTALLED_VERSION=$(reg_data 'HKLM\SOFTWARE\Veltrix' ProductVersionNo)
  python3 "$servers_here/update_server.py" "$work/http.port" "$requests" "$work/packages" & pids+=($!)
  VTR_PLAIN_PORT_FILE=$work/http.port \
    python3 "$servers_here/update_server.py" "$work/https.port" "$requests" "$work/packages" --tls server.pem server.key & pids+=($!)
  proxy_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  printf 'Port %s\nListen 127.0.0.1\nTimeout 60\nMaxClients 20\nAllow 127.0.0.1\nBasicAuth proxyuser proxypass1\nLogLevel Info\n' \
    "$proxy_port" >tinyproxy.conf
  timeout 600 tinyproxy -d -c "$work/tinyproxy.conf" >"$work/tinyproxy.log" 2>&1 & pids+=($!)
  check "the servers and the proxy listen" eventually 20 test -s "$work/http.port" -a -s "$work/https.port"
  eventually 20 bash -c "exec 3<>/dev/tcp/127.0.0.1/$proxy_port" >/dev/null 2>&1

  export VTR_UPDATE_HTTP="http://127.0.0.1:$(cat "$work/http.port")"
  export VTR_UPDATE_HTTPS="https://localhost:$(cat "$work/https.port")"
  export VTR_UPDATE_PROXY="127.0.0.1:$proxy_port"
  export VTR_UPDATE_PUBLISHER=$publisher
  export VTR_UPDATE_REQUESTS='C:\update-requests.txt'
  export VTR_UPDATE_DOWN="http://127.0.0.1:$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
  export VTR_UPDATE_IMPOSTOR=$probe
  cd "$VTR_ROOT"
}
