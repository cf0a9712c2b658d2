# The layers of the source tree: foundation <- engine, controls, tools, with no
# way back up: a folder's files (its tests included) include no header of a layer
# above it. Run as a script: cmake -DSOURCE_DIR=<root> -P CheckLayers.cmake
#
# Each rule: "<folder>:<folder it must not include>,...".
set(rules
  "foundation:engine,controls,tools,suite"
  "engine:controls,tools"
  # The 2016 suite's foundation stands on the class library and on what it
  # shares with foundation/.
  "suite/foundation:engine,controls,tools,app,cleaner,privacy,service,netopt,terminator")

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
      file(RELATIVE_PATH shown "${SOURCE_DIR}" "${path}")
      string(STRIP "${line}" line)
      list(APPEND breaches "${shown}: ${line}")
    endforeach()
  endforeach()
endforeach()

if(breaches)
  list(JOIN breaches "\n  " text)
  message(FATAL_ERROR "Includes from a layer above:\n  ${text}")
endif()
message(STATUS "Layers: no include reaches a layer above")
