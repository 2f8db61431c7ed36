qrax_test(test_checker LINK qrax_checker ${CMAKE_CURRENT_LIST_DIR}/test_checker.cpp
  ${PROJECT_SOURCE_DIR}/tools/makedisc/gifwriter.cpp)
# The front-end too: the test compares the checker's findings with what the
# front-end itself does on the same disc.
target_link_libraries(test_checker PRIVATE qrax_core)
target_include_directories(test_checker PRIVATE ${PROJECT_SOURCE_DIR}/tools)
add_dependencies(test_checker qrax-check disc_images)
