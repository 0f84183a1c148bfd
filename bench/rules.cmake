# The rules engine: random playouts through the main loop's entry points, undo and redo of a long
# history, and the history stack against a plain vector of records.
deckhaven_add_bench(rules_bench ${CMAKE_CURRENT_LIST_DIR}/rules_bench.cpp)
target_link_libraries(rules_bench PRIVATE deckhaven_rules)
