qrax_test(test_frameloop ${CMAKE_CURRENT_LIST_DIR}/test_frameloop.cpp ${CMAKE_CURRENT_LIST_DIR}/../common/scenedisc.h)
qrax_test(test_pointerinput ${CMAKE_CURRENT_LIST_DIR}/test_pointerinput.cpp)
