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

# Warnings apply to our own targets only (not to system headers or generated code).
function(deckhaven_target_options target)
    target_compile_options(${target} PRIVATE ${DECKHAVEN_WARNINGS})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()
