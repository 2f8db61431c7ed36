qrax_test(test_banners ${CMAKE_CURRENT_LIST_DIR}/test_banners.cpp
  ${PROJECT_SOURCE_DIR}/tools/makedisc/gifwriter.cpp)
target_include_directories(test_banners PRIVATE ${PROJECT_SOURCE_DIR}/tools)
qrax_test(test_opentarget ${CMAKE_CURRENT_LIST_DIR}/test_opentarget.cpp)
