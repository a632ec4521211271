#pragma once

#include <QApplication>
#include <QString>
#include <functional>

namespace ui {

// "Расчет заточки": heads the window and every error box.
QString ApplicationTitle();

// The one place where an exception that leaves an event handler becomes the error box: title
// "Расчет заточки", critical icon, one OK button. Then the program goes on.
class Application : public QApplication {
  public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Runs an event handler of ours and turns an exception leaving it into the error box. Qt's
// widget libraries are built without exceptions, so our handlers are wrapped where Qt calls them
// (slots, overridden event functions); the notify override is only the last net.
void ReportErrors(const std::function<void()>& handler);

// The message as the box shows it: a full stop appended when the last character's code is
// above that of the full stop.
QString ErrorBoxText(const QString& message);

// Shows the box, or hands the box text to the hook when one is set (tests never block on it).
void ShowError(const QString& message);
using ErrorHook = std::function<void(const QString& boxText)>;
void SetErrorHook(ErrorHook hook);

}  // namespace ui
