qrax_test(test_config ${CMAKE_CURRENT_LIST_DIR}/test_config.cpp)
qrax_test(test_credits ${CMAKE_CURRENT_LIST_DIR}/test_credits.cpp)
