# The toolkit settings parser ("VarEdi.INI" and its skins).
deckhaven_add_fuzzer(ini_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/ini_fuzz.cpp deckhaven_gfx)
