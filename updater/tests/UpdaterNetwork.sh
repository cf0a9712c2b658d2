#!/usr/bin/env bash
# The update run against real servers on 127.0.0.1, in a prefix of its own:
# an HTTP and an HTTPS update server (update_server.py, with its hostile
# scenarios), a proxy that asks for Basic credentials (tinyproxy), and
# installer packages signed by a test publisher whose root the prefix trusts,
# by another publisher, damaged, and unsigned.
source "$(dirname "$0")/../../scripts/testlib.sh"
here=$(cd "$(dirname "$0")" && pwd)
own_prefix updater-network
"$VTR_ROOT/scripts/install-suite.sh" >/dev/null
source "$here/UpdateServers.sh"
start_update_servers
# Two processes: WinInet keeps the credentials it was given for a host for
# the rest of the process, and the proxy shares the servers' host.
check "the update run against the servers" \
  env VTR_GTEST=1 VTR_TIMEOUT=300 "$VTR_ROOT/scripts/wine-exec.sh" "$VTR_FILE_updater_net_tests" --gtest_filter=-*Proxy*
check "the update run through the proxy" \
  env VTR_GTEST=1 VTR_TIMEOUT=300 "$VTR_ROOT/scripts/wine-exec.sh" "$VTR_FILE_updater_net_tests" --gtest_filter=*Proxy*
[ "$vtr_failures" -eq 0 ] || { echo "tinyproxy said:"; cat "$work/tinyproxy.log"; }
finish
