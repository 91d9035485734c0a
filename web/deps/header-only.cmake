# Writes CMake package files for the header-only libraries that scripts/web-deps copies into
# PREFIX/header-only: INTERFACE targets named as the native packages name them, fmt in its
# header-only mode (the prefix has no libfmt).
#   cmake -DPREFIX=... -DFMT_VERSION=... -DGLM_VERSION=... -DJSON_VERSION=... -P header-only.cmake
include(CMakePackageConfigHelpers)

function(header_only_package package version targets definitions)
    set(dir "${PREFIX}/lib/cmake/${package}")
    set(text "# ${package} ${version}, header-only, from the headers in the prefix.\n")
    string(APPEND text "get_filename_component(_headers \"\${CMAKE_CURRENT_LIST_DIR}/../../../header-only\" ABSOLUTE)\n")
    foreach(target IN LISTS targets)
        string(APPEND text "if(NOT TARGET ${target})\n"
            "    add_library(${target} INTERFACE IMPORTED)\n"
            "    set_target_properties(${target} PROPERTIES\n"
            "        INTERFACE_INCLUDE_DIRECTORIES \"\${_headers}\"\n"
            "        INTERFACE_COMPILE_DEFINITIONS \"${definitions}\")\n"
            "endif()\n")
    endforeach()
    string(APPEND text "unset(_headers)\n")
    file(WRITE "${dir}/${package}Config.cmake" "${text}")
    write_basic_package_version_file("${dir}/${package}ConfigVersion.cmake" VERSION "${version}"
        COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
endfunction()

header_only_package(fmt "${FMT_VERSION}" "fmt::fmt;fmt::fmt-header-only" "FMT_HEADER_ONLY=1")
header_only_package(glm "${GLM_VERSION}" "glm::glm" "")
header_only_package(nlohmann_json "${JSON_VERSION}" "nlohmann_json::nlohmann_json" "")
