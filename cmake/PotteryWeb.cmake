# The browser build's settings (emscripten 3.1.6): what every target compiles and links with,
# and the two kinds of program it makes: the game's page and test programs run under node.

# Our errors are exceptions; the game throws and catches them across the engine.
add_compile_options(-fexceptions)
# libc++ 13 has the coroutine library only in its Coroutines TS form (engine/core/detail/coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Emscripten's own SDL 1 is on unless told otherwise; the game links SDL2 from the prefix.
add_compile_options(-sUSE_SDL=0)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1 -sUSE_SDL=0)

# GL ES 3 is WebGL 2; OpenAL is the browser's audio (emscripten's own libraries).
add_library(pottery_web_gl INTERFACE)
target_link_options(pottery_web_gl INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
add_library(pottery_web_openal INTERFACE)
target_link_libraries(pottery_web_openal INTERFACE openal)

# A test program: node runs it on the machine's own files (the tests make temporary folders).
function(pottery_web_test_program target)
    target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
endfunction()
