# The manual pages, the Debian changelog and the copyright file, compressed as Debian keeps them.
# The runner's page is made by help2man from its --help and --version, so it lists the options
# as the program has them; runner/enchant-run.h2m adds the output forms and the examples.
find_program(HELP2MAN help2man)
find_program(GZIP gzip REQUIRED)
set(documents ${PROJECT_BINARY_DIR}/documents)
file(MAKE_DIRECTORY ${documents})

# gzip -9n: the same bytes for the same text, without a name or a time stamp inside.
function(add_compressed output source)
    add_custom_command(OUTPUT ${documents}/${output}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${documents}/${output}
        COMMAND ${GZIP} -9nf ${documents}/${output}
        DEPENDS ${source} VERBATIM)
endfunction()

# A package version that the changelog does not name would ship a changelog of another release.
file(STRINGS ${PROJECT_SOURCE_DIR}/data/changelog changelogTop LIMIT_COUNT 1)
if(NOT changelogTop MATCHES "^enchant-calc \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "data/changelog does not begin with version ${PROJECT_VERSION}")
endif()
add_compressed(changelog ${PROJECT_SOURCE_DIR}/data/changelog)

# DEP-5, the licence text from LICENSE, each line indented and blank lines as " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "^MIT License\n\n" "" licence "${licence}")
string(REGEX REPLACE "\n$" "" licence "${licence}")
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence " ${licence}")
file(WRITE ${documents}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: enchant-calc

Files: *
Copyright: 2026 EnchantCalc maintainers
License: Expat
${licence}
")

set(manuals ${documents}/changelog.gz)
if(HELP2MAN)
    add_custom_command(OUTPUT ${documents}/enchant-run.1.gz
        COMMAND ${HELP2MAN} --no-info --include=${PROJECT_SOURCE_DIR}/runner/enchant-run.h2m
                --output=${documents}/enchant-run.1 $<TARGET_FILE:enchant-run>
        COMMAND ${GZIP} -9nf ${documents}/enchant-run.1
        DEPENDS enchant-run ${PROJECT_SOURCE_DIR}/runner/enchant-run.h2m VERBATIM)
    list(APPEND manuals ${documents}/enchant-run.1.gz)
    install(FILES ${documents}/enchant-run.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
    message(STATUS "help2man not found: no manual page of enchant-run (Debian package help2man)")
endif()
if(ENCHANT_WINDOW)
    configure_file(${PROJECT_SOURCE_DIR}/data/enchant-calc.1.in ${documents}/enchant-calc.1.in @ONLY)
    add_compressed(enchant-calc.1 ${documents}/enchant-calc.1.in)
    list(APPEND manuals ${documents}/enchant-calc.1.gz)
    install(FILES ${documents}/enchant-calc.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
add_custom_target(documents ALL DEPENDS ${manuals})
install(FILES ${documents}/changelog.gz ${documents}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/enchant-calc)
