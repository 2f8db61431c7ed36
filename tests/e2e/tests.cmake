# SPDX-License-Identifier: GPL-2.0-or-later
# End-to-end tests: the real binary under a private Xvfb with openbox.
find_program(PYTHON3 python3 REQUIRED)
file(GLOB e2e_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/test_*.py)
foreach(script ${e2e_tests})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME e2e_${name} COMMAND ${PYTHON3} ${script})
  set_tests_properties(e2e_${name} PROPERTIES LABELS e2e TIMEOUT 300
    ENVIRONMENT "QRAX_SOURCE_DIR=${PROJECT_SOURCE_DIR};QRAX_BUILD_DIR=${CMAKE_BINARY_DIR};QRAX_CMAKE=${CMAKE_COMMAND};QRAX_BIN=$<TARGET_FILE:qrax>;QRAX_SAMPLE_DISC=${QRAX_SAMPLE_DISC};QRAX_MAGAZINE_URL=${QRAX_MAGAZINE_URL};QRAX_CREDITS_URL=${QRAX_CREDITS_URL};QRAX_DEVELOPER_URL=${QRAX_DEVELOPER_URL};PYTHONDONTWRITEBYTECODE=1")
endforeach()
