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
# A test run starts the sanitized programs some hundreds of times: made without position
# independence, none of them carries the quarter of a million relocations that the linker would
# otherwise write and the dynamic loader apply at every start. The release build keeps it.
option(DECKHAVEN_TEST_NO_PIE "Sanitizer builds without position-independent programs" ON)
if(DECKHAVEN_SANITIZE AND DECKHAVEN_TEST_NO_PIE)
    add_compile_options(-fno-pie)
    add_link_options(-no-pie)
endif()
# g++ links the sanitizer runtimes as shared libraries unless told otherwise (clang puts them into
# the program). Linked in, their start and the leak check at exit fault in fewer pages and resolve
# no symbols through the dynamic loader: a driver run that only deals takes half the CPU.
if(DECKHAVEN_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_link_options(-static-libasan -static-libubsan)
endif()

# lld links the sanitized test programs (tens of megabytes each, some thirty of them per build) in
# about two thirds of the time of the system's default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld DECKHAVEN_HAS_LLD)
if(DECKHAVEN_HAS_LLD)
    add_link_options(-fuse-ld=lld)
endif()

# The fuzz build of `make fuzz` instruments every unit for coverage, so that a fuzzer sees the
# branches of the libraries it drives and not only its own entry function. The test build only
# replays each target's corpus, which needs no coverage, so it leaves that cost out.
option(DECKHAVEN_FUZZ_COVERAGE "Instrument every unit for the fuzzers' coverage" OFF)
if(DECKHAVEN_FUZZ AND DECKHAVEN_FUZZ_COVERAGE)
    add_compile_options(-fsanitize=fuzzer-no-link)
    add_link_options(-fsanitize=fuzzer-no-link)
endif()

# The standard library's headers are most of what a source of ours parses (some 60,000 lines
# against a few hundred of our own). The sources of a library are compiled in batches (the unity
# build in CMakeLists.txt), which parses them once per batch; clang also loads them from a
# precompiled header that every target of the same flags reuses, which takes a further sixth off
# its build. g++ gains nothing from one on top of the batches (its header file is large and loaded
# whole), and its builds, the release build among them, are left without one: a source that
# forgets an include of these headers then fails there and cannot pass unseen. The test programs
# have a header of their own that also holds gtest's and gmock's headers.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(pch_default ON)
else()
    set(pch_default OFF)
endif()
option(DECKHAVEN_PCH "Precompile the common standard headers once for all targets" ${pch_default})
set(DECKHAVEN_PCH_HEADERS <algorithm> <array> <atomic> <charconv> <chrono> <cstddef> <cstdint>
    <cstdio> <cstdlib> <cstring> <functional> <iterator> <limits> <memory> <optional> <span>
    <string> <string_view> <utility> <vector>)
if(DECKHAVEN_PCH)
    add_library(deckhaven_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
    target_compile_options(deckhaven_pch PRIVATE ${DECKHAVEN_WARNINGS})
    target_precompile_headers(deckhaven_pch PRIVATE ${DECKHAVEN_PCH_HEADERS})
endif()

# g++ collects its own garbage once its heap outgrows 128 MB, and again each time it doubles; a
# batch of test sources reaches 600 MB, and the collections (each walks the whole heap) cost the
# largest batch a sixth of its compile and the sanitized build a fourteenth of its CPU. Collecting
# only above a gigabyte leaves every unit of ours uncollected, for a fifth more memory at the peak
# (730 MB against 615 MB for that batch); the code generated is the same. Off for a machine short
# of memory.
option(DECKHAVEN_GCC_COLLECT_LATE "Let g++ collect its garbage only above a gigabyte" ON)
if(DECKHAVEN_GCC_COLLECT_LATE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(--param=ggc-min-expand=400 --param=ggc-min-heapsize=1048576)
endif()

# Warnings apply to our own targets only (not to system headers or generated code).
#   OPTIMIZED  compiled with -O2 in every build (code that runs inside the tests and tools and
#              must stay quick there); its flags differ, so it takes no precompiled header
#   PCH name   the target whose precompiled header it reuses (deckhaven_pch unless given; NONE
#              for a target of flags of its own)
function(deckhaven_target_options target)
    cmake_parse_arguments(PARSE_ARGV 1 options "OPTIMIZED" "PCH" "")
    target_compile_options(${target} PRIVATE ${DECKHAVEN_WARNINGS})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    if(NOT options_PCH)
        set(options_PCH deckhaven_pch)
    endif()
    if(options_OPTIMIZED)
        target_compile_options(${target} PRIVATE -O2)
    elseif(DECKHAVEN_PCH AND NOT options_PCH STREQUAL "NONE")
        target_precompile_headers(${target} REUSE_FROM ${options_PCH})
    endif()
endfunction()
