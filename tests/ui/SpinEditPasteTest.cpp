// Paste into the experiments field as a user does it on X, with real key and mouse events
// (xdotool): Ctrl+V, Shift+Insert, the context menu's paste and the middle button. Each goes
// through the field model, so a paste cut at the field's length never keeps half of a
// character of two UTF-16 units. Runs on a display of its own (with-openbox.sh).

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

#include "ErrorBox.h"
#include "SpinEdit.h"
#include "Unit1.h"
#include "WindowFixture.h"

namespace {

// Ten seconds, used both for each xdotool run and for each wait on the window.
constexpr int kWaitMs = 10'000;

// Runs xdotool and waits for it; the check fails, showing the command line, if it does not finish
// within the wait, ends abnormally or exits with a nonzero code.
void Xdotool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    QVERIFY2(process.waitForFinished(kWaitMs) && process.exitStatus() == QProcess::NormalExit &&
                 process.exitCode() == 0,
             qPrintable(QStringLiteral("xdotool ") + arguments.join(u' ')));
}

// Moves the pointer to a point in global screen coordinates and clicks the given button in X
// numbering, where 1 is the left button, 2 the middle and 3 the right.
void ClickAt(const QPoint& global, int button) {
    Xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
             QStringLiteral("click"), QString::number(button)});
}

// Walks the UTF-16 units: a high surrogate followed by a low one is a whole pair, and both units
// are skipped; any other surrogate is half a character. "10" followed by a lone high surrogate
// gives true, and "1" followed by a whole emoji gives false.
bool HoldsHalfACharacter(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        } else if (text[i].isSurrogate()) {
            return true;
        }
    }
    return false;
}

}  // namespace

class SpinEditPasteTest : public QObject, protected windowtest::WindowFixture {
    Q_OBJECT

  private slots:
    // xdotool drives an X server, so the tests only mean something on the xcb platform.
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    void init() {
        // Errors are caught before the form is made and shown, so an error box raised while
        // building or showing it is recorded too.
        CatchErrors();
        NewForm();
        QVERIFY(ShowForm(kWaitMs));
    }

    void cleanup() {
        CloseForm();
        // Any error box during a row fails it, and the message lists the errors.
        QVERIFY2(errors_.isEmpty(), qPrintable(UnexpectedErrors()));
    }

    // With "100" typed, one place is left of the field's four; the emoji takes two UTF-16 units,
    // so it does not fit, the text stays "100" and one rejection is counted. With "10" typed, the
    // "5" fits and the emoji is dropped, giving "105"; after "1", the emoji fits with no
    // rejection.
    void pasteKeepsWholeCharacters_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("expected");  // empty: any text of whole characters
        QTest::addColumn<int>("beeps");
        const QString emoji = QStringLiteral("😀");
        QTest::newRow("Ctrl+V, one place left") << "100" << emoji << "ctrl+v"
                                                << "100" << 1;
        QTest::newRow("Shift+Insert, one place left") << "100" << emoji << "shift+Insert"
                                                      << "100" << 1;
        QTest::newRow("Ctrl+V, the digit before it fits")
            << "10" << QStringLiteral("5") + emoji << "ctrl+v"
            << "105" << 1;
        QTest::newRow("Ctrl+V, it fits")
            << "1" << emoji << "ctrl+v" << QStringLiteral("1") + emoji << 0;
        QTest::newRow("context menu") << "100" << emoji << "menu"
                                      << "100" << 1;
        // The middle button pastes where it is pressed.
        QTest::newRow("middle button") << "10" << QStringLiteral("5") + emoji << "middle"
                                       << "" << 1;
    }

    // Each row types its start text with real key events, then pastes one way and checks the text
    // and the number of rejections.
    void pasteKeepsWholeCharacters() {
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, how);
        QFETCH(QString, expected);
        QFETCH(int, beeps);
        QLineEdit& editor = *form_->SpinEdit3->Editor();
        const QPoint centre = editor.mapToGlobal(editor.rect().center());
        // A left click into the middle of the field gives it the focus before any keys are sent.
        ClickAt(centre, 1);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), &editor, kWaitMs);
        // Selecting all first makes the typed text replace whatever the field held.
        Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
        Xdotool({QStringLiteral("type"), typed});
        QTRY_COMPARE_WITH_TIMEOUT(editor.text(), typed, kWaitMs);

        QGuiApplication::clipboard()->setText(pasted);
        // The primary selection is set as well as the clipboard, because the middle button pastes
        // the selection while the other ways paste the clipboard.
        QGuiApplication::clipboard()->setText(pasted, QClipboard::Selection);
        // The spy starts after the typing, so only rejections caused by the paste are counted.
        QSignalSpy rejected(&editor, &QLineEdit::inputRejected);
        if (how == u"menu") {
            // The menu runs a loop of its own until it closes: its item is clicked from a timer.
            bool pasteShown = false;
            QTimer poll;
            poll.setInterval(50);
            // The timer fires inside the menu's own loop; it does nothing until a popup menu is
            // active, then stops so the menu is handled only once.
            connect(&poll, &QTimer::timeout, this, [&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (menu == nullptr) {
                    return;
                }
                poll.stop();
                for (QAction* action : menu->actions()) {
                    // The paste item is found by QLineEdit's own translated "&Paste" text, matched
                    // as a prefix so a shortcut after it does not matter, and only when it is
                    // enabled.
                    if (action->text().startsWith(QLineEdit::tr("&Paste")) && action->isEnabled()) {
                        pasteShown = true;
                        const QPoint item =
                            menu->mapToGlobal(menu->actionGeometry(action).center());
                        // xdotool is started without waiting, so the slot returns at once and the
                        // menu's loop is free to receive the click.
                        QProcess::startDetached(
                            QStringLiteral("xdotool"),
                            {QStringLiteral("mousemove"), QString::number(item.x()),
                             QString::number(item.y()), QStringLiteral("click"),
                             QStringLiteral("1")});
                        return;
                    }
                }
                // With no enabled paste item the menu is closed, pasteShown stays false, and the
                // wait below fails when it runs out.
                menu->close();
            });
            poll.start();
            ClickAt(centre, 3);
            // The row goes on only once the paste item was clicked and the menu has closed.
            QTRY_VERIFY_WITH_TIMEOUT(pasteShown && QApplication::activePopupWidget() == nullptr,
                                     kWaitMs);
        } else if (how == u"middle") {
            ClickAt(centre, 2);
        } else {
            Xdotool({QStringLiteral("key"), how});
        }
        // Waits until the expected number of rejections arrives; the short wait after it and the
        // second count below catch any rejection that comes late.
        QTRY_COMPARE_WITH_TIMEOUT(rejected.count(), beeps, kWaitMs);
        QTest::qWait(100);  // nothing more arrives

        const QString shown = editor.text();
        QVERIFY2(!HoldsHalfACharacter(shown), qPrintable(shown));
        // The middle-button row cannot know where the "5" lands, so it only checks three whole
        // units, one of them the "5".
        if (expected.isEmpty()) {
            QCOMPARE(shown.size(), 3);
            QVERIFY(shown.contains(u'5'));
        } else {
            QCOMPARE(shown, expected);
        }
        QCOMPARE(rejected.count(), beeps);
    }
};

int main(int argc, char** argv) {
    ui::Application application(argc, argv);
    SpinEditPasteTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SpinEditPasteTest.moc"
