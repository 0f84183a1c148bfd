# The directory walk of the archive attached to the executable.
deckhaven_add_fuzzer(archive_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/archive_fuzz.cpp deckhaven_platform)
