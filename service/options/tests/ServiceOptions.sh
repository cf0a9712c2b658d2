#!/usr/bin/env bash
# The options requests' tests change what the whole prefix shares (the
# machine's Run keys, the hive list, OrlidenBackup, the pending moves, the
# system folder's restore client): they run in a prefix of their own, where
# the installer stand-in lays our SrClient.dll into the system folder.
source "$(dirname "$0")/../../../scripts/testlib.sh"
own_prefix service-options
own_prefix_gtest "$VTR_FILE_serviceoptions_tests" "$VTR_FILE_Netbriskx64"
finish
