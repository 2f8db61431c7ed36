qrax_test(test_pagetext ${CMAKE_CURRENT_LIST_DIR}/test_pagetext.cpp)
