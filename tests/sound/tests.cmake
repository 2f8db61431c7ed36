qrax_test(test_music ${CMAKE_CURRENT_LIST_DIR}/test_music.cpp)
