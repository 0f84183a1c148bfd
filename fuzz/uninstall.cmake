# The uninstaller's reading of "uninstall.dat" (records and the judgement of each path).
deckhaven_add_fuzzer(uninstall_records_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/uninstall_records_fuzz.cpp
                     deckhaven_uninstall)
