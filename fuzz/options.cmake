# The options file of our own ("Deckhaven.ini": key=value lines, read tolerantly).
deckhaven_add_fuzzer(options_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/options_fuzz.cpp deckhaven_ui_settings)
