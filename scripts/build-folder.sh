# Sourced by build.sh. vtr_forget_foreign_build <build folder> <source folder>:
# a build folder configured for another place (the checkout or the folder was
# copied or moved) has a cache that names the old folders, and its generated
# rules would re-run CMake without end; its cache goes, so that it is
# configured afresh, once. The built files stay.
vtr_forget_foreign_build() {
  local build=$1 root=$2 made_for made_in
  [ -f "$build/CMakeCache.txt" ] || return 0
  made_for=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
  made_in=$(sed -n 's/^CMAKE_CACHEFILE_DIR:INTERNAL=//p' "$build/CMakeCache.txt")
  if [ "$(realpath -m "$made_for")" != "$(realpath -m "$root")" ] ||
     [ "$(realpath -m "$made_in")" != "$(realpath -m "$build")" ]; then
    echo "build.sh: $build was configured in $made_in for $made_for; configuring it afresh" >&2
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
  fi
}
