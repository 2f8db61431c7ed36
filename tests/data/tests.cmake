qrax_test(test_controllist ${CMAKE_CURRENT_LIST_DIR}/test_controllist.cpp)
