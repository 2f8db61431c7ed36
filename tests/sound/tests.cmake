qrax_test(test_wavstream ${CMAKE_CURRENT_LIST_DIR}/test_wavstream.cpp)
qrax_test(test_music ${CMAKE_CURRENT_LIST_DIR}/test_music.cpp)

# The music through a real sound server: starts its own PulseAudio with a null
# sink and runs the program on the sample disc.
add_test(NAME e2e_music_audio
  COMMAND python3 ${PROJECT_SOURCE_DIR}/tests/e2e/music_audio.py $<TARGET_FILE:qrax> ${QRAX_SAMPLE_DISC})
set_tests_properties(e2e_music_audio PROPERTIES LABELS e2e RUN_SERIAL TRUE TIMEOUT 120)
