# The two card-set file loaders: sheet sets (.dat) and raw sets (.rkp). A sheet set that loads
# makes 57 cards of 90 x 120 and treats every pixel of the 52 faces, about 20 ms an input in the
# instrumented test build, so its burst there is shorter; `make fuzz` runs it by time as any other.
deckhaven_add_fuzzer(card_set_dat_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/card_set_dat_fuzz.cpp deckhaven_ui
                     RUNS 3000)
deckhaven_add_fuzzer(card_set_rkp_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/card_set_rkp_fuzz.cpp deckhaven_ui)
