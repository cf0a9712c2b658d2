#!/usr/bin/env bash
# The startup entry store's tests plant in the machine's Run keys and the
# Startup folders: they run in a prefix of their own.
source "$(dirname "$0")/../../../scripts/testlib.sh"
own_prefix tools-startuplist
own_prefix_gtest "$VTR_FILE_startuplist_tests"
finish
