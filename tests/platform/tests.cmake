qrax_test(test_platformbase LINK qrax_platform ${CMAKE_CURRENT_LIST_DIR}/test_platformbase.cpp)
qrax_test(test_drawsurface LINK qrax_platform ${CMAKE_CURRENT_LIST_DIR}/test_drawsurface.cpp)
qrax_test(test_wavstream LINK qrax_platform ${CMAKE_CURRENT_LIST_DIR}/test_wavstream.cpp)
qrax_test(test_volumecontrol LINK qrax_platform ${CMAKE_CURRENT_LIST_DIR}/test_volumecontrol.cpp)
