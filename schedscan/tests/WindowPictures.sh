#!/usr/bin/env bash
# Pictures of the scheduled scanner's window at 96 and 120 DPI, each run in an
# Xvfb and a prefix of its own (scripts/capture.sh) with a registry and a RAM
# job against the stand-in scanner's script (SchedScanDemo.exe), and of the
# registry report that run wrote, opened in a headless Chromium on the host:
# build/screenshots/schedscan-window-{96,120}.png, schedscan-rc_log.png. The
# report's planted "<script>" in a value name stands there as text.
source "$(dirname "$0")/../../scripts/testlib.sh"
build=$VTR_BUILD
pictures=$build/screenshots
mkdir -p "$pictures"
companions="$VTR_FILE_KelSchScanner:$VTR_FILE_ScannerStandIn:$VTR_FILE_KelTQResourceDll:$VTR_FILE_Memvane"
companions="$companions:setting>$VTR_ROOT/suite/setting/English_Strings.ini"
for template in "$VTR_ROOT"/schedscan/template/*.htm; do companions="$companions:template>$template"; done
report=$pictures/schedscan-rc_log.htm
rm -f "$report"
for dpi in 96 120; do
  check "window picture at $dpi DPI" env VTR_DPI=$dpi VTR_SETTLE_MS=5000 VTR_COMPANIONS="$companions" \
    "$VTR_ROOT/scripts/capture.sh" "$pictures/schedscan-window-$dpi.png" "Kel Veltrix Scheduled Scan" \
    "$VTR_FILE_SchedScanDemo" 12000 "\\\\?\\unix$report"
done
check "the report reached the host" test -s "$report"
check "the planted script is escaped" grep -q 'Vtr&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;' "$report"
check "no markup of the entries' texts" bash -c "! grep -q '<script>' '$report'"
command -v chromium >/dev/null || apt-get install -y chromium >/dev/null 2>&1
check "the report's picture" chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=1100,500 \
  --screenshot="$pictures/schedscan-rc_log.png" "file://$report"
finish
