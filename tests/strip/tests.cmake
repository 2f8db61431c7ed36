qrax_test(test_tabstrip ${CMAKE_CURRENT_LIST_DIR}/test_tabstrip.cpp)
