/*
 * Loads Qt's own qtbase translation for a locale from Qt's translations directory and installs it
 * on the running application.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace ui {

bool InstallQtTranslations(const QLocale& locale) {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) {
        return false;
    }
    // Parented to the application; if loading fails, the unique_ptr deletes it on return.
    auto translator = std::make_unique<QTranslator>(application);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return false;
    }
    // Owned by the application from here on.
    return QCoreApplication::installTranslator(translator.release());
}

}  // namespace ui
