#!/usr/bin/env bash
# Explorer and the logged-on user, seen from outside in a prefix of their own:
# the owner of explorer.exe when Windows refuses the console user's token (a
# wtsapi32.dll that refuses it lies beside a copy of the probe), ending and
# restarting Explorer, and a later guarded instance waking the first one's
# window. Windows need a display, so the test runs under its own Xvfb.
[ -n "${DISPLAY:-}" ] || exec xvfb-run -a bash "$0" "$@"
source "$(dirname "$0")/../../scripts/testlib.sh"
own_prefix foundation-session
"$WINESERVER" -p
drive_c=$WINEPREFIX/drive_c
probe=$(lay "$VTR_FILE_ProcessProbe")
# A copy of the probe under a name of its own that loads the wtsapi32.dll
# beside it; the programs it launches load Wine's own.
fallback='C:\fallback\FallbackProbe.exe'
mkdir -p "$drive_c/fallback"
cp "$VTR_FILE_ProcessProbe" "$drive_c/fallback/FallbackProbe.exe"
lay "$VTR_FILE_NoConsoleUserWts" fallback >/dev/null
reg_run add 'HKCU\Software\Wine\AppDefaults\FallbackProbe.exe\DllOverrides' /v wtsapi32 /d native /f >/dev/null
user_sid=S-1-5-21-0-0-0-1000   # Wine's one user

# field <name> <program> <args...>: one answer of a probe run ("<none>" when missing).
field() {
  local name=$1; shift
  local out; out=$(vtr_wine 120 "$@" | tr -d '\r')
  grep -q "^$name=" <<<"$out" && sed -n "s/^$name=//p" <<<"$out" | tail -1 || echo "<none>"
}
explorers() { field EXPLORERS "$probe" openbyname explorer.exe; }
count_explorers() { wc -w <<<"$(explorers)"; }
equal() { [ "$1" = "$2" ] || { printf 'expected [%s], got [%s]\n' "$1" "$2"; false; }; }
explorer_count_is() { equal "$1" "$(count_explorers)"; }
explorers_are() { equal "$1" "$(explorers)"; }
some_explorer() { [ "$(count_explorers)" -ge 1 ]; }
report_user() { sed -n 's/^USER=//p' "$drive_c/$1" | tr -d '\r'; }

# Nobody has made a window yet: no Explorer runs.
check "no Explorer at first" explorer_count_is 0
check "the console session's user is the logged-on user, Explorer or not" \
  equal "$user_sid" "$(field SID "$probe" sid)"
check "the console user's token refused and no Explorer: no user" equal "" "$(field SID "$fallback" sid)"
check "... and nothing is launched" \
  equal 0 "$(field LAUNCHED "$fallback" launch nosuch.exe "$probe" 'probe report C:\none.txt 0')"
check "... so no report was written" test ! -e "$drive_c/none.txt"

(vtr_wine 280 explorer.exe /desktop >/dev/null 2>&1 &)
check "Explorer started" eventually 20 explorer_count_is 1
check "the console user's token refused: the owner of explorer.exe" equal "$user_sid" "$(field SID "$fallback" sid)"
check "... launches with explorer.exe's token when the named process is missing" \
  equal 1 "$(field LAUNCHED "$fallback" launch nosuch.exe "$probe" 'probe report C:\launched.txt 0')"
check "... as explorer.exe's user" equal "$user_sid" "$(report_user launched.txt)"

(vtr_wine 280 explorer.exe /desktop=second,320x200 >/dev/null 2>&1 &)
check "a second Explorer started" eventually 20 explorer_count_is 2
before=$(explorers)
check "KillExplorer finds one" equal 1 "$(field KILLED "$probe" killexplorer)"
check "... and ends only the first of the process list" eventually 10 explorers_are "${before#* }"
check "KillExplorer ends the second" equal 1 "$(field KILLED "$probe" killexplorer)"
check "... and then none is left" eventually 10 explorer_count_is 0
check "KillExplorer without Explorer finds none" equal 0 "$(field KILLED "$probe" killexplorer)"
vtr_wine 60 "$probe" restoreexplorer >/dev/null
check "RestoreExplorer starts Explorer again" eventually 20 some_explorer

# The single-instance guard: the first instance shows its main window with an
# owned window in front; a second copy finds the name taken and sends the
# first one's window the restore message, which wakes it.
first_out=$WINEPREFIX/first.txt
(vtr_wine 120 "$probe" guard VeltrixGuardTest window >"$first_out" 2>&1; echo "EXIT=$?" >>"$first_out") &
check "the first instance is up" eventually 30 grep -q '^READY=1' "$first_out"
check "... its main window is not in front" grep -q '^MAIN_IN_FRONT=0' "$first_out"
vtr_wine 60 "$probe" guard VeltrixGuardTest window >"$WINEPREFIX/second.txt" 2>&1
second_code=$?
check "a second copy is not first" grep -q '^INSTANCE=SECOND' "$WINEPREFIX/second.txt"
check "... and ends with exit code 2" equal 2 "$second_code"
check "... after telling the first one" grep -q '^SENT=1' "$WINEPREFIX/second.txt"
check "the first instance woke: its main window is in front" eventually 20 grep -q '^WOKEN=1' "$first_out"
check "... and it ended" eventually 20 grep -q '^EXIT=0' "$first_out"

finish
