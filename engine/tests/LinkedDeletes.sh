#!/usr/bin/env bash
# Deletions that meet links: in a prefix of its own, folders and files are
# replaced by links (Unix symbolic links, which Wine shows as reparse points
# or follows) to a folder outside the tree; the engine's deletions must
# delete what is really in the tree and nothing through a link; once with the
# functions of Windows Vista and once in the ways of Windows XP x64
# (VTR_XP_PATHS, foundation/xp).
source "$(dirname "$0")/../../scripts/testlib.sh"
own_prefix engine-linked-deletes
probe_exe=$(lay "$VTR_FILE_DeleteProbe")
drive_c=$WINEPREFIX/drive_c
probe() { run_probe 60 "$probe_exe" "$@"; }
exists() { [ -e "$1" ]; }
missing() { [ ! -e "$1" ] && [ ! -L "$1" ]; }
none_named() { ! compgen -G "$1" >/dev/null; }

# linked_deletes <way>: the tree with its links made afresh, and every check.
linked_deletes() {
  local way=$1
  rm -rf "$drive_c/outside" "$drive_c/tree" "$drive_c/tests/Backup"
  outside=$drive_c/outside
  tree=$drive_c/tree
  mkdir -p "$outside/deep" "$tree/real"
  echo keep >"$outside/kept.txt"
  echo keep >"$outside/deep/kept.txt"
  echo gone >"$tree/a.tmp"
  echo gone >"$tree/real/b.tmp"
  ln -s "$outside" "$tree/folderlink"
  ln -s "$outside/kept.txt" "$tree/filelink.tmp"

  out=$(probe folder 'C:\tree' 1)
  check "$way: the folder delete answers 1" grep -q '^RESULT=1$' <<<"$out"
  check "$way: a file in the tree is deleted" missing "$tree/a.tmp"
  check "$way: a real subfolder is deleted with its files" missing "$tree/real"
  check "$way: nothing is deleted through a folder link" exists "$outside/deep/kept.txt"
  check "$way: nothing is deleted through a file link" exists "$outside/kept.txt"

  out=$(probe file 'C:\tree\folderlink\kept.txt')
  check "$way: a file reached through a folder link is refused" grep -q '^RESULT=0$' <<<"$out"
  check "$way: the file behind the folder link is kept" exists "$outside/kept.txt"
  out=$(probe file 'C:\tree\filelink.tmp')
  check "$way: a file link is refused" grep -q '^RESULT=0$' <<<"$out"
  check "$way: the file behind the file link is kept" exists "$outside/kept.txt"
  check "$way: nothing was backed up for the refused files" none_named "$drive_c/tests/Backup/*kept.txt*"

  echo direct >"$tree/direct.tmp"
  out=$(probe file 'C:\tree\direct.tmp')
  check "$way: a plain file is removed" grep -q '^RESULT=1$' <<<"$out"
  check "$way: it is gone" missing "$tree/direct.tmp"
  check "$way: its copy is in the backup folder" exists "$drive_c/tests/Backup/"*"[direct.tmp].dat"
}

linked_deletes "Vista"
export VTR_XP_PATHS=1
linked_deletes "XP x64"
unset VTR_XP_PATHS
finish
