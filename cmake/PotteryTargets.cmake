# Helpers that give every folder's library, test and benchmark the same shape.

# pottery_library(<name> SOURCES ... [DEPS ...])
# A static library whose headers are included by their path from the repository root
# ("engine/core/component.h").
function(pottery_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# pottery_test(<name> LABEL <top folder> SOURCES ... [DEPS ...])
# One GoogleTest executable per folder; CTest labels it with its top folder so that
# `ctest -L <folder>` runs one subsystem.
function(pottery_test name)
    cmake_parse_arguments(ARG "" "LABEL" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES LABELS ${ARG_LABEL})
endfunction()

# pottery_bench(<name> SOURCES ... [DEPS ...])
function(pottery_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()
