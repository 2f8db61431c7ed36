qrax_test(test_cover ${CMAKE_CURRENT_LIST_DIR}/test_cover.cpp)
# The main window too: the cover is compared with what it shows.
target_link_libraries(test_cover PRIVATE qrax_shelf)
add_dependencies(test_cover disc_images)
qrax_test(test_scan LINK qrax_shelf ${CMAKE_CURRENT_LIST_DIR}/test_scan.cpp)
add_dependencies(test_scan disc_images)
