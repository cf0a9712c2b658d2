# veltrix_split_debug_info(): the programs and libraries the suite ships
# (those built into bin/) leave the build without their debug information,
# which otherwise makes up most of each file and is read at every start. It
# is kept beside them in bin/.debug/<file>.debug, where gdb finds it through
# the program's debug link; the installer stand-in copies bin/ alone, not
# bin/.debug. Test programs keep their debug information. Called at the end of
# the top-level list, when every target exists.
function(veltrix_split_debug_info)
  veltrix_binary_targets(targets)
  foreach(target IN LISTS targets)
    get_target_property(output ${target} RUNTIME_OUTPUT_DIRECTORY)
    if(output STREQUAL VELTRIX_BIN_DIR)
      set_property(TARGET ${target} PROPERTY RULE_LAUNCH_LINK
        "sh ${PROJECT_SOURCE_DIR}/cmake/split-debug-info.sh ${CMAKE_OBJCOPY}")
    endif()
  endforeach()
endfunction()
