# The resource index parser ("System\vQ_GFX.IDX").
deckhaven_add_fuzzer(gfx_index_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/gfx_index_fuzz.cpp deckhaven_gfx)
