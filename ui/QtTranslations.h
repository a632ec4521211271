#pragma once

#include <QLocale>

namespace ui {

// Installs Qt's translation of its own texts (the standard context menus of the log and the
// fields, the buttons of the error box) for the locale's language, when the system has one.
// The program's own texts are Russian whatever the locale. Returns whether one was installed.
bool InstallQtTranslations(const QLocale& locale);

}  // namespace ui
