qrax_test(test_controllist LINK qrax_data ${CMAKE_CURRENT_LIST_DIR}/test_controllist.cpp)
qrax_test(test_discdata LINK qrax_data ${CMAKE_CURRENT_LIST_DIR}/test_discdata.cpp)
# It reads the error boxes the loading raises through the desktop layer.
target_link_libraries(test_discdata PRIVATE qrax_desktop)
qrax_test(test_launchlist LINK qrax_data ${CMAKE_CURRENT_LIST_DIR}/test_launchlist.cpp)
qrax_test(test_discrules LINK qrax_data ${CMAKE_CURRENT_LIST_DIR}/test_discrules.cpp)
