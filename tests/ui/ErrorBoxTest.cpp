// The error box: its text, and every way an exception reaches it.

#include <QAbstractButton>
#include <QEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <optional>
#include <stdexcept>

#include "ErrorBox.h"
#include "NumberText.h"
#include "WindowFixture.h"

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

// A window that knows whether a modal window keeps its input from it.
class BlockableWindow : public QWidget {
  public:
    // True from a WindowBlocked event until the next WindowUnblocked, that is, while a modal
    // window keeps input from this window.
    bool blocked = false;

  protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked) {
            blocked = event->type() == QEvent::WindowBlocked;
        }
        return QWidget::event(event);
    }
};

}  // namespace

class ErrorBoxTest : public QObject, protected windowtest::WindowFixture {
    Q_OBJECT

  private slots:
    // Each test's error texts go into errors_ instead of a box.
    void init() { CatchErrors(); }

    // Undoes CatchErrors after each test.
    void cleanup() { ReleaseErrors(); }

    // The rows fix the rule at the full stop's own code point, U+002E. '/' (U+002F) gets a full
    // stop. '-' (U+002D), '!' and ')', which lie below it, get none, and neither does a text that
    // already ends in '.'. The mask error ends in 's', so it gets a stop even though it holds full
    // stops earlier.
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
        // An empty message has no last character, so it stays empty.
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
        // kind picks what the handler throws: a conversion failure, a std::exception, or an int.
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
                    // The apostrophes are grouping marks. The expected message shows the digits
                    // without them, padded to 12.
                    calc::FieldValue("002'147'483'648");
                    break;
                case 1:
                    throw std::runtime_error("Floating point division by zero");
                default:
                    // A thrown value that is not an exception at all still reaches the box, with a
                    // fixed text.
                    throw 42;
            }
            finished = true;
        });
        // The throw ends the handler before its last line. ReportErrors catches the throw instead
        // of letting it leave the test.
        QVERIFY(!finished);
        // Each throw gives exactly one text, with its full stop added.
        QCOMPARE(errors_, QStringList{boxText});
    }

    void eventThatFailsInsideQtIsReported() {
        FailingObject failing;
        QEvent event(QEvent::User);
        // The exception is thrown while Qt delivers the event, not in code the test calls
        // directly. It must still reach the box as one message.
        QCoreApplication::sendEvent(&failing, &event);
        QCOMPARE(errors_, QStringList{QStringLiteral("Floating point division by zero.")});
    }

    // A plain message box: a dialog of the window, modal to it, with a critical icon and a plain
    // OK button, that offers neither minimise nor maximise.
    void boxIsAModalDialogOfTheWindow_data() {
        QTest::addColumn<bool>(
            "windowActive");  // else the window is up but another program has the focus
        QTest::newRow("window active") << true;
        QTest::newRow("window up, not active") << false;
    }

    void boxIsAModalDialogOfTheWindow() {
        QFETCH(bool, windowActive);
        // Stops catching errors, so that ShowError puts up a real message box.
        ReleaseErrors();
        BlockableWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (windowActive) {
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
        } else {
            // No window of the application is active, as when another program has the focus. The
            // box must still find its window as parent.
            QApplication::setActiveWindow(nullptr);
        }
        struct Box {
            QWidget* parent;
            Qt::WindowModality modality;
            bool windowBlocked;
            Qt::WindowFlags flags;
            QString title;
            QString text;
            QMessageBox::Icon icon;
            QMessageBox::StandardButtons buttons;
            bool okHasIcon;
        };
        std::optional<Box> seen;
        // ShowError waits until the box is closed, so a zero timer inspects the box from inside
        // its event loop. The timer records what it sees and accepts the box, which lets ShowError
        // return.
        QTimer::singleShot(0, this, [&] {
            for (QWidget* topLevel : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(topLevel); box && box->isVisible()) {
                    seen = Box{box->parentWidget(),
                               box->windowModality(),
                               window.blocked,
                               box->windowFlags(),
                               box->windowTitle(),
                               box->text(),
                               box->icon(),
                               box->standardButtons(),
                               !box->button(QMessageBox::Ok)->icon().isNull()};
                    box->accept();
                }
            }
        });
        ui::ShowError(QStringLiteral("Floating point division by zero"));
        QVERIFY(seen.has_value());
        QCOMPARE(seen->parent, &window);
        QCOMPARE(seen->modality, Qt::WindowModal);
        // The window was blocked while the box was up, which a window-modal box does to its
        // parent.
        QVERIFY(seen->windowBlocked);
        // Only the window type bits are compared, because the flags also carry hints.
        QCOMPARE(seen->flags & Qt::WindowType_Mask, Qt::Dialog);
        QVERIFY(!(seen->flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(seen->flags & Qt::WindowMaximizeButtonHint));
        QCOMPARE(seen->title, QStringLiteral("Расчет заточки"));
        QCOMPARE(seen->text, QStringLiteral("Floating point division by zero."));
        QCOMPARE(seen->icon, QMessageBox::Critical);
        QCOMPARE(seen->buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(!seen->okHasIcon);
        // Accepting the box unblocks the window again.
        QVERIFY(!window.blocked);
    }
};

int main(int argc, char** argv) {
    // The application object must exist before the test creates any window.
    ui::Application application(argc, argv);
    ErrorBoxTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ErrorBoxTest.moc"
