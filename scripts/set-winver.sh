#!/usr/bin/env bash
# set-winver.sh <program.exe> <winxp64|vista|win7|win8|default>
# Sets the Windows version that one program sees in the run's prefix (Wine's
# per-application version); it acts at the program's next start.
# Wine 8's "win7" reports a server (product type 3); a new prefix's own
# version, "default", is the Windows 7 workstation.
set -euo pipefail
source "$(dirname "$0")/common.sh"
exe=$1 version=$2
key="HKCU\\Software\\Wine\\AppDefaults\\$exe"
if [ "$version" = default ]; then
  vtr_wine 60 reg delete "$key" /v Version /f >/dev/null 2>&1 || true
else
  vtr_wine 60 reg add "$key" /v Version /t REG_SZ /d "$version" /f >/dev/null
fi
