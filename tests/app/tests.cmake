qrax_test(test_startup ${CMAKE_CURRENT_LIST_DIR}/test_startup.cpp)
qrax_test(test_commandline ${CMAKE_CURRENT_LIST_DIR}/test_commandline.cpp)
