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
# Tahoma for the window's layout; Qt's translations of its own texts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, qt6-translations-l10n")
include(CPack)
