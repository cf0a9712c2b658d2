#!/usr/bin/env bash
# The scan benchmark of the scan library: the scan of bench/scan-speed.sh
# (20,000 planted extensions and classes, categories 7 and 12) through
# Hivecomb.dll (HivecombDriver.exe scan) beside the same scan through
# VeltrixScan.exe and the plain walk, with the ratios.
#   bench/hivecomb-scan.sh [rounds]       (default 3; settings as scan-speed.sh)
VTR_BENCH_LIBRARY=1 exec "$(dirname "$0")/scan-speed.sh" "$@"
