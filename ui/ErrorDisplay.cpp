/*
 * Turns exceptions that leave Qt's event handling, or a handler wrapped in ReportErrors, into an
 * error message. Both paths catch everything and call ShowCurrentException, which rethrows the
 * exception to choose its text. ShowError completes that text with ErrorBoxText and passes it to
 * the installed hook when one is set; otherwise it shows a modal critical box. The hook is a
 * function-local static that ShowError and SetErrorHook share.
 */
#include "ErrorDisplay.h"

#include <QMessageBox>
#include <exception>
#include <utility>

namespace ui {

namespace {

ErrorHook& InstalledHook() {
    static ErrorHook hook;
    return hook;
}

// Called inside a catch block: shows the exception being handled.
void ShowCurrentException() {
    try {
        throw;
    } catch (const std::exception& error) {
        ShowError(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowError(QStringLiteral("Unknown exception"));
    }
}

}  // namespace

QString ApplicationTitle() {
    return QStringLiteral("Расчет заточки");
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentException();
        // Returning false reports the event as unhandled, and the program carries on.
        return false;
    }
}

void ReportErrors(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        ShowCurrentException();
    }
}

QString ErrorBoxText(const QString& message) {
    // For example, "Out of range" becomes "Out of range.", while "Done!" stays as it is, because
    // '!' (0x21) is below '.' (0x2E).
    if (!message.isEmpty() && message.back() > u'.') {
        return message + u'.';
    }
    return message;
}

void ShowError(const QString& message) {
    const QString text = ErrorBoxText(message);
    if (const ErrorHook& hook = InstalledHook()) {
        hook(text);
        return;
    }
    // Modal over the active window, which stays disabled while the box is up.
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void SetErrorHook(ErrorHook hook) {
    InstalledHook() = std::move(hook);
}

}  // namespace ui
