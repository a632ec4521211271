# The "Точный расчет" dialog of the Windows window and its test under Wine. The dialog is part of
# win/'s library where that is built; otherwise a library of its own here.
if(TARGET win)
    set(dialog_library win)
else()
    set(dialog_library exact-odds-dialog-win)
    set(win_folder ${CMAKE_CURRENT_LIST_DIR}/../../win)
    add_library(exact-odds-dialog-win STATIC
        ${win_folder}/ExactOddsDialog.cpp
        ${win_folder}/OddsChartWin32.cpp
    )
    target_include_directories(exact-odds-dialog-win PUBLIC ${win_folder})
    # As win/ builds its library: Windows 10 and later (GetDpiForWindow, WM_DPICHANGED).
    target_compile_definitions(exact-odds-dialog-win PUBLIC UNICODE _UNICODE _WIN32_WINNT=0x0A00
                                                            WINVER=0x0A00 NOMINMAX WIN32_LEAN_AND_MEAN)
    target_link_libraries(exact-odds-dialog-win PUBLIC form comctl32 gdi32 user32)
endif()

add_executable(exact-odds-dialog-test ${CMAKE_CURRENT_LIST_DIR}/ExactOddsDialogTest.cpp)
target_link_libraries(exact-odds-dialog-test PRIVATE ${dialog_library})
if(ENCHANT_WINE)
    # At the window's 96 dpi and scaled by one and a half.
    add_test(NAME WindowsExactOddsDialog
             COMMAND env "WINE_DPIS=96 144" ${CMAKE_CURRENT_LIST_DIR}/with-wine-display.sh ${CMAKE_BINARY_DIR}/wine-run
                     ${ENCHANT_WINEPREFIX} $<TARGET_FILE:exact-odds-dialog-test>)
    # 77: no X server could start here. The program ends itself after a minute without answer.
    set_tests_properties(WindowsExactOddsDialog PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180
                                                           RUN_SERIAL ON)
endif()
