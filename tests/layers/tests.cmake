# SPDX-License-Identifier: GPL-2.0-or-later
# The layer rules declared with qrax_rule (src/CMakeLists.txt and tools/),
# written out for the test that checks every #include of the code against
# them; and every target of src/, tools/, tests/, bench/ and fuzz/ with its
# sources, the libraries it links and its include folders, for the check of
# the tests, benchmarks and fuzz targets: each may include only what it
# links or builds.
find_program(PYTHON3 python3 REQUIRED)
get_property(layer_rules GLOBAL PROPERTY QRAX_LAYER_RULES)
list(JOIN layer_rules "\n" layer_rules)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/layers.txt CONTENT "${layer_rules}\n")

# Written once every folder has made its targets (bench/ and fuzz/ come
# after tests/): one line a target, its fields separated by tabs.
function(qrax_write_layer_targets)
  set(lines "")
  foreach(dir src tools tests bench fuzz)
    get_property(targets DIRECTORY ${PROJECT_SOURCE_DIR}/${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      set(p "$<TARGET_PROPERTY:${target},")
      if(type STREQUAL "INTERFACE_LIBRARY")
        string(APPEND lines "${target}\t\t\t\t${p}INTERFACE_LINK_LIBRARIES>\t\n")
      elseif(NOT type STREQUAL "UTILITY")
        string(APPEND lines "${target}\t${p}SOURCE_DIR>\t${p}SOURCES>\t${p}LINK_LIBRARIES>\t"
          "${p}INTERFACE_LINK_LIBRARIES>\t${p}INCLUDE_DIRECTORIES>\n")
      endif()
    endforeach()
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/layer-targets.txt CONTENT "${lines}")
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL qrax_write_layer_targets)

add_test(NAME test_layers COMMAND ${PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/test_layers.py
  ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/layers.txt ${CMAKE_BINARY_DIR}/layer-targets.txt)
set_tests_properties(test_layers PROPERTIES LABELS unit ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1")
