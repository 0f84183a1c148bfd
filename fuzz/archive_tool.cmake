# The archive parse shared by `deckhaven-archive` and the build's check test.
deckhaven_add_fuzzer(archive_tool_parse ${CMAKE_CURRENT_LIST_DIR}/archive_tool_fuzz.cpp deckhaven_archive_format)
