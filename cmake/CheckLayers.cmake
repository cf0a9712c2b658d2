# The layers of the source tree, from the bottom:
#   classlib <- foundation <- engine, controls <- the modules (tools,
#   privacy, cleaner), the network library netopt, the service and the
#   terminator <- app (the main program); the console driver (console/)
#   stands on the engine and includes no window, module or other program, nor
#   does the scan library (scanlib/, on the engine and the suite's foundation),
# with no way back up: a folder's files (its tests included) include no header
# of a layer above it, the service none of the windows' modules, and no product
# folder a header of standins/ (the stand-ins of outside programs include the
# product's interface headers, never the other way).
# Run as a script: cmake -DSOURCE_DIR=<root> -P CheckLayers.cmake
cmake_policy(SET CMP0057 NEW)
#
# Each rule: "<folder>:<folder it must not include>,...".
set(windows_modules "tools,privacy,cleaner")
set(upper "netopt,service,terminator,app,console")
set(rules
  "classlib:foundation,engine,controls,${windows_modules},${upper},suite,standins"
  "foundation:engine,controls,${windows_modules},${upper},suite,standins"
  "engine:controls,${windows_modules},${upper},standins,scanlib"
  "controls:engine,${windows_modules},${upper},suite,standins,scanlib"
  "tools:app,console,standins"
  "privacy:app,console,standins"
  "cleaner:app,console,standins"
  "service:app,console,cleaner,privacy,controls,standins"
  "netopt:app,console,standins"
  "terminator:app,console,standins"
  "app:console,standins"
  "console:controls,${windows_modules},netopt,service,terminator,app,standins"
  "testsupport:standins"
  # The 2016 suite's foundation stands on the class library and on what it
  # shares with foundation/.
  "suite/foundation:engine,controls,${windows_modules},${upper},standins,scanlib,suite/modules,schedscan"
  # The suite library's control kit stands on its foundation, on controls/
  # and on what they stand on.
  "suite/controls:engine,${windows_modules},${upper},standins,scanlib,suite/modules,schedscan"
  # The suite library's module pages stand on its frame and control kit.
  "suite/modules:engine,${windows_modules},${upper},standins,scanlib,schedscan"
  # The scheduled scanner stands on the suite's foundation, control kit and
  # what the module pages share with it; it reaches the engine only through
  # the scanner process.
  "schedscan:engine,${windows_modules},${upper},standins,scanlib"
  # The scan library Hivecomb.dll stands on the engine's library build and the
  # suite's foundation, and includes no window, module or program.
  "scanlib:controls,${windows_modules},${upper},standins")

set(breaches "")
foreach(rule IN LISTS rules)
  string(REPLACE ":" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 above)
  string(REPLACE "," "|" above "${above}")
  file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.rc")
  foreach(path IN LISTS files)
    file(STRINGS "${path}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](${above})/")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[^\"<]*[\"<]([^\">]*).*$" "\\1" header "${line}")
      file(RELATIVE_PATH shown "${SOURCE_DIR}" "${path}")
      string(STRIP "${line}" line)
      list(APPEND breaches "${shown}: ${line}")
    endforeach()
  endforeach()
endforeach()

if(breaches)
  list(SORT breaches)
  list(JOIN breaches "\n  " text)
  message(FATAL_ERROR "Includes from a layer above:\n  ${text}")
endif()
message(STATUS "Layers: no include reaches a layer above")
