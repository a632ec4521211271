// The window as a window manager treats it: whole in its frame, maximise and restore, the error
// box, the log after a run. Runs on the xcb platform against a display that openbox manages
// (with-openbox.sh), with its stock title bar, a taller one or a higher dpi; reads what the
// window manager made of the windows with xprop, xwininfo and wmctrl. Places and sizes read from
// X are in the screen's pixels.

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "ErrorBox.h"
#include "MoneyEdit.h"
#include "Unit1.h"
#include "WindowFixture.h"

namespace {

// The client area the layout needs, in the window's own pixels.
constexpr QSize kClientSize(545, 567);
constexpr int kWaitMs = 10'000;

// The output of an X tool; fails the test when the tool does not run.
QString Tool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(kWaitMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        qWarning("%s did not finish", qPrintable(program));
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString WindowId(WId window) {
    return QStringLiteral("0x%1").arg(window, 0, 16);
}

// The values of a property of a window (of the root window without one), as xprop lists them.
QStringList Property(std::optional<WId> window, const QString& name) {
    const QStringList target = window ? QStringList{QStringLiteral("-id"), WindowId(*window)}
                                      : QStringList{QStringLiteral("-root")};
    const QString line = Tool(QStringLiteral("xprop"), target + QStringList{name}).trimmed();
    // "NAME(TYPE) = a, b" or, for a window, "NAME(WINDOW): window id # 0x…"
    qsizetype start = line.indexOf(u'=');
    if (start < 0) {
        start = line.indexOf(u'#');
    }
    if (start < 0) {
        return {};
    }
    QStringList values = line.mid(start + 1).split(u',', Qt::SkipEmptyParts);
    for (QString& value : values) {
        value = value.trimmed();
    }
    return values;
}

QList<int> Numbers(const QStringList& values) {
    QList<int> numbers;
    for (const QString& value : values) {
        numbers << value.toInt(nullptr, 0);  // decimal or 0x…
    }
    return numbers;
}

// The window's client area, where the window manager put it.
QRect ClientGeometry(WId window) {
    const QString info =
        Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), WindowId(window)});
    const auto field = [&](const char* name) {
        const QRegularExpression pattern(QString::fromLatin1(name) +
                                         QStringLiteral(":\\s+(-?\\d+)"));
        return pattern.match(info).captured(1).toInt();
    };
    return {field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
            field("Height")};
}

QMargins FrameExtents(WId window) {
    const QList<int> extents = Numbers(Property(window, QStringLiteral("_NET_FRAME_EXTENTS")));
    return extents.size() == 4 ? QMargins(extents[0], extents[2], extents[1], extents[3])
                               : QMargins();
}

// The window with its frame.
QRect OuterGeometry(WId window) {
    return ClientGeometry(window).marginsAdded(FrameExtents(window));
}

bool IsMaximised(WId window) {
    const QStringList state = Property(window, QStringLiteral("_NET_WM_STATE"));
    return state.contains(u"_NET_WM_STATE_MAXIMIZED_VERT") &&
           state.contains(u"_NET_WM_STATE_MAXIMIZED_HORZ");
}

QRect WorkArea() {
    const QList<int> area = Numbers(Property(std::nullopt, QStringLiteral("_NET_WORKAREA")));
    return area.size() >= 4 ? QRect(area[0], area[1], area[2], area[3]) : QRect();
}

double PixelRatio() {
    return QGuiApplication::primaryScreen()->devicePixelRatio();
}

QSize ClientSizeOnScreen() {
    return kClientSize * PixelRatio();
}

// The window centred on the screen: its client area as the layout needs it, in the frame the
// window manager gives it.
QRect ScreenCentre(WId window) {
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size() * PixelRatio();
    const QSize outer = ClientSizeOnScreen().grownBy(FrameExtents(window));
    return QRect(
        QPoint((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2),
        outer);
}

}  // namespace

class WindowManagerTest : public QObject, protected windowtest::WindowFixture {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(Tool(QStringLiteral("xprop"),
                     {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                    .contains(u"window id"));
    }

    void init() {
        CatchErrors();
        NewForm();
        QVERIFY(ShowForm(kWaitMs));
        // Framed and placed: the window manager reports the frame, and the window is centred in it.
        QTRY_VERIFY_WITH_TIMEOUT(!FrameExtents(Window()).isNull(), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(OuterGeometry(Window()), ScreenCentre(Window()), kWaitMs);
    }

    void cleanup() {
        CloseForm();
        QVERIFY2(errors_.isEmpty(), qPrintable(UnexpectedErrors()));
    }

    // Whatever the title bar's height and the dpi: the client area is what the layout needs, so
    // that "Выход" and the credit line stand whole in it.
    void everyControlLiesInsideTheClientArea() {
        const QMargins frame = FrameExtents(Window());
        qInfo("frame %d, %d, %d, %d at %g pixels a pixel", frame.left(), frame.top(), frame.right(),
              frame.bottom(), PixelRatio());
        QCOMPARE(ClientGeometry(Window()).size(), ClientSizeOnScreen());
        QCOMPARE(form_->size(), kClientSize);
        for (const QWidget* control : form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!control->isHidden()) {
                QVERIFY2(form_->rect().contains(control->geometry()),
                         qPrintable(control->objectName()));
            }
        }
        QVERIFY(form_->rect().contains(form_->Button2->geometry()));
        QVERIFY(form_->rect().contains(form_->Label13->geometry()));
    }

    void showsItsIconInTheTitleBar() {
        const QString icon =
            Tool(QStringLiteral("xprop"),
                 {QStringLiteral("-id"), WindowId(Window()), QStringLiteral("_NET_WM_ICON")});
        QVERIFY2(icon.contains(u"Icon (48 x 48)"), qPrintable(icon.left(200)));
    }

    void maximiseAndRestore_data() {
        QTest::addColumn<QString>("by");
        QTest::newRow("wmctrl") << "wmctrl";
        QTest::newRow("double click on the title") << "title";
    }

    // Twice: the first maximise is the one that used to go wrong.
    void maximiseAndRestore() {
        QFETCH(QString, by);
        const WId window = Window();
        const QRect workArea = WorkArea();
        QVERIFY(!workArea.isEmpty());
        for (int round = 1; round <= 2; ++round) {
            ToggleMaximised(by, true);
            QTRY_VERIFY_WITH_TIMEOUT(IsMaximised(window), kWaitMs);
            // Its widest, in the corner of the work area, in the frame of a maximised window.
            QTRY_COMPARE_WITH_TIMEOUT(
                OuterGeometry(window),
                QRect(workArea.topLeft(), ClientSizeOnScreen().grownBy(FrameExtents(window))),
                kWaitMs);
            QTRY_VERIFY_WITH_TIMEOUT(form_->isMaximized(), kWaitMs);

            ToggleMaximised(by, false);
            QTRY_VERIFY_WITH_TIMEOUT(!IsMaximised(window), kWaitMs);
            QTRY_COMPARE_WITH_TIMEOUT(OuterGeometry(window), ScreenCentre(window), kWaitMs);
            QTRY_VERIFY_WITH_TIMEOUT(!form_->isMaximized(), kWaitMs);
        }
    }

    void errorBoxIsAPlainDialogOfTheWindow() {
        ReleaseErrors();
        struct Seen {
            QStringList transientFor;
            QStringList type;
            QStringList allowed;
            QStringList state;
            QList<int> motifHints;
            bool okHasIcon = false;
        };
        std::optional<Seen> seen;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(window);
                if (box == nullptr || !box->isVisible()) {
                    continue;
                }
                const WId id = box->winId();
                // Managed once the window manager has said what it allows; the test fails on
                // the empty list if that never comes.
                const QStringList allowed = Property(id, QStringLiteral("_NET_WM_ALLOWED_ACTIONS"));
                if (allowed.isEmpty() && ++pollsOfUnmanagedBox_ < 100) {
                    return;
                }
                seen = Seen{Property(id, QStringLiteral("WM_TRANSIENT_FOR")),
                            Property(id, QStringLiteral("_NET_WM_WINDOW_TYPE")),
                            allowed,
                            Property(id, QStringLiteral("_NET_WM_STATE")),
                            Numbers(Property(id, QStringLiteral("_MOTIF_WM_HINTS"))),
                            !box->button(QMessageBox::Ok)->icon().isNull()};
                box->accept();
            }
        });
        poll.start(50);
        // A mask error: a position of the item price blanked, then Tab.
        form_->MaskEdit1->setFocus();
        QTest::keyClick(form_->MaskEdit1, Qt::Key_Delete);
        QTest::keyClick(form_->MaskEdit1, Qt::Key_Tab);
        QTRY_VERIFY_WITH_TIMEOUT(seen.has_value(), kWaitMs);
        poll.stop();

        QVERIFY(!seen->transientFor.isEmpty());
        QCOMPARE(seen->transientFor.front().toULongLong(nullptr, 16), quint64(Window()));
        // Qt names the ordinary type after it for window managers that know no dialogs.
        QVERIFY(!seen->type.isEmpty());
        QCOMPARE(seen->type.front(), QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG"));
        QVERIFY2(!seen->allowed.isEmpty(), "the window manager did not manage the box");
        for (const char* action : {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                                   "_NET_WM_ACTION_RESIZE"}) {
            QVERIFY2(!seen->allowed.contains(QString::fromLatin1(action)),
                     qPrintable(seen->allowed.join(u' ')));
        }
        // Openbox lists _NET_WM_ACTION_MINIMIZE for every dialog, whatever the window asks for
        // (it then minimises the box together with its window). The box asks for neither
        // minimise nor maximise, as a function or as a button.
        constexpr int kMotifFunctionsAndDecorations = 0x3;
        constexpr int kMotifMinimiseAndMaximise = 0x8 | 0x10;
        constexpr int kMotifMinimiseAndMaximiseButtons = 0x20 | 0x40;
        QCOMPARE(seen->motifHints.size(), 5);
        QCOMPARE(seen->motifHints[0] & kMotifFunctionsAndDecorations,
                 kMotifFunctionsAndDecorations);
        QCOMPARE(seen->motifHints[1] & kMotifMinimiseAndMaximise, 0);
        QCOMPARE(seen->motifHints[2] & kMotifMinimiseAndMaximiseButtons, 0);
        QVERIFY(seen->allowed.contains(u"_NET_WM_ACTION_CLOSE"));
        QVERIFY2(seen->state.contains(u"_NET_WM_STATE_MODAL"), qPrintable(seen->state.join(u' ')));
        QVERIFY(!seen->okHasIcon);
    }

    void logShowsItsLastLineAfterARun() {
        form_->Button1->click();
        QPlainTextEdit& log = *form_->Memo1;
        QVERIFY(log.isVisible());
        const QTextBlock finish = log.document()->lastBlock();
        QCOMPARE(finish.text(), QStringLiteral("-------------Финиш-------------"));
        QTRY_VERIFY_WITH_TIMEOUT(
            log.viewport()->rect().contains(log.cursorRect(QTextCursor(finish))), kWaitMs);
        QCOMPARE(log.textCursor().block().blockNumber(), finish.blockNumber());
    }

  private:
    WId Window() const { return form_->winId(); }

    void ToggleMaximised(const QString& by, bool maximise) {
        const WId window = Window();
        if (by == u"wmctrl") {
            Tool(
                QStringLiteral("wmctrl"),
                {QStringLiteral("-i"), QStringLiteral("-r"), WindowId(window), QStringLiteral("-b"),
                 (maximise ? QStringLiteral("add") : QStringLiteral("remove")) +
                     QStringLiteral(",maximized_vert,maximized_horz")});
            return;
        }
        // The middle of the title bar, between the frame's top and the client area.
        const QRect outer = OuterGeometry(window);
        const QList<int> extents = Numbers(Property(window, QStringLiteral("_NET_FRAME_EXTENTS")));
        const int titleHeight = extents.size() == 4 ? extents[2] : 0;
        QVERIFY(titleHeight > 4);
        const QPoint title(outer.left() + outer.width() / 3, outer.top() + titleHeight / 2);
        Tool(QStringLiteral("xdotool"),
             {QStringLiteral("mousemove"), QString::number(title.x()), QString::number(title.y()),
              QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
              QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
    }

    int pollsOfUnmanagedBox_ = 0;
};

int main(int argc, char** argv) {
    ui::Application application(argc, argv);
    WindowManagerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowManagerTest.moc"
