# SPDX-License-Identifier: GPL-2.0-or-later
# The layer rules declared with qrax_rule (src/CMakeLists.txt and tools/),
# written out for the test that checks every #include of the code against
# them.
find_program(PYTHON3 python3 REQUIRED)
get_property(layer_rules GLOBAL PROPERTY QRAX_LAYER_RULES)
list(JOIN layer_rules "\n" layer_rules)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/layers.txt CONTENT "${layer_rules}\n")
add_test(NAME test_layers COMMAND ${PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/test_layers.py
  ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/layers.txt)
set_tests_properties(test_layers PROPERTIES LABELS unit ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1")
