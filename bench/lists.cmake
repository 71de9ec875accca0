# Reading a large folder into the file list box.
add_executable(lists_bench ${CMAKE_CURRENT_LIST_DIR}/lists_bench.cpp)
target_link_libraries(lists_bench PRIVATE forms benchmark::benchmark Qt6::Widgets)
