// Paste into the window's fields on the xcb platform with an empty clipboard, as a fresh X
// session has it: no owner of the selection, so the platform's mime data holds no text. Qt 6.4's
// QPlainTextEdit crashed on it. Runs on a display of its own (with-openbox.sh).

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "ErrorBox.h"
#include "MoneyEdit.h"
#include "SpinEdit.h"
#include "Unit1.h"
#include "WindowFixture.h"

namespace {

// Ten seconds, both for the window to show and for focus to reach a field.
constexpr int kWaitMs = 10'000;

using FieldOf = std::function<QWidget*(ui::TForm1&)>;
using TextOf = std::function<QString(ui::TForm1&)>;

}  // namespace

// Lets the two std::function types be used as columns of QTest data.
Q_DECLARE_METATYPE(FieldOf)
Q_DECLARE_METATYPE(TextOf)

class EmptyClipboardPasteTest : public QObject, protected windowtest::WindowFixture {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // The path under test exists only on xcb, and the paste must find no text there. If
        // another program had put text on the clipboard, every row would test an ordinary paste
        // instead.
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
        QVERIFY(clipboard == nullptr || !clipboard->hasText());
    }

    void init() {
        // Each row gets a fresh, shown window. Its errors are caught into errors_ rather than
        // shown in a box.
        CatchErrors();
        NewForm();
        QVERIFY(ShowForm(kWaitMs));
    }

    void cleanup() {
        CloseForm();
        // Any error the window reported during the row fails that row, and the message lists the
        // errors.
        QVERIFY2(errors_.isEmpty(), qPrintable(UnexpectedErrors()));
    }

    void pasteSurvives_data() {
        QTest::addColumn<FieldOf>("field");
        QTest::addColumn<TextOf>("text");  // null: only that the window survives
        QTest::addColumn<bool>("afterARun");
        QTest::addColumn<QKeyCombination>("key");
        // Three fields, each tried with both paste keys. The log is also tried after Button1 has
        // run once.
        const FieldOf log = [](ui::TForm1& form) { return form.Memo1; };
        const TextOf logText = [](ui::TForm1& form) { return form.Memo1->toPlainText(); };
        const FieldOf money = [](ui::TForm1& form) { return form.MaskEdit1; };
        const TextOf moneyText = [](ui::TForm1& form) { return form.MaskEdit1->text(); };
        const FieldOf spin = [](ui::TForm1& form) { return form.SpinEdit3->Editor(); };
        // The spin field's editor replaces its selection with what is pasted, even nothing.
        const TextOf spinText = nullptr;
        const QKeyCombination ctrlV(Qt::ControlModifier, Qt::Key_V);
        const QKeyCombination shiftInsert(Qt::ShiftModifier, Qt::Key_Insert);
        QTest::newRow("log, Ctrl+V") << log << logText << false << ctrlV;
        QTest::newRow("log, Shift+Insert") << log << logText << false << shiftInsert;
        QTest::newRow("log after a run, Ctrl+V") << log << logText << true << ctrlV;
        QTest::newRow("log after a run, Shift+Insert") << log << logText << true << shiftInsert;
        QTest::newRow("money field, Ctrl+V") << money << moneyText << false << ctrlV;
        QTest::newRow("money field, Shift+Insert") << money << moneyText << false << shiftInsert;
        QTest::newRow("spin field, Ctrl+V") << spin << spinText << false << ctrlV;
        QTest::newRow("spin field, Shift+Insert") << spin << spinText << false << shiftInsert;
    }

    void pasteSurvives() {
        QFETCH(FieldOf, field);
        QFETCH(TextOf, text);
        QFETCH(bool, afterARun);
        QFETCH(QKeyCombination, key);
        if (afterARun) {
            // Clicking Button1 runs the calculation once before the paste.
            form_->Button1->click();
        }
        QWidget* target = field(*form_);
        target->setFocus();
        // Focus can arrive after setFocus returns on a real display, so the test waits for it
        // before pressing the key.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), target, kWaitMs);
        const QString before = text ? text(*form_) : QString();
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
        QVERIFY(form_->isVisible());
        if (text) {
            // Pasting nothing must leave the field's text exactly as it was.
            QCOMPARE(text(*form_), before);
        }
    }

    // Last: it leaves text on the clipboard.
    void logStillTakesPastedText() {
        // With text on the clipboard, the same key that did nothing in the rows above must now
        // paste it.
        QGuiApplication::clipboard()->setText(QStringLiteral("вставка"));
        form_->Memo1->clear();
        form_->Memo1->setFocus();
        QTest::keyClick(form_->Memo1, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form_->Memo1->toPlainText(), QStringLiteral("вставка"));
    }
};

int main(int argc, char** argv) {
    // The application object must exist before any widget. qExec runs the private slots in the
    // order they are declared, with init and cleanup around each one.
    ui::Application application(argc, argv);
    EmptyClipboardPasteTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "EmptyClipboardPasteTest.moc"
