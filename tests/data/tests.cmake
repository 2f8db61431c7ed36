qrax_test(test_controllist ${CMAKE_CURRENT_LIST_DIR}/test_controllist.cpp)
qrax_test(test_discdata ${CMAKE_CURRENT_LIST_DIR}/test_discdata.cpp)
