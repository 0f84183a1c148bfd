# The table drawing: DrawFrame (build + screen update) of a Klondike table idle and while dragging,
# each beside a full redraw of the same frames.
deckhaven_add_bench(table_draw_bench ${CMAKE_CURRENT_SOURCE_DIR}/table_draw_bench.cpp)
target_link_libraries(table_draw_bench PRIVATE deckhaven_ui)
