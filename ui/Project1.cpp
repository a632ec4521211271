#include <QByteArray>
#include <cstdio>

#include "ErrorBox.h"
#include "StartUp.h"
#include "Unit1.h"

namespace {

// Without a display Qt aborts with a message about platform plugins; say what to do instead.
bool HasDisplay() {
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
    if (!HasDisplay()) {
        std::fputs(
            "enchant-calc: no display to open the window on (DISPLAY is not set).\n"
            "Start it from a desktop session, or under a virtual display: xvfb-run "
            "build/enchant-calc\n",
            stderr);
        return 1;
    }
    ui::Application application(argc, argv);
    ui::SetUpApplication(application);
    ui::TForm1 Form1;
    Form1.show();
    return ui::Application::exec();
}
