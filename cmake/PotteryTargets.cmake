# Helpers that give every folder's library, test and benchmark the same shape.

# pottery_library(<name> [SOURCES ...] [DEPS ...] [OBJECTS])
# A static library whose headers are included by their path from the repository root
# ("engine/core/component.h"); with no sources, an INTERFACE library (headers alone). With
# OBJECTS, an object library: its objects go whole into every executable that links it
# directly, so a static registration in it always runs.
function(pottery_library name)
    cmake_parse_arguments(ARG "OBJECTS" "" "SOURCES;DEPS" ${ARGN})
    if(NOT ARG_SOURCES)
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
        return()
    endif()
    if(ARG_OBJECTS)
        add_library(${name} OBJECT ${ARG_SOURCES})
    else()
        add_library(${name} STATIC ${ARG_SOURCES})
    endif()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# pottery_test(<name> LABEL <top folder> SOURCES ... [DEPS ...]
#              [NOT_ON_WEB sources ...] [WEB_LEAVES_OUT patterns ...])
# One GoogleTest executable per folder; CTest labels it with its subsystem and its layer (the
# first folder under tests/), so that `ctest -L pot` runs one subsystem and `ctest -L game` one
# layer. The browser build leaves out the sources named after
# NOT_ON_WEB and the tests matching WEB_LEAVES_OUT (GoogleTest patterns such as
# `CameraRendering.*`): tests of what node does not have (a GL device, threads, processes).
function(pottery_test name)
    cmake_parse_arguments(ARG "" "LABEL" "SOURCES;DEPS;NOT_ON_WEB;WEB_LEAVES_OUT" ${ARGN})
    if(EMSCRIPTEN AND ARG_NOT_ON_WEB)
        list(REMOVE_ITEM ARG_SOURCES ${ARG_NOT_ON_WEB})
    endif()
    set(filter "*")
    if(EMSCRIPTEN AND ARG_WEB_LEAVES_OUT)
        list(JOIN ARG_WEB_LEAVES_OUT ":" left_out)
        set(filter "-${left_out}")
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
    file(RELATIVE_PATH below_tests ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX REPLACE "/.*" "" layer "${below_tests}")
    set(labels ${ARG_LABEL})
    if(NOT layer STREQUAL ARG_LABEL)
        list(APPEND labels ${layer})
    endif()
    if(EMSCRIPTEN)
        # Run by node (the toolchain's emulator) and labelled `web` beside their folder.
        pottery_web_test_program(${name})
        list(APPEND labels web)
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        TEST_FILTER "${filter}"
        PROPERTIES LABELS "${labels}")
endfunction()

# pottery_bench(<name> SOURCES ... [DEPS ...])
function(pottery_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()
