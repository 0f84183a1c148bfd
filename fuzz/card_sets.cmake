# The two card-set file loaders: sheet sets (.dat) and raw sets (.rkp).
deckhaven_add_fuzzer(card_set_dat_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/card_set_dat_fuzz.cpp
                     deckhaven_ui_cards)
deckhaven_add_fuzzer(card_set_rkp_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/card_set_rkp_fuzz.cpp
                     deckhaven_ui_cards)
