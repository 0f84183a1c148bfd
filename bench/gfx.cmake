# The pixel routine family against memcpy, memset and pixman.
deckhaven_add_bench(gfx_bench ${CMAKE_CURRENT_SOURCE_DIR}/gfx_bench.cpp)
target_link_libraries(gfx_bench PRIVATE deckhaven_gfx)
