# The layers of the source tree, from the bottom:
#   classlib <- foundation <- engine, controls <- the modules (tools,
#   privacy, cleaner), the network library netopt, the service and the
#   terminator <- app (the main program); the console driver (console/)
#   stands on the engine and includes no window, module or other program, nor
#   does the scan library (scanlib/, on the engine and the suite's foundation),
# with no way back up: a folder's files (its tests included) include no header
# of a layer above it, the service none of the windows' modules, and no product
# folder a header of standins/ (the stand-ins of outside programs include the
# product's interface headers, never the other way). The 2016 suite stands
# the same way: suite/foundation <- suite/controls <- suite/frame (the
# library's frame) <- suite/modules (its pages) <- schedscan (the scheduled
# scanner), scanlib beside them on the engine and the suite's foundation.
#
# The link graph is held to the same rules: no target of a folder links,
# itself or through the static libraries it links, a target of a folder it
# must not include.
# Run as a script: cmake -DSOURCE_DIR=<root> [-DLINKS=<link graph>] -P CheckLayers.cmake
# The link graph (cmake/LinkGraph.cmake writes it at configure time): one line
# per target, "<target> <folder> <kind> <linked target>...".
cmake_policy(SET CMP0057 NEW)
#
# Each rule: "<folder>:<folder it must not include>,...[!<allowed sub-folder>,...]".
set(windows_modules "tools,privacy,cleaner")
set(upper "netopt,service,terminator,app,console,tray,updater")
set(suite_above_foundation "suite/controls,suite/frame,suite/modules,schedscan")
set(rules
  "classlib:foundation,engine,controls,${windows_modules},${upper},suite,standins"
  "foundation:engine,controls,${windows_modules},${upper},suite,standins"
  "engine:controls,${windows_modules},${upper},standins,scanlib"
  "controls:engine,${windows_modules},${upper},suite,standins,scanlib"
  "tools:app,console,tray,updater,standins"
  "privacy:app,console,tray,updater,standins"
  "cleaner:app,console,tray,updater,standins"
  "service:app,console,tray,updater,cleaner,privacy,controls,standins"
  "netopt:app,console,tray,updater,standins"
  "terminator:app,console,tray,updater,standins"
  "app:console,tray,updater,standins"
  "console:controls,${windows_modules},netopt,service,terminator,app,tray,updater,standins"
  "testsupport:standins"
  # The tray program shares the main program's dialogs library (app/dialogs)
  # and nothing else of it.
  "tray:app,console,service,terminator,updater,standins,suite,schedscan,scanlib!app/dialogs"
  # The updater stands on the class library, foundation and controls alone.
  "updater:engine,${windows_modules},netopt,service,terminator,app,console,tray,standins,suite,schedscan,scanlib"
  # The stand-ins of outside programs take the product's interfaces (the
  # libraries' exports among them), never
  # its programs, windows or pages.
  "standins:cleaner,privacy,service,terminator,app,console,tray,updater,suite/frame,suite/modules,schedscan"
  # The 2016 suite's foundation stands on the class library and on what it
  # shares with foundation/.
  "suite/foundation:engine,controls,${windows_modules},${upper},standins,scanlib,${suite_above_foundation}"
  # The suite library's control kit stands on its foundation, on controls/
  # and on what they stand on.
  "suite/controls:engine,${windows_modules},${upper},standins,scanlib,suite/frame,suite/modules,schedscan"
  # The suite library's frame stands on its control kit.
  "suite/frame:engine,${windows_modules},${upper},standins,scanlib,suite/modules,schedscan"
  # The suite library's module pages stand on its frame and control kit.
  "suite/modules:engine,${windows_modules},${upper},standins,scanlib,schedscan"
  # The scheduled scanner stands on the suite's foundation, control kit and
  # what the module pages share with it (not the library's frame); it reaches
  # the engine only through the scanner process.
  "schedscan:engine,${windows_modules},${upper},standins,scanlib,suite/frame"
  # The scan library Hivecomb.dll stands on the engine's library build and the
  # suite's foundation, and includes no window, module or program.
  "scanlib:controls,${windows_modules},${upper},standins,${suite_above_foundation}")

# A path under one of the folders of a "|"-joined list (the folder itself too).
function(under_one_of path folders result)
  set(${result} FALSE PARENT_SCOPE)
  string(REPLACE "|" ";" folders "${folders}")
  foreach(folder IN LISTS folders)
    if(path STREQUAL folder OR path MATCHES "^${folder}/")
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# Splits each rule into its folder, the folders above it and its allowed ones.
set(rule_folders "")
foreach(rule IN LISTS rules)
  string(REPLACE ":" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 rest)
  string(REPLACE "!" ";" rest "${rest}")
  list(GET rest 0 above)
  set(allowed "")
  list(LENGTH rest count)
  if(count GREATER 1)
    list(GET rest 1 allowed)
  endif()
  string(REPLACE "," "|" rule_above_${folder} "${above}")
  string(REPLACE "," "|" rule_allowed_${folder} "${allowed}")
  list(APPEND rule_folders ${folder})
endforeach()

set(breaches "")
foreach(folder IN LISTS rule_folders)
  set(above "${rule_above_${folder}}")
  file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.rc")
  foreach(path IN LISTS files)
    file(STRINGS "${path}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](${above})/")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[^\"<]*[\"<]([^\">]*).*$" "\\1" header "${line}")
      under_one_of("${header}" "${rule_allowed_${folder}}" allowed)
      if(allowed)
        continue()
      endif()
      file(RELATIVE_PATH shown "${SOURCE_DIR}" "${path}")
      string(STRIP "${line}" line)
      list(APPEND breaches "${shown}: ${line}")
    endforeach()
  endforeach()
endforeach()

# The link graph: each target's folder, kind and the targets it links. What a
# target reaches is what it links and, through each static library, what that
# library links in turn (a shared library or program is linked as it is).
set(link_breaches "")
if(DEFINED LINKS)
  file(STRINGS "${LINKS}" graph)
  set(targets "")
  foreach(line IN LISTS graph)
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(POP_FRONT fields target folder kind)
    list(APPEND targets ${target})
    set(folder_of_${target} ${folder})
    set(kind_of_${target} ${kind})
    set(links_of_${target} ${fields})
  endforeach()
  foreach(target IN LISTS targets)
    set(folder "${folder_of_${target}}")
    # The rules of the target's folder and of the folders it lies in.
    set(applying "")
    foreach(rule_folder IN LISTS rule_folders)
      under_one_of("${folder}" "${rule_folder}" inside)
      if(inside)
        list(APPEND applying ${rule_folder})
      endif()
    endforeach()
    if(NOT applying)
      continue()
    endif()
    # Breadth first through the static libraries, each reached target with
    # the way it was reached.
    set(queue ${links_of_${target}})
    set(seen "")
    foreach(linked IN LISTS queue)
      set(way_to_${linked} "${target} -> ${linked}")
    endforeach()
    while(queue)
      list(POP_FRONT queue linked)
      if(linked IN_LIST seen OR NOT DEFINED folder_of_${linked})
        continue()
      endif()
      list(APPEND seen ${linked})
      foreach(rule_folder IN LISTS applying)
        under_one_of("${folder_of_${linked}}" "${rule_above_${rule_folder}}" above)
        under_one_of("${folder_of_${linked}}" "${rule_allowed_${rule_folder}}" allowed)
        if(above AND NOT allowed)
          list(APPEND link_breaches "${folder}: ${way_to_${linked}} (${folder_of_${linked}})")
          break()
        endif()
      endforeach()
      if(kind_of_${linked} STREQUAL "STATIC_LIBRARY" OR kind_of_${linked} STREQUAL "INTERFACE_LIBRARY")
        foreach(next IN LISTS links_of_${linked})
          if(NOT next IN_LIST seen AND NOT DEFINED way_to_${next})
            set(way_to_${next} "${way_to_${linked}} -> ${next}")
          endif()
          list(APPEND queue ${next})
        endforeach()
      endif()
    endwhile()
    foreach(linked IN LISTS seen)
      unset(way_to_${linked})
    endforeach()
    foreach(linked IN LISTS queue)
      unset(way_to_${linked})
    endforeach()
  endforeach()
endif()

if(breaches OR link_breaches)
  set(text "")
  if(breaches)
    list(SORT breaches)
    list(JOIN breaches "\n  " includes)
    string(APPEND text "Includes from a layer above:\n  ${includes}\n")
  endif()
  if(link_breaches)
    list(REMOVE_DUPLICATES link_breaches)
    list(SORT link_breaches)
    list(JOIN link_breaches "\n  " links)
    string(APPEND text "Links to a layer above:\n  ${links}\n")
  endif()
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "Layers: no include or link reaches a layer above")
