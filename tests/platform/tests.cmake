qrax_test(test_platformbase ${CMAKE_CURRENT_LIST_DIR}/test_platformbase.cpp)
qrax_test(test_mediaplayer ${CMAKE_CURRENT_LIST_DIR}/test_mediaplayer.cpp)
