#!/usr/bin/env bash
# Ends every Wine process of a prefix (default: the run's prefix).
source "$(dirname "$0")/common.sh"
prefix=${1:-$WINEPREFIX}
[ -d "$prefix" ] && WINEPREFIX=$prefix timeout 30 "$WINESERVER" -k 2>/dev/null
exit 0
