// enchant-calc.exe: the calculator's window on Windows.

#include <windows.h>

#include <commctrl.h>

#include "ErrorBox.h"
#include "MainWindow.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    // The up-down class is registered for the spin fields' arrows.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);
    try {
        win::TForm1 form(instance);
        form.Show(showCommand);
        return form.RunMessageLoop();
    } catch (...) {
        // Any exception is shown with no owner window, and the program exits with 1.
        win::ShowCurrentException(nullptr);
        return 1;
    }
}
