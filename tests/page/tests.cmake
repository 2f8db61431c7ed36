qrax_test(test_pagetext ${CMAKE_CURRENT_LIST_DIR}/test_pagetext.cpp)
qrax_test(test_launcher ${CMAKE_CURRENT_LIST_DIR}/test_launcher.cpp)
