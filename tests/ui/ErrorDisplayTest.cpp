// The error box: its text, and every way an exception reaches it.

#include <QEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "ErrorDisplay.h"
#include "NumberText.h"

namespace {

// An event handler of ours that fails.
class FailingObject : public QObject {
  public:
    // Throws from inside Qt's event delivery for a User event. Every other event goes to QObject
    // as usual.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) {
            throw std::runtime_error("Floating point division by zero");
        }
        return QObject::event(event);
    }
};

}  // namespace

class ErrorDisplayTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        shown_.clear();
        // The hook receives each error text instead of a box being shown, so the tests read the
        // texts from shown_. shown_ is cleared first, so each test sees only its own errors.
        ui::SetErrorHook([this](const QString& text) { shown_ << text; });
    }

    // With the hook removed, ShowError falls back to showing a message box.
    void cleanup() { ui::SetErrorHook(nullptr); }

    // The rows fix the rule at the full stop's code point, U+002E. '/' just above it gets a full
    // stop, while '-', '!' and ')' below it, and a final '.', get none.
    void fullStopFollowsALastCharacterAboveIt_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("boxText");
        QTest::newRow("letter") << "abc"
                                << "abc.";
        QTest::newRow("already a full stop") << "abc."
                                             << "abc.";
        QTest::newRow("digit") << "error 5"
                               << "error 5.";
        QTest::newRow("slash, just above") << "a/"
                                           << "a/.";
        QTest::newRow("hyphen, just below") << "a-"
                                            << "a-";
        QTest::newRow("exclamation mark") << "Stop!"
                                          << "Stop!";
        QTest::newRow("closing bracket") << "a (b)"
                                         << "a (b)";
        QTest::newRow("Cyrillic") << "Ошибка"
                                  << "Ошибка.";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("mask error") << "Invalid input value.  Use escape key to abandon changes"
                                    << "Invalid input value.  Use escape key to abandon changes.";
    }

    void fullStopFollowsALastCharacterAboveIt() {
        QFETCH(QString, message);
        QFETCH(QString, boxText);
        QCOMPARE(ui::ErrorBoxText(message), boxText);
    }

    void handlerExceptionsReachTheBox_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("boxText");
        // kind 0 converts a value too large for an int, kind 1 throws a std::exception, and any
        // other kind throws an int.
        QTest::newRow("conversion") << 0 << "'002147483648' is not a valid integer value.";
        QTest::newRow("standard exception") << 1 << "Floating point division by zero.";
        QTest::newRow("anything else") << 2 << "Unknown exception.";
    }

    void handlerExceptionsReachTheBox() {
        QFETCH(int, kind);
        QFETCH(QString, boxText);
        bool finished = false;
        ui::ReportErrors([&] {
            switch (kind) {
                case 0:
                    // The value is written with apostrophes as grouping marks. The message shows
                    // it as plain, zero-padded digits.
                    calc::FieldValue("002'147'483'648");
                    break;
                case 1:
                    throw std::runtime_error("Floating point division by zero");
                default:
                    throw 42;
            }
            finished = true;
        });
        // The throw ends the handler early. ReportErrors catches the throw instead of letting it
        // leave the test.
        QVERIFY(!finished);
        QCOMPARE(shown_, QStringList{boxText});
    }

    void eventThatFailsInsideQtIsReported() {
        FailingObject failing;
        QEvent event(QEvent::User);
        // The exception is thrown during Qt's own event delivery. It must still reach the hook, as
        // one text with its full stop.
        QCoreApplication::sendEvent(&failing, &event);
        QCOMPARE(shown_, QStringList{QStringLiteral("Floating point division by zero.")});
    }

    void boxIsModalCriticalWithOneOkButton() {
        // Without the hook, ShowError puts up a real box and waits for it. The zero timer
        // therefore runs inside the box's event loop and accepts the box, which lets ShowError
        // return.
        ui::SetErrorHook(nullptr);
        QMessageBox* seen = nullptr;
        bool modal = false;
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QTimer::singleShot(0, this, [&] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible()) {
                    seen = box;
                    // The box counts as modal only if it is the application's active modal widget
                    // while it is up.
                    modal = QApplication::activeModalWidget() == box;
                    title = box->windowTitle();
                    text = box->text();
                    icon = box->icon();
                    buttons = box->standardButtons();
                    box->accept();
                }
            }
        });
        ui::ShowError(QStringLiteral("Floating point division by zero"));
        QVERIFY(seen != nullptr);
        QVERIFY(modal);
        QCOMPARE(title, QStringLiteral("Расчет заточки"));
        QCOMPARE(text, QStringLiteral("Floating point division by zero."));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

  private:
    // The texts the hook received during the current test, in order.
    QStringList shown_;
};

int main(int argc, char** argv) {
    // The application object must exist before qExec runs the test slots.
    ui::Application application(argc, argv);
    ErrorDisplayTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ErrorDisplayTest.moc"
