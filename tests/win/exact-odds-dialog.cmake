# The "Точный расчет" dialog of the Windows window and its test under Wine.

add_executable(exact-odds-dialog-test ${CMAKE_CURRENT_LIST_DIR}/ExactOddsDialogTest.cpp)
target_link_libraries(exact-odds-dialog-test PRIVATE win oleacc oleaut32 ole32)
# The field scripts, shared with the form tests.
target_include_directories(exact-odds-dialog-test PRIVATE ${PROJECT_SOURCE_DIR}/tests/form)
if(ENCHANT_WINE)
    # At the window's 96 dpi and scaled by one and a half.
    add_test(NAME WindowsExactOddsDialog
             COMMAND env "WINE_DPIS=96 144" ${CMAKE_CURRENT_LIST_DIR}/with-wine-display.sh
                     ${CMAKE_BINARY_DIR}/wine-run-serial ${ENCHANT_SERIAL_WINEPREFIX}
                     $<TARGET_FILE:exact-odds-dialog-test>)
    # 77: no X server could start here. The program ends itself after three minutes without
    # an answer.
    set_tests_properties(WindowsExactOddsDialog PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600
                                                           RESOURCE_LOCK wine-prefix-serial
                                     ENVIRONMENT ${ENCHANT_WINE_ERRORS})
endif()
