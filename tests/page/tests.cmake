qrax_test(test_pagetext ${CMAKE_CURRENT_LIST_DIR}/test_pagetext.cpp)
qrax_test(test_video ${CMAKE_CURRENT_LIST_DIR}/test_video.cpp)
# Plays the sample disc's own videos.
target_compile_definitions(test_video PRIVATE QRAX_SAMPLE_DISC="${QRAX_SAMPLE_DISC}")
add_dependencies(test_video sample_disc)
