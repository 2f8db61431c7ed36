# SPDX-License-Identifier: GPL-2.0-or-later
# The Debian package: made by cpack from this build, unpacked and checked
# with the tools Debian and the desktops check it with. Label package: run
# on its own, after the end-to-end tests.
find_program(PYTHON3 python3 REQUIRED)
add_test(NAME package_deb COMMAND ${PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/test_package.py)
set_tests_properties(package_deb PROPERTIES LABELS package TIMEOUT 600
  ENVIRONMENT "QRAX_BUILD_DIR=${CMAKE_BINARY_DIR};QRAX_CPACK=${CMAKE_CPACK_COMMAND};QRAX_VERSION=${PROJECT_VERSION};PYTHONDONTWRITEBYTECODE=1")
