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

# The fuzz build of `make fuzz` instruments every unit for coverage, so that a fuzzer sees the
# branches of the libraries it drives and not only its own entry function. The test build only
# replays each target's corpus, which needs no coverage, so it leaves that cost out.
option(DECKHAVEN_FUZZ_COVERAGE "Instrument every unit for the fuzzers' coverage" OFF)
if(DECKHAVEN_FUZZ AND DECKHAVEN_FUZZ_COVERAGE)
    add_compile_options(-fsanitize=fuzzer-no-link)
    add_link_options(-fsanitize=fuzzer-no-link)
endif()

# Warnings apply to our own targets only (not to system headers or generated code).
function(deckhaven_target_options target)
    target_compile_options(${target} PRIVATE ${DECKHAVEN_WARNINGS})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()
