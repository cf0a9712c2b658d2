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
  set(environment "VTR_BUILD=${CMAKE_BINARY_DIR};VTR_COMPANIONS=${companion_list}")
  if(ARG_DISPLAY)
    list(APPEND environment "VTR_DISPLAY=1")
    set_tests_properties(${name} PROPERTIES LABELS display)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${environment}")
  if(ARG_SYSTEM_KEYS)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${ARG_SYSTEM_KEYS}")
  endif()
endfunction()

# The shared test entry point and fixtures (classlib/tests/support).
function(veltrix_test_support)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/classlib/tests/support/*.cpp)
  add_library(vtr_testsupport STATIC ${sources})
  target_link_libraries(vtr_testsupport PUBLIC classlib gmock gtest)
  target_include_directories(vtr_testsupport PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# veltrix_script_test(<name> <script> [DEPENDS targets...] [TIMEOUT s])
# A test driven from the host: a bash script that works in a Wine prefix of its
# own (for what ends or restarts a prefix: a reboot, a restart of explorer,
# work done at the next start). It sources scripts/testlib.sh; the targets'
# files are in $VTR_BUILD/bin or given as VTR_FILE_<target>.
function(veltrix_script_test name script)
  cmake_parse_arguments(ARG "" "TIMEOUT" "DEPENDS" ${ARGN})
  set(environment "VTR_BUILD=${CMAKE_BINARY_DIR}")
  foreach(target IN LISTS ARG_DEPENDS)
    list(APPEND environment "VTR_FILE_${target}=$<TARGET_FILE:${target}>")
  endforeach()
  add_test(NAME ${name} COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/${script})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${environment}")
endfunction()

# veltrix_art(<target> <resource script>...)
# The target's resource scripts include the generated artwork (resources/):
# they find its files by name and are compiled again when it is redrawn.
function(veltrix_art target)
  add_dependencies(${target} veltrix_art)
  target_include_directories(${target} PRIVATE ${VELTRIX_ART_DIR} ${PROJECT_SOURCE_DIR}/resources)
  set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES
    OBJECT_DEPENDS ${VELTRIX_ART_DIR}/art.stamp)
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
