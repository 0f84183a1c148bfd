# The headless driver's script parser (scripts are handed in by whoever runs the driver).
# It types on the keyboard layout of the platform (kKeyLayout).
deckhaven_add_fuzzer(headless_script_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/headless_script_fuzz.cpp
                     deckhaven_platform)
target_sources(headless_script_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/tools/headless/script.cpp)
