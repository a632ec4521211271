# The Debian package: `cpack -G DEB` in a build folder (scripts/package).
set(CPACK_PACKAGE_NAME enchant-calc)
set(CPACK_PACKAGE_VENDOR EnchantCalc)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Enchanting cost calculator (Monte Carlo)")
# Lines of at most 80 characters, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION
    "Estimates by Monte Carlo simulation what it costs to enchant a batch of
identical game items one level per round, and at which level the batch ends.
A window with a Russian interface (enchant-calc) and a headless runner
(enchant-run).")
set(CPACK_PACKAGE_CONTACT
    "EnchantCalc maintainers <maintainers@users.noreply.c-seed-dccbb3e5.example>")
# No symbol tables in the package: the build's debug data stays in the build folder.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its platform plugin at run time, so no library of ours names it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
# The runner loads ICU's common library, of the version of the headers it was built with, only
# when it needs a character class (runner/CharClassIcu.cpp), so dpkg-shlibdeps does not see it
# either: the package depends on it as the library's own package declares in its shlibs file,
# which is what dpkg-shlibdeps would have taken from it.
find_package(ICU REQUIRED COMPONENTS uc)
find_program(ENCHANT_DPKG_QUERY dpkg-query)
if(ENCHANT_DPKG_QUERY)
    string(REGEX MATCH "^[0-9]+" icuMajor "${ICU_VERSION}")
    get_filename_component(icuDirectory "${ICU_UC_LIBRARY}" DIRECTORY)
    file(REAL_PATH "${icuDirectory}" icuDirectory)
    set(icuLibrary "${icuDirectory}/libicuuc.so.${icuMajor}")
    execute_process(COMMAND "${ENCHANT_DPKG_QUERY}" -S "${icuLibrary}"
                    OUTPUT_VARIABLE icuOwner RESULT_VARIABLE icuStatus ERROR_QUIET)
    # "libicu72:amd64: /usr/lib/x86_64-linux-gnu/libicuuc.so.72"
    set(icuPackage "")
    if(icuOwner MATCHES "^([^ ,]+): ")
        set(icuPackage "${CMAKE_MATCH_1}")
    endif()
    if(icuStatus EQUAL 0 AND icuPackage)
        execute_process(COMMAND "${ENCHANT_DPKG_QUERY}" --control-show "${icuPackage}" shlibs
                        OUTPUT_VARIABLE icuShlibs RESULT_VARIABLE icuStatus ERROR_QUIET)
    endif()
    if(NOT icuStatus EQUAL 0 OR NOT icuShlibs MATCHES "(^|\n)libicuuc ${icuMajor} ([^\n]+)")
        message(FATAL_ERROR "no package's shlibs file names ${icuLibrary}")
    endif()
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${CMAKE_MATCH_2}")
endif()
# Tahoma for the window's layout; Qt's translations of its own texts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, qt6-translations-l10n")
include(CPack)
