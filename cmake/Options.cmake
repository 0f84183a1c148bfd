# Compiler options shared by every target of the project.

set(DECKHAVEN_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Woverloaded-virtual -Wimplicit-fallthrough)
if(DECKHAVEN_WERROR)
    list(APPEND DECKHAVEN_WARNINGS -Werror)
endif()

set(DECKHAVEN_SANITIZER_FLAGS "")
if(DECKHAVEN_SANITIZE)
    set(DECKHAVEN_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
        -fno-omit-frame-pointer)
elseif(DECKHAVEN_TSAN)
    set(DECKHAVEN_SANITIZER_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
endif()
add_compile_options(${DECKHAVEN_SANITIZER_FLAGS})
add_link_options(${DECKHAVEN_SANITIZER_FLAGS})

# With the fuzz targets on, every unit carries coverage instrumentation, so that a fuzzer sees the
# branches of the libraries it drives and not only its own entry function.
if(DECKHAVEN_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
    add_link_options(-fsanitize=fuzzer-no-link)
endif()

# Warnings apply to our own targets only (not to system headers or generated code).
function(deckhaven_target_options target)
    target_compile_options(${target} PRIVATE ${DECKHAVEN_WARNINGS})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()
