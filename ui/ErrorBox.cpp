#include "ErrorBox.h"

#include <QAbstractButton>
#include <QIcon>
#include <QMessageBox>
#include <exception>
#include <utility>

#include "ErrorText.h"
#include "FormDescription.h"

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
        const std::string_view unknown = form::kUnknownErrorText;
        ShowError(QString::fromUtf8(unknown.data(), static_cast<qsizetype>(unknown.size())));
    }
}

// The window the box belongs to: the active one, else the program's window that is up.
QWidget* BoxOwner() {
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowType() == Qt::Window) {
            return window;
        }
    }
    return nullptr;
}

}  // namespace

QString ApplicationTitle() {
    const std::string_view title = form::MainWindow().title;
    return QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentException();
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
    return QString::fromStdString(form::ErrorBoxText(message.toStdString()));
}

void ShowError(const QString& message) {
    const QString text = ErrorBoxText(message);
    if (const ErrorHook& hook = InstalledHook()) {
        hook(text);
        return;
    }
    // A dialog of the window, modal to it (the window is disabled while the box is up), that a
    // window manager can neither minimise nor maximise.
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), text, QMessageBox::Ok, BoxOwner());
    // In this order: a message box made modal to its window turns itself into a sheet and drops
    // its flags.
    box.setWindowModality(Qt::WindowModal);
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    box.exec();
}

void SetErrorHook(ErrorHook hook) {
    InstalledHook() = std::move(hook);
}

}  // namespace ui
