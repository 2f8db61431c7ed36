qrax_test(test_scene ${CMAKE_CURRENT_LIST_DIR}/test_scene.cpp ${CMAKE_CURRENT_LIST_DIR}/scenedisc.h)
qrax_test(test_frameloop ${CMAKE_CURRENT_LIST_DIR}/test_frameloop.cpp ${CMAKE_CURRENT_LIST_DIR}/scenedisc.h)
qrax_test(test_drawsurface ${CMAKE_CURRENT_LIST_DIR}/test_drawsurface.cpp)
