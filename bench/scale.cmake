# The area-weighted scaling of the screen to a larger display: a drag step's changed rectangles
# against the whole frame, and the whole frame against pixman's box convolution and a memcpy.
deckhaven_add_bench(scale_bench ${CMAKE_CURRENT_SOURCE_DIR}/scale_bench.cpp)
target_link_libraries(scale_bench PRIVATE deckhaven_platform)
