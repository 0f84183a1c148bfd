# The statistics file reader ("Deckhaven.sts") on any bytes.
deckhaven_add_fuzzer(statistics_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/statistics_fuzz.cpp
                     deckhaven_ui_settings)
