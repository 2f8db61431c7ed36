qrax_test(test_scene ${CMAKE_CURRENT_LIST_DIR}/test_scene.cpp ${CMAKE_CURRENT_LIST_DIR}/../common/scenedisc.h)
