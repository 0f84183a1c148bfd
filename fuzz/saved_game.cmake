# The saved game reader ("Deckhaven.sav") and the replay of what it holds, on any bytes.
deckhaven_add_fuzzer(saved_game_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/saved_game_fuzz.cpp
                     deckhaven_ui_settings)
