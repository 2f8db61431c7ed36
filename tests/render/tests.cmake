qrax_test(test_scene ${CMAKE_CURRENT_LIST_DIR}/test_scene.cpp ${CMAKE_CURRENT_LIST_DIR}/scenedisc.h)
qrax_test(test_frameloop ${CMAKE_CURRENT_LIST_DIR}/test_frameloop.cpp ${CMAKE_CURRENT_LIST_DIR}/scenedisc.h)
qrax_test(test_tabstrip ${CMAKE_CURRENT_LIST_DIR}/test_tabstrip.cpp)
qrax_test(test_pagetimers ${CMAKE_CURRENT_LIST_DIR}/test_pagetimers.cpp)
