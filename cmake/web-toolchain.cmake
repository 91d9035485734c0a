# The `web` preset's toolchain: the browser build's dependency prefix (built by scripts/web-deps,
# outside the source tree) and, through it, Emscripten's own toolchain file. The prefix is the
# cache's POTTERY_WEB_DEPS, else the environment's, else what scripts/web-deps --print-prefix
# says; it is kept in the cache so that later runs of CMake use the same one.
if(NOT POTTERY_WEB_DEPS)
    if(DEFINED ENV{POTTERY_WEB_DEPS})
        set(POTTERY_WEB_DEPS "$ENV{POTTERY_WEB_DEPS}")
    else()
        execute_process(
            COMMAND "${CMAKE_CURRENT_LIST_DIR}/../scripts/web-deps" --print-prefix
            OUTPUT_VARIABLE POTTERY_WEB_DEPS
            OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE _pottery_web_deps_found)
        if(NOT _pottery_web_deps_found EQUAL 0)
            message(FATAL_ERROR "scripts/web-deps --print-prefix failed: the web build needs its dependency prefix")
        endif()
    endif()
    set(POTTERY_WEB_DEPS "${POTTERY_WEB_DEPS}" CACHE PATH "The browser build's dependency prefix")
endif()
if(NOT EXISTS "${POTTERY_WEB_DEPS}/.complete")
    message(FATAL_ERROR "The web build's libraries are not built at ${POTTERY_WEB_DEPS}: run scripts/web-deps (or scripts/web)")
endif()
include("${POTTERY_WEB_DEPS}/toolchain.cmake")
