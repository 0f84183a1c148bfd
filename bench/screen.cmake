# The screen update on a table frame: full redraw, idle and drag updates against one frame's memcpy.
deckhaven_add_bench(screen_bench ${CMAKE_CURRENT_SOURCE_DIR}/screen_bench.cpp)
target_link_libraries(screen_bench PRIVATE deckhaven_gfx)
