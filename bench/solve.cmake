# The solver over the first deals of every variation (`make solve-bench`): a table of counts, not
# a Google Benchmark, since no peer solver of these games runs here.
add_executable(solve_bench ${CMAKE_CURRENT_LIST_DIR}/solve_bench.cpp)
target_link_libraries(solve_bench PRIVATE deckhaven_solver)
deckhaven_target_options(solve_bench)
# How soon the hint first answers on positions met in play (`make hint-bench`).
add_executable(hint_bench ${CMAKE_CURRENT_LIST_DIR}/hint_bench.cpp)
target_link_libraries(hint_bench PRIVATE deckhaven_solver)
deckhaven_target_options(hint_bench)
