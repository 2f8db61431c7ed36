qrax_test(test_pagechange ${CMAKE_CURRENT_LIST_DIR}/test_pagechange.cpp)
qrax_test(test_pagetext ${CMAKE_CURRENT_LIST_DIR}/test_pagetext.cpp)
qrax_test(test_launcher ${CMAKE_CURRENT_LIST_DIR}/test_launcher.cpp)
qrax_test(test_video ${CMAKE_CURRENT_LIST_DIR}/test_video.cpp)
# Plays the sample disc's own videos.
add_dependencies(test_video sample_disc)
# Video sound against the music on a real sound server: not a unit test;
# tests/e2e/test_video_audio.py runs it with a server of its own.
add_executable(test_video_audio ${CMAKE_CURRENT_LIST_DIR}/test_video_audio.cpp)
qrax_test_moc(test_video_audio)
# It asks Qt Multimedia itself whether a sound server is there, so it has
# Qt Multimedia's compile definitions and cannot share the tests'
# precompiled header.
target_link_libraries(test_video_audio PRIVATE qrax_core Qt6::Multimedia qrax_qttest)
# One short video in each format of the period's discs, made by ffmpeg.
set(period_videos ${CMAKE_BINARY_DIR}/period-videos)
add_custom_command(OUTPUT ${period_videos}/svq1_u8.mov
  COMMAND bash ${PROJECT_SOURCE_DIR}/tools/makevideos/periodvideos.sh ${FFMPEG} ${period_videos}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/makevideos/periodvideos.sh
  COMMENT "Making a video in each period format")
add_custom_target(period_videos DEPENDS ${period_videos}/svq1_u8.mov)
add_dependencies(test_video_audio period_videos)
target_include_directories(test_video_audio PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
add_dependencies(test_video_audio sample_disc)
