qrax_test(test_settingswindow ${CMAKE_CURRENT_LIST_DIR}/test_settingswindow.cpp)
qrax_test(test_creditswindow ${CMAKE_CURRENT_LIST_DIR}/test_creditswindow.cpp)
