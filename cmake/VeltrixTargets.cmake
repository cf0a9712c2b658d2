# Helpers shared by every subsystem folder.

# veltrix_library(<name> SOURCES ... [DEPENDS ...])
# One static library per subsystem folder; its headers are included as
# "<folder>/<Header>.h" from the source root.
function(veltrix_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# veltrix_test(<name> SOURCES ... [DEPENDS ...] [COMPANIONS ...] [TIMEOUT s] [DISPLAY]
#              [SYSTEM_KEYS ...])
# A GoogleTest program run by CTest under Wine as one entry. COMPANIONS are
# targets (programs, DLLs) laid next to it in the test prefix, so a test can
# start them or have them loaded from its own folder; "sub/target" lays one into
# the subfolder "sub". DISPLAY: the program shows windows; it runs with an Xvfb
# and a prefix of its own (scripts/with-display.sh) and carries the label
# "display". SYSTEM_KEYS names the system's keys the program plants entries
# in, where the code it tests looks and no key of its own can stand in: the
# programs that name the same key never run side by side (RESOURCE_LOCK), so
# none walks a key while another adds to it or takes from it.
function(veltrix_test name)
  cmake_parse_arguments(ARG "DISPLAY" "TIMEOUT" "SOURCES;DEPENDS;COMPANIONS;SYSTEM_KEYS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} vtr_testsupport)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(companions "")
  foreach(companion IN LISTS ARG_COMPANIONS)
    # "sub/target" lays the target into the subfolder "sub" of the test's folder.
    if(companion MATCHES "^(.+)/([^/]+)$")
      set(subdir "${CMAKE_MATCH_1}>")
      set(companion "${CMAKE_MATCH_2}")
    else()
      set(subdir "")
    endif()
    add_dependencies(${name} ${companion})
    list(APPEND companions "${subdir}$<TARGET_FILE:${companion}>")
  endforeach()
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  string(REPLACE ";" ":" companion_list "${companions}")
  # VTR_GTEST: wine-exec.sh asks for GoogleTest's closing line.
  set(environment "VTR_BUILD=${CMAKE_BINARY_DIR};VTR_COMPANIONS=${companion_list};VTR_GTEST=1")
  if(ARG_DISPLAY)
    list(APPEND environment "VTR_DISPLAY=1")
    set_tests_properties(${name} PROPERTIES LABELS display)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${environment}")
  if(ARG_SYSTEM_KEYS)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${ARG_SYSTEM_KEYS}")
  endif()
endfunction()

# veltrix_fuzz(<name> SOURCES ... [DEPENDS ...] SMOKE <count>)
# A fuzz program of one stored-file reader (testsupport/fuzz/FuzzDriver.h),
# built into tests/fuzz/; a developer runs it for as many inputs as wanted.
# CTest runs it for SMOKE inputs as the entry "<name>_smoke", which passes
# only on the driver's closing line.
function(veltrix_fuzz name)
  cmake_parse_arguments(ARG "" "SMOKE" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} vtr_fuzz vtr_testsupport)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/fuzz)
  add_test(NAME ${name}_smoke COMMAND ${name} --count ${ARG_SMOKE})
  set_tests_properties(${name}_smoke PROPERTIES TIMEOUT 300 ENVIRONMENT "VTR_BUILD=${CMAKE_BINARY_DIR};VTR_COMPANIONS="
    PASS_REGULAR_EXPRESSION "fuzz [a-z-]+: [0-9]+ inputs \\([0-9]+ read, [0-9]+ refused\\), no crash, no hang"
    FAIL_REGULAR_EXPRESSION "FUZZ (CRASH|HANG|FAILED)")
endfunction()

# veltrix_test_xp_paths(<test> [FILTER gtest-filter])
# A second entry "<test>_xp_paths" for a test program of veltrix_test: a copy
# of it, run with VTR_XP_PATHS=1, so that foundation/xp takes its XP ways (the
# functions of later Windows taken as missing) and the same tests check them.
# The copy has a name, and so a folder in the prefix, of its own; it runs
# alone, since the same tests plant the same things.
function(veltrix_test_xp_paths name)
  cmake_parse_arguments(ARG "" "FILTER" "" ${ARGN})
  set(copy ${CMAKE_BINARY_DIR}/tests/${name}_xp_paths.exe)
  add_custom_command(TARGET ${name} POST_BUILD COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${name}> ${copy})
  set(arguments "")
  if(ARG_FILTER)
    set(arguments --gtest_filter=${ARG_FILTER})
  endif()
  add_test(NAME ${name}_xp_paths COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine-exec.sh ${copy} ${arguments})
  get_test_property(${name} ENVIRONMENT environment)
  get_test_property(${name} TIMEOUT timeout)
  list(APPEND environment VTR_XP_PATHS=1)
  set_tests_properties(${name}_xp_paths PROPERTIES ENVIRONMENT "${environment}" TIMEOUT ${timeout} RUN_SERIAL TRUE)
endfunction()

# veltrix_test_groups(<test> GROUPS <group>:<seconds>:<gtest filter>... REST <seconds>)
# Splits a long test program of veltrix_test into entries that CTest can run
# side by side: "<test>_<group>" runs a copy of the program of that name (so a
# folder and own keys of its own, as veltrix_test_xp_paths' copy) with the
# group's filter, and <test> itself runs every test no group names. Each
# entry's seconds, about how long it runs, are its COST: CTest starts the long
# ones first. Call it once the test's properties are complete; the groups take
# its environment, time-out, labels and locks.
function(veltrix_test_groups name)
  cmake_parse_arguments(ARG "" "REST" "GROUPS" ${ARGN})
  get_test_property(${name} ENVIRONMENT environment)
  get_test_property(${name} TIMEOUT timeout)
  get_test_property(${name} LABELS labels)
  get_test_property(${name} RESOURCE_LOCK locks)
  get_test_property(${name} RUN_SERIAL serial)
  set(named "")
  foreach(entry IN LISTS ARG_GROUPS)
    if(NOT entry MATCHES "^([A-Za-z0-9_]+):([0-9]+):(.+)$")
      message(FATAL_ERROR "veltrix_test_groups(${name}): \"${entry}\" is not <group>:<seconds>:<filter>")
    endif()
    set(group ${CMAKE_MATCH_1})
    set(seconds ${CMAKE_MATCH_2})
    set(filter ${CMAKE_MATCH_3})
    list(APPEND named ${filter})
    set(copy ${CMAKE_BINARY_DIR}/tests/${name}_${group}.exe)
    add_custom_command(TARGET ${name} POST_BUILD COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${name}> ${copy})
    add_test(NAME ${name}_${group} COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine-exec.sh ${copy} --gtest_filter=${filter})
    set_tests_properties(${name}_${group} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT ${timeout} COST ${seconds})
    if(labels)
      set_tests_properties(${name}_${group} PROPERTIES LABELS "${labels}")
    endif()
    if(locks)
      set_tests_properties(${name}_${group} PROPERTIES RESOURCE_LOCK "${locks}")
    endif()
    if(serial)
      set_tests_properties(${name}_${group} PROPERTIES RUN_SERIAL ${serial})
    endif()
  endforeach()
  # The program's own entry: the rest, through GoogleTest's environment
  # variable (a negative filter of every group's).
  string(REPLACE ";" ":" rest "${named}")
  set(environment_rest ${environment})
  list(APPEND environment_rest "GTEST_FILTER=-${rest}")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment_rest}" COST ${ARG_REST})
endfunction()

# veltrix_test_parts_only(<test>)
# A second entry "<test>_parts_only" for a test program of veltrix_test: a copy
# of it, run with VTR_PARTS_ONLY=1, so that the stand-ins it starts speak only
# the suite's own records (their option --parts-only) and the same tests hold
# against them. The copy has a folder of its own in the prefix and takes the
# test's locks.
function(veltrix_test_parts_only name)
  set(copy ${CMAKE_BINARY_DIR}/tests/${name}_parts_only.exe)
  add_custom_command(TARGET ${name} POST_BUILD COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${name}> ${copy})
  add_test(NAME ${name}_parts_only COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine-exec.sh ${copy})
  foreach(property ENVIRONMENT TIMEOUT LABELS RESOURCE_LOCK)
    get_test_property(${name} ${property} value)
    if(value)
      if(property STREQUAL "ENVIRONMENT")
        list(APPEND value VTR_PARTS_ONLY=1)
      endif()
      set_tests_properties(${name}_parts_only PROPERTIES ${property} "${value}")
    endif()
  endforeach()
endfunction()

# veltrix_script_test(<name> <script> [ARGS words...] [DEPENDS targets...] [TIMEOUT s])
# A test driven from the host: a bash script that works in a Wine prefix of its
# own (for what ends or restarts a prefix: a reboot, a restart of explorer,
# work done at the next start). It sources scripts/testlib.sh; the targets'
# files are in $VTR_BUILD/bin or given as VTR_FILE_<target>.
function(veltrix_script_test name script)
  cmake_parse_arguments(ARG "" "TIMEOUT" "DEPENDS;ARGS" ${ARGN})
  set(environment "VTR_BUILD=${CMAKE_BINARY_DIR}")
  foreach(target IN LISTS ARG_DEPENDS)
    list(APPEND environment "VTR_FILE_${target}=$<TARGET_FILE:${target}>")
  endforeach()
  add_test(NAME ${name} COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/${script} ${ARG_ARGS})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${environment}")
endfunction()

# veltrix_script_groups(<name> <script> GROUPS <group>:<seconds>... [DEPENDS targets...] [TIMEOUT s])
# One script test per group of a script that takes the group as its first
# argument ("<name>_<group>", each with its prefix and display of its own, as
# the script sets them up), so that CTest can run a long script's groups side
# by side. Each group's seconds, about how long it runs, are its COST: CTest
# starts the long ones first.
function(veltrix_script_groups name script)
  cmake_parse_arguments(ARG "" "TIMEOUT" "GROUPS;DEPENDS" ${ARGN})
  set(timeout "")
  if(ARG_TIMEOUT)
    set(timeout TIMEOUT ${ARG_TIMEOUT})
  endif()
  foreach(entry IN LISTS ARG_GROUPS)
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 group)
    list(GET parts 1 seconds)
    veltrix_script_test(${name}_${group} ${script} ARGS ${group} DEPENDS ${ARG_DEPENDS} ${timeout})
    set_tests_properties(${name}_${group} PROPERTIES COST ${seconds})
  endforeach()
endfunction()

# veltrix_art(<target> <resource script>...)
# The target's resource scripts include the generated artwork (resources/):
# they find its files by name and are compiled again when it is redrawn or
# when one of the suite's scripts in resources/ changes (the resource compiler
# does not track what a script includes; the module scripts include the
# scripts of the ids they share).
function(veltrix_art target)
  add_dependencies(${target} veltrix_art)
  target_include_directories(${target} PRIVATE ${VELTRIX_ART_DIR} ${PROJECT_SOURCE_DIR}/resources)
  file(GLOB suite_scripts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*.rc ${PROJECT_SOURCE_DIR}/resources/*.h)
  set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES
    OBJECT_DEPENDS "${VELTRIX_ART_DIR}/art.stamp;${suite_scripts}")
endfunction()

# veltrix_windows_program(<name> SOURCES ... [DEPENDS ...])
# A windows program whose entry is the class library's (its application
# object's InitInstance and Run): the entry sits in the class library, so the
# linker is told to take it from there.
function(veltrix_windows_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} WIN32 ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} classlib)
  target_link_options(${name} PRIVATE -Wl,--undefined=wWinMain)
endfunction()

# Every program and library loads on Windows XP x64. The functions of later
# Windows are found at run time (foundation/xp, linked into every target made
# after this point), and the import slot of GetTickCount64, which the thread
# run time that mingw links in calls, is our own definition: the forced
# reference pulls it in ahead of kernel32's import library.
file(GLOB veltrix_xp_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/foundation/xp/*.cpp)
add_library(veltrix_xp STATIC ${veltrix_xp_sources})
target_include_directories(veltrix_xp PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(veltrix_xp PUBLIC shlwapi)
link_libraries(veltrix_xp)
add_link_options(-Wl,--undefined=__imp_GetTickCount64)

# veltrix_xp_import_check(): a host-side test (label "host") that reads the
# import table of every program and library of the build, test programs
# included: it fails on an imported function that cmake/xp-x64-imports.txt
# does not hold, and on a file whose header asks for a subsystem above 5.2.
# Called at the end of the top-level list, when every target exists.
# veltrix_binary_targets(<variable>): every program and library of the build
# (not those left out of "all"), in every folder.
function(veltrix_binary_targets variable)
  set(found "")
  set(folders ${PROJECT_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      get_target_property(excluded ${target} EXCLUDE_FROM_ALL)
      if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$" AND NOT excluded)
        list(APPEND found ${target})
      endif()
    endforeach()
  endwhile()
  set(${variable} ${found} PARENT_SCOPE)
endfunction()

function(veltrix_xp_import_check)
  set(files "")
  veltrix_binary_targets(targets)
  foreach(target IN LISTS targets)
    string(APPEND files "$<TARGET_FILE:${target}>\n")
  endforeach()
  set(list_file ${CMAKE_BINARY_DIR}/xp-import-check-files.txt)
  file(GENERATE OUTPUT ${list_file} CONTENT "${files}")
  add_test(NAME xp_imports COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/check-xp-imports.sh
    ${list_file} ${PROJECT_SOURCE_DIR}/cmake/xp-x64-imports.txt)
  set_tests_properties(xp_imports PROPERTIES LABELS host)
endfunction()
