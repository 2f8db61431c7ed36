qrax_test(test_platformbase LINK qrax_platform ${CMAKE_CURRENT_LIST_DIR}/test_platformbase.cpp)
qrax_test(test_drawsurface LINK qrax_platform ${CMAKE_CURRENT_LIST_DIR}/test_drawsurface.cpp)
qrax_test(test_wavstream LINK qrax_platform ${CMAKE_CURRENT_LIST_DIR}/test_wavstream.cpp)
qrax_test(test_volumecontrol LINK qrax_platform ${CMAKE_CURRENT_LIST_DIR}/test_volumecontrol.cpp)
qrax_test(test_mediaplayer LINK qrax_platform ${CMAKE_CURRENT_LIST_DIR}/test_mediaplayer.cpp)
qrax_test(test_mediamodule LINK qrax_platform ${CMAKE_CURRENT_LIST_DIR}/test_mediamodule.cpp)
# Every reader of the platform layer and the data layer, on files that are
# not regular files.
qrax_test(test_nonregularfiles LINK qrax_platform ${CMAKE_CURRENT_LIST_DIR}/test_nonregularfiles.cpp)
target_link_libraries(test_nonregularfiles PRIVATE qrax_data)
qrax_test(test_shell LINK qrax_platform ${CMAKE_CURRENT_LIST_DIR}/test_shell.cpp)
qrax_test(test_discimage LINK qrax_platform ${CMAKE_CURRENT_LIST_DIR}/test_discimage.cpp)
target_compile_definitions(test_discimage PRIVATE QRAX_IMAGES="${QRAX_IMAGES}"
  QRAX_SAMPLE_DISC="${QRAX_SAMPLE_DISC}")
add_dependencies(test_discimage disc_images)
qrax_test(test_cuesheet LINK qrax_platform ${CMAKE_CURRENT_LIST_DIR}/test_cuesheet.cpp)
qrax_test(test_damagedimages LINK qrax_platform ${CMAKE_CURRENT_LIST_DIR}/test_damagedimages.cpp)
target_compile_definitions(test_damagedimages PRIVATE QRAX_IMAGES="${QRAX_IMAGES}"
  QRAX_SAMPLE_DISC="${QRAX_SAMPLE_DISC}")
add_dependencies(test_damagedimages disc_images)
qrax_test(test_sectorsource LINK qrax_platform ${CMAKE_CURRENT_LIST_DIR}/test_sectorsource.cpp)
qrax_test(test_imagereaders LINK qrax_platform ${CMAKE_CURRENT_LIST_DIR}/test_imagereaders.cpp)
target_link_libraries(test_imagereaders PRIVATE qrax_data)
target_compile_definitions(test_imagereaders PRIVATE QRAX_IMAGES="${QRAX_IMAGES}"
  QRAX_SAMPLE_DISC="${QRAX_SAMPLE_DISC}")
add_dependencies(test_imagereaders disc_images)
# Pixels put straight into windows on a real X server: not a unit test;
# tests/e2e/test_direct_present.py runs it under a private Xvfb.
add_executable(test_directpresent ${CMAKE_CURRENT_LIST_DIR}/test_directpresent.cpp)
target_link_libraries(test_directpresent PRIVATE qrax_platform Qt6::Test)
target_compile_definitions(test_directpresent PRIVATE QRAX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
target_precompile_headers(test_directpresent REUSE_FROM qrax_test_pch)
target_compile_definitions(test_directpresent PRIVATE QRAX_SAMPLE_DISC="${QRAX_SAMPLE_DISC}")
add_dependencies(test_directpresent sample_disc)
