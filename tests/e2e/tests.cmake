# SPDX-License-Identifier: GPL-2.0-or-later
# End-to-end tests: the real binary under a private Xvfb with openbox.
find_program(PYTHON3 python3 REQUIRED)
# A Windows program for the runner tests (winmarker.c), cross-compiled when
# MinGW-w64 is installed; the tests that need it say so when it is missing.
find_program(QRAX_MINGW_CC x86_64-w64-mingw32-gcc)
set(windows_marker ${CMAKE_CURRENT_BINARY_DIR}/winmarker/MARK.EXE)
if(QRAX_MINGW_CC)
  add_custom_command(OUTPUT ${windows_marker}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/winmarker
    COMMAND ${QRAX_MINGW_CC} -O2 -s -o ${windows_marker} ${CMAKE_CURRENT_LIST_DIR}/winmarker.c
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/winmarker.c VERBATIM)
  add_custom_target(windows_marker ALL DEPENDS ${windows_marker})
endif()
file(GLOB e2e_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/test_*.py)
foreach(script ${e2e_tests})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME e2e_${name} COMMAND ${PYTHON3} ${script})
  set_tests_properties(e2e_${name} PROPERTIES LABELS e2e TIMEOUT 300
    ENVIRONMENT "QRAX_SOURCE_DIR=${PROJECT_SOURCE_DIR};QRAX_BUILD_DIR=${CMAKE_BINARY_DIR};QRAX_CMAKE=${CMAKE_COMMAND};QRAX_BIN=$<TARGET_FILE:qrax>;QRAX_SAMPLE_DISC=${QRAX_SAMPLE_DISC};QRAX_MAGAZINE_URL=${QRAX_MAGAZINE_URL};QRAX_CREDITS_URL=${QRAX_CREDITS_URL};QRAX_DEVELOPER_URL=${QRAX_DEVELOPER_URL};QRAX_WINDOWS_MARKER=${windows_marker};PYTHONDONTWRITEBYTECODE=1")
endforeach()
