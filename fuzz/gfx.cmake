# The image decoders: one target per format, all from the same source.
foreach(format bmp tga cur ani)
    deckhaven_add_fuzzer(${format}_image_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/image_fuzz.cpp deckhaven_gfx)
    string(TOUPPER ${format} extension)
    target_compile_definitions(${format}_image_fuzz PRIVATE DECKHAVEN_FUZZ_EXTENSION="${extension}")
endforeach()
