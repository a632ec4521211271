// Saves a picture of the window after a START with the default settings, for the README:
//   window-screenshot OUTPUT.png
// Without a display it draws on Qt's offscreen platform, which reports a frame of its own; under
// X (xvfb-run) the window has the client area it gets on a desktop.

#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <cstdio>

#include "ErrorBox.h"
#include "Unit1.h"

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ui::Application application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fputs("usage: window-screenshot OUTPUT.png\n", stderr);
        return 2;
    }
    application.setApplicationDisplayName(ui::ApplicationTitle());
    ui::TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fputs("window-screenshot: the window was not shown\n", stderr);
        return 1;
    }
    form.Button1->click();
    QCoreApplication::processEvents();
    if (!form.grab().save(arguments.at(1))) {
        std::fprintf(stderr, "window-screenshot: cannot write %s\n", qPrintable(arguments.at(1)));
        return 1;
    }
    return 0;
}
