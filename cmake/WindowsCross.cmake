# What the cross build for Windows needs beyond the toolchain file: the header-only packages of
# the build machine, GoogleTest built from Debian's sources, and Wine to run the tests.

# CLI11 and nlohmann-json are headers under /usr/include, beside glibc's, which the cross
# compiler must never see: a folder of links to those two alone stands in for it.
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
foreach(folder CLI nlohmann)
    if(NOT EXISTS /usr/include/${folder})
        message(FATAL_ERROR "/usr/include/${folder} is missing: bash scripts/install-packages")
    endif()
    file(CREATE_LINK /usr/include/${folder} ${host_headers}/${folder} SYMBOLIC)
endforeach()
include_directories(SYSTEM ${host_headers})

# find_package() looks in this folder first, so the project's own find_package calls are kept.
set(json_version)
foreach(part MAJOR MINOR PATCH)
    file(STRINGS /usr/include/nlohmann/detail/abi_macros.hpp line
         REGEX "#define NLOHMANN_JSON_VERSION_${part} ")
    string(REGEX MATCH "${part} +([0-9]+)" line "${line}")
    list(APPEND json_version ${CMAKE_MATCH_1})
endforeach()
list(JOIN json_version . json_version)
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/nlohmann_json-config.cmake
     "if(NOT TARGET nlohmann_json::nlohmann_json)
    add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
endif()\n")
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/nlohmann_json-config-version.cmake
     "set(PACKAGE_VERSION ${json_version})
if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)
    set(PACKAGE_VERSION_COMPATIBLE FALSE)
else()
    set(PACKAGE_VERSION_COMPATIBLE TRUE)
endif()\n")

# GoogleTest from the sources of Debian's googletest package, compiled for Windows; built
# before the project's warning options, which are not its own.
set(gtest_source /usr/src/googletest)
if(NOT EXISTS ${gtest_source}/CMakeLists.txt)
    message(FATAL_ERROR "${gtest_source} is missing: bash scripts/install-packages")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${gtest_source} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/gtest-config.cmake
     "# The targets GTest::gtest and GTest::gtest_main come from ${gtest_source}.\n")

# The tests run under Wine, in prefixes of the build folder's own, made once here: wine-prefix,
# whose server stays up for a whole test run, and wine-prefix-serial for the tests that restart
# the server or change the prefix, one at a time, beside the others.
find_program(ENCHANT_WINE NAMES wine wine64)
if(ENCHANT_WINE)
    set(ENCHANT_WINEPREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
    set(ENCHANT_SERIAL_WINEPREFIX ${CMAKE_BINARY_DIR}/wine-prefix-serial)
    set(wine_run_permissions FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                              GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(wine_prefix ${ENCHANT_WINEPREFIX})
    configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run
                   ${wine_run_permissions} @ONLY)
    set(wine_prefix ${ENCHANT_SERIAL_WINEPREFIX})
    configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run-serial
                   ${wine_run_permissions} @ONLY)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
    if(NOT EXISTS ${ENCHANT_WINEPREFIX}/system.reg)
        message(STATUS "Making the Wine prefix ${ENCHANT_WINEPREFIX}")
        file(REMOVE_RECURSE ${ENCHANT_SERIAL_WINEPREFIX})
        # Not through wine-run, whose server stays a minute. No pipe to Wine either (its
        # services would hold it): wineboot returns before the prefix is written out, and the
        # server ends once it is.
        execute_process(COMMAND env WINEPREFIX=${ENCHANT_WINEPREFIX} WINEDEBUG=-all
                                WINEDLLOVERRIDES=mscoree,mshtml= sh -c
                                "${ENCHANT_WINE} wineboot -i </dev/null >/dev/null 2>&1; wineserver -w"
                        RESULT_VARIABLE wineboot_status)
        if(NOT wineboot_status EQUAL 0 OR NOT EXISTS ${ENCHANT_WINEPREFIX}/system.reg)
            message(FATAL_ERROR "wineboot could not make ${ENCHANT_WINEPREFIX}")
        endif()
    endif()
    # A copy of the first prefix, made while no server writes to it.
    if(NOT EXISTS ${ENCHANT_SERIAL_WINEPREFIX}/system.reg)
        message(STATUS "Making the Wine prefix ${ENCHANT_SERIAL_WINEPREFIX}")
        execute_process(COMMAND env WINEPREFIX=${ENCHANT_WINEPREFIX} sh -c
                                "wineserver -k 2>/dev/null; wineserver -w")
        execute_process(COMMAND cp -a ${ENCHANT_WINEPREFIX} ${ENCHANT_SERIAL_WINEPREFIX}
                        RESULT_VARIABLE copy_status)
        if(NOT copy_status EQUAL 0)
            message(FATAL_ERROR "could not copy ${ENCHANT_WINEPREFIX}")
        endif()
    endif()
else()
    message(WARNING "No Wine: the Windows tests cannot run here")
endif()
