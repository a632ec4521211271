/*
 * Gives the application its internal and display names, its desktop file name and its window icon,
 * then installs Qt's translations for the system locale.
 */
#include "StartUp.h"

#include <QIcon>
#include <QLocale>

#include "ErrorBox.h"
#include "QtTranslations.h"
#include "Unit1.h"

namespace ui {

void SetUpApplication(QApplication& application) {
    application.setApplicationName(QStringLiteral("enchant-calc"));
    application.setApplicationDisplayName(ApplicationTitle());
    application.setDesktopFileName(QStringLiteral("enchant-calc"));
    application.setWindowIcon(ApplicationIcon());
    InstallQtTranslations(QLocale::system());
}

}  // namespace ui
