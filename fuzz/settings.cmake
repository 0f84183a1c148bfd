# The settings file loader ("Duzodazev.CFG": whole files, the installer's short form, any length).
# Every input goes through a file on disk and a whole file is scrambled again to compare.
deckhaven_add_fuzzer(settings_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/settings_fuzz.cpp
                     deckhaven_ui_settings)
