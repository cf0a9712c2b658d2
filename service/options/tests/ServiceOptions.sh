#!/usr/bin/env bash
# The options requests' tests change what the whole prefix shares (the
# machine's Run keys, the hive list, OrlidenBackup, the pending moves, the
# system folder's restore client): they run in a prefix of their own, where
# the installer stand-in lays our SrClient.dll into the system folder.
source "$(dirname "$0")/../../../scripts/testlib.sh"
own_prefix service-options
own_prefix_gtest "$VTR_FILE_serviceoptions_tests" "$VTR_FILE_Netbriskx64"
# Once more with a console user who is no administrator (a wtsapi32.dll of
# ours beside the program hands out a token without the Administrators group),
# for the tests that ask for one.
reg_run add 'HKCU\Software\Wine\AppDefaults\serviceoptions_tests.exe\DllOverrides' /v wtsapi32 \
  /d native /f >/dev/null
VTR_STANDARD_CONSOLE_USER=1 VTR_GTEST_ARGS=--gtest_filter='StandardConsoleUser*' \
  own_prefix_gtest "$VTR_FILE_serviceoptions_tests" "$VTR_FILE_Netbriskx64" "$VTR_FILE_StandardUserWts"
finish
