# The Windows packages, from the cross build (scripts/build-windows --package): CPack's NSIS
# generator makes the installer enchant-calc-<version>-win64.exe, its ZIP generator the
# portable enchant-calc-<version>-win64.zip. Both hold what is installed into "." (the
# installation folder): enchant-run.exe, the icon, the licence and a short Russian README.txt,
# and the window, which win/ installs. The installer is made from the project's own NSIS script
# (windows/NSIS.template.in): Russian only, as the programs are.

# The icon, made from the PNGs of data/icons at build time.
find_program(ENCHANT_ICOTOOL icotool REQUIRED)
set(ENCHANT_ICON ${PROJECT_BINARY_DIR}/enchant-calc.ico)
set(icon_pngs ${CMAKE_CURRENT_LIST_DIR}/icons/enchant-calc-48.png
              ${CMAKE_CURRENT_LIST_DIR}/icons/enchant-calc-256.png)
add_custom_command(OUTPUT ${ENCHANT_ICON}
                   COMMAND ${ENCHANT_ICOTOOL} --create --output=${ENCHANT_ICON}
                           ${CMAKE_CURRENT_LIST_DIR}/icons/enchant-calc-48.png
                           --raw=${CMAKE_CURRENT_LIST_DIR}/icons/enchant-calc-256.png
                   DEPENDS ${icon_pngs}
                   COMMENT "Making enchant-calc.ico")
add_custom_target(windows-icon ALL DEPENDS ${ENCHANT_ICON})
install(FILES ${ENCHANT_ICON} DESTINATION .)

# The licence and the README with Windows line ends, for Notepad of any age; the README's
# byte-order mark makes Notepad and PowerShell read it as UTF-8.
set(ENCHANT_WINDOWS_LICENSE ${PROJECT_BINARY_DIR}/package/LICENSE)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${ENCHANT_WINDOWS_LICENSE} @ONLY NEWLINE_STYLE CRLF)
set(ENCHANT_WINDOWS_README ${PROJECT_BINARY_DIR}/package/README.txt)
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/README.txt.in ${ENCHANT_WINDOWS_README}
               @ONLY NEWLINE_STYLE CRLF)
install(FILES ${ENCHANT_WINDOWS_LICENSE} ${ENCHANT_WINDOWS_README} DESTINATION .)

set(CPACK_GENERATOR NSIS ZIP)
# Values reach the NSIS script as written here, backslashes and all.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME enchant-calc)
set(CPACK_PACKAGE_VENDOR EnchantCalc)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Enchanting cost calculator (Monte Carlo)")
set(CPACK_PACKAGE_FILE_NAME enchant-calc-${PROJECT_VERSION}-win64)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${ENCHANT_WINDOWS_LICENSE})
# The installer's version resource names the licence's copyright holder.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE CPACK_ENCHANT_COPYRIGHT REGEX "^Copyright "
     LIMIT_COUNT 1)
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/windows)

# The installation folder and the Start-menu folder: C:\Program Files\Расчет заточки.
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Расчет заточки")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY EnchantCalc)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# NSIS's Russian texts put the package name into sentences as it is ("Установка «Расчет
# заточки»"); the list of installed programs shows the display name.
set(CPACK_NSIS_PACKAGE_NAME "«Расчет заточки»")
set(CPACK_NSIS_DISPLAY_NAME "Расчет заточки")
# A 64-bit installer, which Wine runs without its 32-bit half and which writes the 64-bit view of
# the registry; a Unicode one, as the script is UTF-8 (an ANSI one would mangle the Cyrillic).
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MUI_ICON ${ENCHANT_ICON})
set(CPACK_NSIS_MUI_UNIICON ${ENCHANT_ICON})
# Shown beside the entry in the system's list of installed programs.
set(CPACK_NSIS_INSTALLED_ICON_NAME enchant-calc.ico)
# The window of win/, once built, is the Start-menu entry "Расчет заточки" (its link is made and
# removed by CPack); win/ installs it into "." itself.
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
if(TARGET enchant-calc)
    set(CPACK_PACKAGE_EXECUTABLES enchant-calc "Расчет заточки")
    # "Запустить «Расчет заточки»" on the finish page.
    set(CPACK_NSIS_MUI_FINISHPAGE_RUN enchant-calc.exe)
endif()
# The runner is a console program: its link opens a console in the installation folder (the
# link's working folder is the output path), in which it has shown its help.
set(CPACK_NSIS_CREATE_ICONS_EXTRA
    "SetOutPath '$INSTDIR'
  CreateShortCut '$SMPROGRAMS\\$STARTMENU_FOLDER\\Расчет заточки (enchant-run).lnk' '$SYSDIR\\cmd.exe' '/k enchant-run.exe --help' '$INSTDIR\\enchant-calc.ico'")
set(CPACK_NSIS_DELETE_ICONS_EXTRA
    "Delete '$SMPROGRAMS\\$MUI_TEMP\\Расчет заточки (enchant-run).lnk'")
include(CPack)
