// Qt's own texts follow the user's language; the window's own texts stay Russian.

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTranslator>
#include <memory>

#include "ErrorBox.h"
#include "QtTranslations.h"
#include "Unit1.h"

namespace {

// Collects the texts of the menu's items, skipping separators, and keeps only what comes before
// the first tab, so a shortcut shown after the text stays out of the comparison: "&Undo\tCtrl+Z"
// gives "&Undo", and a text with no tab is kept whole.
QStringList ActionTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator()) {
            texts << action->text().section(u'\t', 0, 0);
        }
    }
    return texts;
}

}  // namespace

class QtTranslationsTest : public QObject {
    Q_OBJECT

  private slots:
    // Deleting every translator the application owns makes each row start with none left over from
    // the row before, so one language cannot leak into the next.
    void cleanup() {
        // A translator leaves the application when it is deleted.
        qDeleteAll(qApp->findChildren<QTranslator*>());
    }

    // Each row gives a locale, whether installing Qt's translations for it is expected to succeed,
    // and the standard edit items expected in that language; the "C" locale has no translation, so
    // installing fails and Qt's English texts remain.
    void logMenuReadsInTheLocalesLanguage_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QStringList>("menu");
        const QStringList english{"&Undo",  "&Redo",  "Cu&t",      "&Copy",
                                  "&Paste", "Delete", "Select All"};
        QTest::newRow("Russian") << "ru_RU" << true
                                 << QStringList{"&Отменить действие", "&Повторить действие",
                                                "&Вырезать",          "&Копировать",
                                                "В&ставить",          "Удалить",
                                                "Выделить всё"};
        QTest::newRow("German") << "de_DE" << true
                                << QStringList{"&Rückgängig",    "Wieder&herstellen",
                                               "&Ausschneiden",  "&Kopieren",
                                               "Einf&ügen",      "Löschen",
                                               "Alles auswählen"};
        QTest::newRow("no translation: English") << "C" << false << english;
    }

    void logMenuReadsInTheLocalesLanguage() {
        QFETCH(QString, locale);
        QFETCH(bool, installed);
        QFETCH(QStringList, menu);
        // The translations are installed before the form and its menu are built, so the texts
        // those take are the installed ones.
        QCOMPARE(ui::InstallQtTranslations(QLocale(locale)), installed);
        ui::TForm1 form;
        form.Memo1->setPlainText(QStringLiteral("text"));
        // The caller owns the menu that is made, and the pointer deletes it when the row ends.
        const std::unique_ptr<QMenu> shown(form.CreateMemo1Menu(QPoint(5, 5)));
        // The window's own item follows the standard ones, the same in every language.
        QCOMPARE(ActionTexts(*shown), menu << QStringLiteral("Точный расчет…"));
        // The window's own texts are the same in every language.
        QCOMPARE(form.Button1->text(), QStringLiteral("СТАРТ"));
        QCOMPARE(form.Button2->text(), QStringLiteral("Выход"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Расчет заточки"));
    }
};

int main(int argc, char** argv) {
    // The application object is created before the test runs, so every slot runs under the
    // program's own application.
    ui::Application application(argc, argv);
    QtTranslationsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "QtTranslationsTest.moc"
