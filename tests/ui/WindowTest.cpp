// The window as the user meets it: its controls, their layout and defaults, and the START and
// Exit buttons driving whole runs. Runs on the offscreen platform; an error box never opens, its
// text goes to a list that every test must leave empty unless it expects an error.

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "ErrorBox.h"
#include "FormDescription.h"
#include "MoneyEdit.h"
#include "SpinEdit.h"
#include "TahomaFont.h"
#include "Unit1.h"
#include "WindowFixture.h"

namespace {

using ui::TForm1;

// The client area the layout needs; the window is that with whatever frame is around it.
constexpr QSize kClientSize(545, 567);
// The narrowest client width the window allows; with kDefaultFrame's four pixels a side the window
// is 529 + 8 = 537 wide.
constexpr int kMinClientWidth = 529;
// What the window assumes where the window system reports no frame.
constexpr QMargins kDefaultFrame(4, 30, 4, 4);

// Offscreen the window system may report no frame at all; the window is then measured with
// kDefaultFrame, so a 545 × 567 client gives a 553 × 601 window.
QMargins FrameOf(const QWidget& window) {
    const QMargins reported = window.windowHandle()->frameMargins();
    return reported.isNull() ? kDefaultFrame : reported;
}

// The client size grown by the frame, the size the window is centred by.
QSize OuterSize(const QWidget& window) {
    const QMargins frame = FrameOf(window);
    return window.size().grownBy(frame);
}

// The direct child of the window that holds the widget (a spin field for its editor).
QWidget* ControlOf(const TForm1& form, QWidget* widget) {
    // Climbs from the widget to the ancestor whose parent is the form itself, so a spin field's
    // editor maps to the spin field; a widget outside the form, or null, gives null.
    while (widget != nullptr && widget->parentWidget() != &form) {
        widget = widget->parentWidget();
    }
    return widget;
}

// Split on '\n' alone, so each empty line of the log stays an empty entry, like the blank line
// Chance100Log puts after each experiment.
QStringList LogLines(const TForm1& form) {
    return form.Memo1->toPlainText().split(u'\n');
}

// The caption over the hidden log while a run is busy: Caption(2, 3) names the second of three
// experiments.
QString Caption(int experiment, int experiments) {
    return QStringLiteral("Идет расчет (эксперимент %1 из %2)").arg(experiment).arg(experiments);
}

// One START with chance 100 and two items: every item reaches +14 in every experiment. Prices:
// item 1000, scroll 11, blessed scroll 13.
QStringList Chance100Log(int experiments, bool blessed) {
    // Built line by line so that a test can compare the log exactly, one line per entry.
    QStringList log{QStringLiteral("-------------Старт-------------")};
    for (int experiment = 0; experiment < experiments; ++experiment) {
        // Eleven lines, +4 to +14, each with a "+" for both items, since at chance 100 no item
        // ever fails.
        for (int level = 4; level <= 14; ++level) {
            log << QStringLiteral("точим на +%1 :  +  + ").arg(level);
        }
        // The sums at these prices: 2 × 1'000 = 2'000; 6 scrolls × 11 = 66 for +1 to +3; after
        // that 11 levels × 2 items = 22 scrolls, 22 × 11 = 242 or, blessed, 22 × 13 = 286; the
        // total is 2'000 + 66 + 242 = 2'308, or 2'352 with blessed scrolls.
        log << QStringLiteral("На покупку 2 предмета(ов) по 1'000 адден нужно 2'000 адден")
            << QStringLiteral(
                   "На покупку 6 скролов для заточки 2 предметов до уровня +3 нужно 66 адден")
            << QStringLiteral(
                   "На покупку скролов для заточки предметов после уровня +3 нужно %1 "
                   "адден")
                   .arg(blessed ? 286 : 242)
            << QStringLiteral("Для начала заточки необходимо иметь %1 адден")
                   .arg(blessed ? QStringLiteral("2'352") : QStringLiteral("2'308"))
            << QStringLiteral("От сломанных предметов останеться кристаллов на сумму 0 аденн")
            << QStringLiteral("У нас остался 2 предмет заточенный на +14") << QString();
    }
    // The tally: no item stopped at +4 to +13, and every experiment's items reached +14, so +14
    // shows the count of experiments at 100%.
    log << QStringLiteral("-------------Итого-------------");
    for (int level = 4; level <= 13; ++level) {
        log << QStringLiteral("+%1 : 0 (0%)").arg(level);
    }
    log << QStringLiteral("+14 : %1 (100%)").arg(experiments)
        << QStringLiteral("-------------Финиш-------------");
    return log;
}

// Calls the function at every message processing of the run, until destroyed.
class RunProbe : public QObject {
  public:
    // Posts its first call at once, so the function runs at the next event processing, which for a
    // run is inside the run itself; the probes here are scoped so they are destroyed right after
    // the click returns.
    explicit RunProbe(std::function<void()> observe) : observe_(std::move(observe)) { Post(); }

  private:
    // Queued rather than direct: a direct call would recurse at once, while each queued call waits
    // for the next round of event processing and then queues the next one; destroying the probe
    // drops the pending call.
    void Post() {
        QMetaObject::invokeMethod(
            this,
            [this] {
                observe_();
                Post();
            },
            Qt::QueuedConnection);
    }

    std::function<void()> observe_;
};

// Whether the log's view shows the whole of the line.
bool LogLineIsVisible(const QPlainTextEdit& log, const QTextBlock& line) {
    // A caret at the start of the line, in viewport coordinates; the line counts as visible when
    // that caret's whole rectangle lies inside the viewport.
    const QRect lineRect = log.cursorRect(QTextCursor(line));
    return log.viewport()->rect().contains(lineRect);
}

// Records the text of a label each time it is painted.
class PaintedTexts : public QObject {
  public:
    // The filter sees each paint event before the label handles it, so last_ holds the text that
    // was being painted most recently.
    explicit PaintedTexts(QLabel& label) : label_(label) { label.installEventFilter(this); }
    QString last() const { return last_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &label_ && event->type() == QEvent::Paint) {
            last_ = label_.text();
        }
        // False lets the label go on and paint as usual.
        return false;
    }

  private:
    QLabel& label_;
    QString last_;
};

// Calls the function with the first message box that shows, then closes it. Stops looking when
// destroyed.
class BoxCatcher : public QObject {
  public:
    // Polls every 5 ms; a modal box runs its own event loop, which still delivers this timer, so a
    // box is found while it waits for the user.
    explicit BoxCatcher(std::function<void(QMessageBox&)> inspect) : inspect_(std::move(inspect)) {
        startTimer(5);
    }
    int caught() const { return caught_; }

  protected:
    // Each visible box found is counted, inspected and accepted, which ends its loop; a test that
    // expects exactly one box checks caught() afterwards.
    void timerEvent(QTimerEvent*) override {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible()) {
                ++caught_;
                inspect_(*box);
                box->accept();
            }
        }
    }

  private:
    std::function<void(QMessageBox&)> inspect_;
    int caught_ = 0;
};

// The item of a field's context menu whose text starts with the given one, chosen as the user
// chooses it: the menu opened by the context menu event, the item triggered, the menu closed.
// False when the item is disabled.
bool ChooseFromContextMenu(QWidget& field, const QString& item) {
    // The timer is set before the event is sent so that it fires inside the menu's own event loop,
    // which the context menu event starts, while the menu is the active popup.
    bool chosen = false;
    QTimer::singleShot(0, &field, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return;
        }
        // Matched by prefix, since an item's text may carry more after it, such as its shortcut; a
        // disabled item is not taken.
        for (QAction* action : menu->actions()) {
            if (action->text().startsWith(item) && action->isEnabled()) {
                menu->setActiveAction(action);
                // Return triggers the active item and closes the menu, as the user's keyboard
                // choice would.
                QTest::keyClick(menu, Qt::Key_Return);
                chosen = true;
                return;
            }
        }
        // No enabled matching item: the menu is closed so that its loop ends and the call returns
        // false.
        menu->close();
    });
    // A keyboard-reason event near the field's top-left corner, with the global point the menu
    // opens at.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2),
                            field.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&field, &event);
    return chosen;
}

// Ends an event loop that a broken Exit would leave running, failing the test instead.
void ExitLoopAfterAMinute() {
    // Exit code 1 makes the test's QCOMPARE of exec() against 0 fail when nothing ended the loop
    // within a minute, instead of hanging.
    QTimer::singleShot(60'000, qApp, [] { QCoreApplication::exit(1); });
}

}  // namespace

// Offscreen tests: each test gets a fresh, shown and active window from init and closes it in
// cleanup.
class WindowTest : public QObject, protected windowtest::WindowFixture {
    Q_OBJECT

  private slots:
    void init() {
        CatchErrors();
        NewForm();
        // The test stops here if the window never becomes active; the focus and key tests below
        // need an active window.
        QVERIFY(ShowAndActivateForm());
    }

    void cleanup() {
        // Checked after closing: a test that expects an error must take it with TakeErrors before
        // it ends, or the test fails here.
        CloseForm();
        QVERIFY2(errors_.isEmpty(), qPrintable(UnexpectedErrors()));
    }

    void startsWithItsDefaults() {
        TForm1& form = *form_;
        QCOMPARE(form.windowTitle(), QStringLiteral("Расчет заточки"));
        for (ui::MoneyEdit* field :
             {form.MaskEdit1, form.MaskEdit3, form.MaskEdit4, form.MaskEdit5, form.MaskEdit6}) {
            // Every money field starts at zero in the mask's full form.
            QCOMPARE(field->text(), QStringLiteral("000'000'000'000"));
        }
        QCOMPARE(form.SpinEdit4->Value(), 15);
        QCOMPARE(form.SpinEdit2->Value(), 40);
        QCOMPARE(form.SpinEdit3->Value(), 100);
        QCOMPARE(form.SpinEdit1->Value(), 1);
        QVERIFY(!form.CheckBox1->isChecked());
        // The description is two lines, hence exactly one line break.
        QCOMPARE(form.StaticText1->text().count(u'\n'), 1);
        QVERIFY(form.StaticText1->text().startsWith(u"Программа для расчета стоимости"));
        QCOMPARE(form.Label13->text().count(u'\n'), 1);

        // The item price has the focus from the start, with only its first digit selected.
        QCOMPARE(QApplication::focusWidget(), form.MaskEdit1);
        QCOMPARE(form.MaskEdit1->selectionStart(), 0);
        QCOMPARE(form.MaskEdit1->selectedText(), QStringLiteral("0"));

        QVERIFY(form.Memo1->toPlainText().isEmpty());
        QVERIFY(form.Memo1->isVisible());
        QVERIFY(!form.Memo1->isReadOnly());
        QCOMPARE(form.Label12->text(), QStringLiteral("Идет расчет ...."));
        // Label12 lies under the log: at its centre childAt finds a part of Memo1, which ControlOf
        // maps to Memo1, so the caption is hidden while no run is busy.
        QCOMPARE(ControlOf(form, form.childAt(form.Label12->geometry().center())), form.Memo1);
    }

    void isCentredOnThePrimaryScreen() {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QSize outer = OuterSize(*form_);
        // Centred on the outer size; std::max keeps the top-left on screen when the window is
        // larger: a screen 1000 wide gives x = (1000 - 553) / 2 = 223, one 500 wide gives max(0,
        // -26) = 0.
        const QPoint expected(screen.left() + std::max(0, (screen.width() - outer.width()) / 2),
                              screen.top() + std::max(0, (screen.height() - outer.height()) / 2));
        QCOMPARE(form_->pos(), expected);
    }

    void onlyTheWidthChanges_data() {
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("as built") << kClientSize << kClientSize;
        // Larger requests are limited to 545 × 567; a smaller one keeps the height 567 and stops
        // the width at 529, and 537 lies between those widths, so it is kept.
        QTest::newRow("larger") << QSize(900, 900) << kClientSize;
        QTest::newRow("smaller") << QSize(300, 300) << QSize(kMinClientWidth, 567);
        QTest::newRow("narrower within range") << QSize(537, 567) << QSize(537, 567);
    }

    // Of the client area, whatever the frame.
    void onlyTheWidthChanges() {
        QFETCH(QSize, requested);
        QFETCH(QSize, expected);
        // resize keeps within the minimum and maximum sizes, so the result shows those limits.
        form_->resize(requested);
        QCOMPARE(form_->size(), expected);
    }

    // With the frame the layout was made for, the window is 553 × 601, and 537 wide at its
    // narrowest.
    void withTheLayoutsFrameTheWindowIs553By601() {
        // 545 + 4 + 4 = 553 and 567 + 30 + 4 = 601; at its narrowest 529 + 8 = 537.
        QCOMPARE(form_->maximumSize().grownBy(kDefaultFrame), QSize(553, 601));
        QCOMPARE(form_->minimumSize().grownBy(kDefaultFrame), QSize(537, 601));
    }

    void controlsLieWhereTheyBelong_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");  // for a label, that of its first text
        QTest::addColumn<bool>("sizedToText");
        QTest::addColumn<bool>("visible");
        struct Row {
            const char* name;
            QRect geometry;
            bool sizedToText;
            bool visible;
        };
        // Label5, SpinEdit1 and Label6 are the hidden rows; for a label fitted to its text only
        // the position here is compared exactly.
        const Row rows[] = {
            {"StaticText1", {8, 8, 513, 34}, false, true},
            {"Label1", {8, 48, 104, 13}, true, true},
            {"MaskEdit1", {8, 67, 114, 21}, false, true},
            {"Label2", {8, 96, 117, 13}, true, true},
            {"SpinEdit4", {8, 115, 114, 22}, false, true},
            {"Label3", {170, 48, 90, 13}, true, true},
            {"MaskEdit3", {170, 67, 112, 21}, false, true},
            {"Label4", {170, 96, 129, 13}, true, true},
            {"MaskEdit4", {170, 115, 112, 21}, false, true},
            {"Label7", {338, 48, 181, 13}, true, true},
            {"MaskEdit5", {338, 67, 111, 21}, false, true},
            {"Label8", {338, 96, 114, 13}, true, true},
            {"MaskEdit6", {338, 115, 112, 21}, false, true},
            {"Label9", {8, 159, 155, 13}, true, true},
            {"SpinEdit2", {169, 157, 41, 22}, false, true},
            {"Label10", {216, 159, 11, 13}, true, true},
            {"Label11", {327, 157, 113, 13}, true, true},
            {"SpinEdit3", {446, 155, 51, 22}, false, true},
            {"CheckBox1", {8, 185, 225, 17}, false, true},
            {"Button1", {327, 183, 170, 25}, false, true},
            {"Label5", {8, 208, 139, 13}, true, false},
            {"SpinEdit1", {158, 206, 41, 22}, false, false},
            {"Label6", {205, 208, 43, 13}, true, false},
            {"Memo1", {10, 234, 511, 301}, false, true},
            {"Label12", {24, 328, 166, 25}, true, true},
            {"Label13", {338, 541, 66, 13}, true, true},
            {"Button2", {424, 541, 97, 25}, false, true},
        };
        for (const Row& row : rows) {
            QTest::newRow(row.name)
                << QString::fromLatin1(row.name) << row.geometry << row.sizedToText << row.visible;
        }
    }

    void exactOddsLinkFitsLeftOfExit_data() {
        QTest::addColumn<QString>("family");
        QTest::newRow("Tahoma") << QStringLiteral("Tahoma");
        QTest::newRow("the fallback, DejaVu Sans") << QStringLiteral("DejaVu Sans");
    }

    // The link's two lines, underlined, end left of "Выход" in the window's font and in the one
    // that stands in for it where Tahoma is missing; it stays where the credit label stood.
    void exactOddsLinkFitsLeftOfExit() {
        QFETCH(QString, family);
        QLabel& link = *form_->Label13;
        // The Tahoma row uses ui::TahomaFont; the other family is asked for by name, then both get
        // the same size and underline.
        QFont font = family == u"Tahoma" ? ui::TahomaFont(11, false) : QFont(family);
        font.setPixelSize(11);
        font.setUnderline(true);
        link.setFont(font);
        // The row checks the family that is really in use; if it is not installed the comparison
        // fails rather than measuring another font.
        QCOMPARE(QFontInfo(link.font()).family(), family);
        // Refitted in the new font, so the checks below read the label's geometry in that font.
        ui::FitLabelToText(link);
        QCOMPARE(link.text(), QStringLiteral("Шансы, план:\nF2, щелчок"));
        QCOMPARE(link.pos(), QPoint(338, 541));
        QVERIFY2(link.geometry().right() < form_->Button2->x(),
                 qPrintable(QString::number(link.geometry().right())));
        for (const QString& line : link.text().split(u'\n')) {
            // Each line on its own: 338 plus the line's width in pixels must stay left of Button2,
            // which the layout puts at x = 424, so each line must be under 86 pixels wide.
            QVERIFY(338 + link.fontMetrics().horizontalAdvance(line) < form_->Button2->x());
        }
        // Must end within the client height from the form's description.
        QVERIFY(link.geometry().bottom() < form::MainWindow().clientSize.height);
        QCOMPARE(link.focusPolicy(), Qt::NoFocus);
    }

    void controlsLieWhereTheyBelong() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(bool, sizedToText);
        QFETCH(bool, visible);
        const auto* control = form_->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
        QVERIFY(control != nullptr);
        QCOMPARE(!control->isHidden(), visible);
        if (sizedToText) {
            // Lines of the font's height, as the description measures them.
            const auto* label = qobject_cast<const QLabel*>(control);
            QVERIFY(label != nullptr);
            // The number of text lines is one more than the line breaks.
            const auto lines = label->text().count(u'\n') + 1;
            QCOMPARE(control->pos(), geometry.topLeft());
            // A fitted label is as wide as its size hint and one font height per line: two lines
            // of 13 pixels give 26.
            QCOMPARE(control->size(),
                     QSize(control->sizeHint().width(),
                           static_cast<int>(lines) * control->fontMetrics().height()));
        } else {
            QCOMPARE(control->geometry(), geometry);
        }
    }

    void textsFitTheirControls() {
        const TForm1& form = *form_;
        // The window's font is 11 pixels; the caption Label12 is bold at 21 pixels.
        QCOMPARE(QFontInfo(form.font()).pixelSize(), 11);
        QVERIFY(QFontInfo(form.Label12->font()).bold());
        QCOMPARE(QFontInfo(form.Label12->font()).pixelSize(), 21);
        // Only Tahoma is held to 13-pixel lines; a fallback font may have another height.
        if (QFontInfo(form.font()).family() == u"Tahoma") {
            QCOMPARE(form.fontMetrics().height(), 13);  // the height the layout is made for
        }

        const QList<QWidget*> controls = form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        // Every shown control must fit even at the narrowest width, 529 × 567, so narrowing the
        // window never cuts one off.
        const QRect narrowestClient(QPoint(0, 0), QSize(kMinClientWidth, kClientSize.height()));
        for (const QWidget* control : controls) {
            if (control->isHidden()) {
                continue;
            }
            QVERIFY2(narrowestClient.contains(control->geometry()),
                     qPrintable(control->objectName() + QStringLiteral(" at ") +
                                QString::number(control->geometry().bottom())));
            // Buttons, the check box and the description must each be at least as wide as their
            // text needs.
            if (qobject_cast<const QPushButton*>(control) != nullptr ||
                qobject_cast<const QCheckBox*>(control) != nullptr || control == form.StaticText1) {
                QVERIFY2(control->sizeHint().width() <= control->width(),
                         qPrintable(control->objectName()));
            }
            // Overlap is checked for labels only, against every other shown control; Label12 is
            // left out because it lies over the log, as the last check requires.
            if (qobject_cast<const QLabel*>(control) == nullptr || control == form.Label12) {
                continue;
            }
            for (const QWidget* other : controls) {
                QVERIFY2(other == control || other->isHidden() ||
                             !other->geometry().intersects(control->geometry()),
                         qPrintable(control->objectName() + QStringLiteral(" overlaps ") +
                                    other->objectName()));
            }
        }
        QVERIFY(form.Memo1->geometry().contains(form.Label12->geometry()));
    }

    // What a screen reader says of each control that takes the focus: its label's text.
    void fieldsAreNamedByTheirLabels() {
        const QList<QWidget*> controls = form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        int named = 0;
        // The controls the description puts in the focus order; each must exist, have a nonempty
        // name from the description and report that name to assistive technology.
        for (const form::ControlDescription* control : form::FocusOrder()) {
            const QString name = QString::fromUtf8(form::AccessibleName(*control).data(),
                                                   form::AccessibleName(*control).size());
            auto* widget = form_->findChild<QWidget*>(
                QString::fromUtf8(control->name.data(), control->name.size()));
            QVERIFY(widget != nullptr);
            QVERIFY(!name.isEmpty());
            QCOMPARE(QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name), name);
            // A spin field's editor is what takes the focus, so it must carry the same name as the
            // spin field.
            if (auto* spin = dynamic_cast<ui::SpinEdit*>(widget)) {
                QCOMPARE(
                    QAccessible::queryAccessibleInterface(spin->Editor())->text(QAccessible::Name),
                    name);
            }
            ++named;
        }
        // Twelve named controls, the same twelve that Tab visits below.
        QCOMPARE(named, 12);
        // Two cross-checks against the labels the user actually sees.
        QCOMPARE(form_->MaskEdit5->accessibleName(), form_->Label7->text());
        QCOMPARE(form_->SpinEdit3->Editor()->accessibleName(), form_->Label11->text());
    }

    void tabVisitsTheControlsInOrder() {
        TForm1& form = *form_;
        // init leaves the focus in MaskEdit1, so twelve Tabs visit every control once and wrap
        // back to it.
        const QList<QWidget*> expected{form.SpinEdit4, form.MaskEdit3, form.MaskEdit4,
                                       form.MaskEdit5, form.MaskEdit6, form.SpinEdit2,
                                       form.CheckBox1, form.SpinEdit3, form.Button1,
                                       form.Memo1,     form.Button2,   form.MaskEdit1};
        QList<QWidget*> visited;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // ControlOf maps a spin field's editor to the spin field, so the list compares
            // controls, not the widgets inside them.
            visited << ControlOf(form, QApplication::focusWidget());
        }
        QCOMPARE(visited, expected);
    }

    // Every key of the clipboard, and the item of the field's context menu, does to every field
    // what Ctrl+V, Ctrl+X or Ctrl+C does: the same rules, whichever way the user asks.
    void everyWayToPasteCutAndCopyFollowsTheFieldsRules_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("selectionLength");
        QTest::addColumn<QKeyCombination>("reference");
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<QString>("menuItem");
        // Each field's starting text and selection: MaskEdit3 from 1 for 4 selects "23'4", across
        // an apostrophe.
        const struct {
            const char* field;
            const char* text;
            int start;
            int length;
        } fields[] = {
            {"MaskEdit1", "000'000'000'000", 4, 2},
            {"MaskEdit3", "123'456'789'012", 1, 4},
            {"MaskEdit4", "000'000'000'000", 0, 2},
            {"MaskEdit5", "999'000'000'000", 2, 1},
            {"MaskEdit6", "000'000'000'000", 8, 3},
            {"SpinEdit4", "15", 0, 2},
            {"SpinEdit2", "40", 0, 1},
            {"SpinEdit3", "100", 0, 3},
        };
        // Each way is compared with the Ctrl combination it must behave like; a menu row sends no
        // key and chooses the item instead.
        const struct {
            const char* name;
            QKeyCombination reference;
            QKeyCombination key;
            QString menuItem;
        } ways[] = {
            {"Shift+Insert",
             Qt::ControlModifier | Qt::Key_V,
             Qt::ShiftModifier | Qt::Key_Insert,
             {}},
            {"menu Paste", Qt::ControlModifier | Qt::Key_V, {}, QLineEdit::tr("&Paste")},
            {"Shift+Delete",
             Qt::ControlModifier | Qt::Key_X,
             Qt::ShiftModifier | Qt::Key_Delete,
             {}},
            {"menu Cut", Qt::ControlModifier | Qt::Key_X, {}, QLineEdit::tr("Cu&t")},
            {"Ctrl+Insert",
             Qt::ControlModifier | Qt::Key_C,
             Qt::ControlModifier | Qt::Key_Insert,
             {}},
            {"menu Copy", Qt::ControlModifier | Qt::Key_C, {}, QLineEdit::tr("&Copy")},
        };
        for (const auto& field : fields) {
            for (const auto& way : ways) {
                // Eight fields times six ways, 48 rows, each named after its field and way.
                QTest::addRow("%s, %s", field.field, way.name)
                    << QString::fromLatin1(field.field) << QString::fromLatin1(field.text)
                    << field.start << field.length << way.reference << way.key << way.menuItem;
            }
        }
    }

    void everyWayToPasteCutAndCopyFollowsTheFieldsRules() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(int, selectionStart);
        QFETCH(int, selectionLength);
        QFETCH(QKeyCombination, reference);
        QFETCH(QKeyCombination, key);
        QFETCH(QString, menuItem);
        QWidget* control = form_->findChild<QWidget*>(field, Qt::FindDirectChildrenOnly);
        QVERIFY(control != nullptr);
        auto* spin = dynamic_cast<ui::SpinEdit*>(control);
        // A spin field is tested through its editor; a money field must itself be a QLineEdit, or
        // the row fails.
        QLineEdit* edit = spin != nullptr ? spin->Editor() : dynamic_cast<QLineEdit*>(control);
        QVERIFY(edit != nullptr);
        QClipboard* clipboard = QGuiApplication::clipboard();
        bool notChosen = false;
        // The field's text, the caret and what the clipboard holds after the way.
        const auto play = [&](QKeyCombination keys, const QString& item) {
            if (spin != nullptr) {
                spin->setText(text);
            } else {
                edit->setText(text);
            }
            // Focus is taken away and given back so that every call starts with its own focus-in,
            // and setSelection runs after whatever that focus-in selects.
            form_->CheckBox1->setFocus(Qt::TabFocusReason);
            edit->setFocus(Qt::TabFocusReason);
            edit->setSelection(selectionStart, selectionLength);
            clipboard->setText(QStringLiteral("abc12"));
            if (item.isEmpty()) {
                QTest::keyClick(edit, keys.key(), keys.keyboardModifiers());
            } else if (!ChooseFromContextMenu(*edit, item)) {
                // Disabled where the field takes no paste or cut.
                qInfo("%s is disabled", qPrintable(item));
                notChosen = true;
            }
            // The text, the caret position and the clipboard; a copy changes only the clipboard, a
            // cut all three.
            return QStringList{edit->text(), QString::number(edit->cursorPosition()),
                               clipboard->text()};
        };
        // The Ctrl combination runs first, and its result is what the other way must give.
        const QStringList expected = play(reference, {});
        QCOMPARE(play(key, menuItem), expected);
        // Only a spin field that takes no typing has no paste or cut to choose.
        QVERIFY(!notChosen || (spin != nullptr && field != u"SpinEdit3"));
        // The field is left with the row's starting text.
        edit->setText(text);
    }

    void enterAndEscapeClickNoButton() {
        // Spies count every click of START and Exit, however it is made.
        QSignalSpy startClicks(form_->Button1, &QPushButton::clicked);
        QSignalSpy exitClicks(form_->Button2, &QPushButton::clicked);
        // Neither Return nor Escape clicks a button from a field or from the check box.
        QTest::keyClick(form_->MaskEdit1, Qt::Key_Return);
        QTest::keyClick(form_->MaskEdit1, Qt::Key_Escape);
        form_->CheckBox1->setFocus();
        QTest::keyClick(form_->CheckBox1, Qt::Key_Return);
        QTest::keyClick(form_->CheckBox1, Qt::Key_Escape);
        QCOMPARE(startClicks.count(), 0);
        QCOMPARE(exitClicks.count(), 0);

        // One experiment, so the run started by the last Return is short.
        StepTo(*form_->SpinEdit3, 1);
        form_->Button1->setFocus();
        // Return on the focused START clicks it.
        QTest::keyClick(form_->Button1, Qt::Key_Return);
        QCOMPARE(startClicks.count(), 1);
    }

    void startWithChance100WritesTheWholeLog_data() {
        QTest::addColumn<bool>("blessed");
        QTest::newRow("ordinary scrolls") << false;
        QTest::newRow("blessed scrolls") << true;
    }

    void startWithChance100WritesTheWholeLog() {
        QFETCH(bool, blessed);
        TForm1& form = *form_;
        // Two experiments, so the expected log is Chance100Log(2, blessed).
        SetUpChance100(2);
        form.CheckBox1->setChecked(blessed);
        form.Button1->click();
        QCOMPARE(LogLines(form), Chance100Log(2, blessed));
        QVERIFY(form.Memo1->isVisible());

        // The next START replaces the log: the same one, a shorter one, and one the user edited
        // by one long enough to be written in pieces while the log is hidden.
        form.Button1->click();
        QCOMPARE(LogLines(form), Chance100Log(2, blessed));
        // One experiment now: the log shrinks to one experiment's lines.
        StepTo(*form.SpinEdit3, 1);
        form.Button1->setFocus();
        form.Button1->click();
        QCOMPARE(LogLines(form), Chance100Log(1, blessed));
        form.Memo1->setFocus();
        // The user's typing in the log is replaced whole by the next run.
        QTest::keyClicks(form.Memo1, "edit");
        QTest::keyClick(form.Memo1, Qt::Key_Return);
        QVERIFY(form.Memo1->toPlainText().contains(QStringLiteral("edit\n")));
        StepTo(*form.SpinEdit3, 300);
        form.Button1->setFocus();
        form.Button1->click();
        // More than 4 × 64 × 1024 = 262'144 bytes in UTF-8, the size the test takes as long enough
        // to be written in pieces.
        QVERIFY(form.Memo1->toPlainText().toUtf8().size() > 4 * 64 * 1024);
        QCOMPARE(LogLines(form), Chance100Log(300, blessed));
    }

    void logIsHiddenWhileTheCaptionCountsExperiments() {
        TForm1& form = *form_;
        // Three experiments give three captions.
        SetUpChance100(3);
        struct Observation {
            bool logHidden;
            bool captionShows;
            QString caption;
        };
        std::vector<Observation> seen;
        {
            // At every round of event processing during the run: is the log hidden, is the caption
            // the widget shown at its centre, and what does it say.
            RunProbe probe([&] {
                const QWidget* shown = form.childAt(form.Label12->geometry().center());
                seen.push_back(
                    {form.Memo1->isHidden(), shown == form.Label12, form.Label12->text()});
                // Longer than a frame: the caption of every experiment is shown.
                std::this_thread::sleep_for(std::chrono::milliseconds(17));
            });
            form.Button1->click();
        }
        QStringList captions;
        // Every round must see the log hidden and the caption on top; repeated captions collapse,
        // leaving one entry for each change.
        for (const Observation& observation : seen) {
            QVERIFY(observation.logHidden);
            QVERIFY(observation.captionShows);
            if (captions.isEmpty() || captions.back() != observation.caption) {
                captions << observation.caption;
            }
        }
        // Each experiment's caption, once each and in order.
        QCOMPARE(captions, QStringList({Caption(1, 3), Caption(2, 3), Caption(3, 3)}));
        // After the run the log shows again and covers the caption.
        QVERIFY(form.Memo1->isVisible());
        QCOMPARE(ControlOf(form, form.childAt(form.Label12->geometry().center())), form.Memo1);
    }

    void unconvertibleMoneyFieldStopsTheRun_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("otherField");  // also unconvertible, or empty
        QTest::addColumn<bool>("blessed");
        QTest::addColumn<QString>("error");  // empty: the run completes
        // 2'147'483'648 is one more than the largest int, so the item price cannot be read; the
        // error quotes the text with its apostrophes removed.
        const QString item = QStringLiteral("'002147483648' is not a valid integer value.");
        QTest::newRow("item price") << "MaskEdit1"
                                    << "" << false << item;
        QTest::newRow("scroll price")
            << "MaskEdit3"
            << "" << false << "'009000000003' is not a valid integer value.";
        // The blessed price is read only when blessed scrolls are in use, so the next row
        // completes.
        QTest::newRow("blessed price, blessed scrolls in use")
            << "MaskEdit4"
            << "" << true << "'009000000004' is not a valid integer value.";
        QTest::newRow("blessed price, not in use") << "MaskEdit4"
                                                   << "" << false << "";
        QTest::newRow("crystals per item")
            << "MaskEdit5"
            << "" << false << "'009000000005' is not a valid integer value.";
        // With blessed scrolls in use the crystal field MaskEdit5 is not read, and the run
        // completes.
        QTest::newRow("crystals, blessed scrolls in use") << "MaskEdit5"
                                                          << "" << true << "";
        // Both crystal fields hold unreadable values, and the error names MaskEdit6's value, so
        // MaskEdit6 is read first.
        QTest::newRow("crystal price is read before crystals per item")
            << "MaskEdit5"
            << "MaskEdit6" << false << "'009000000006' is not a valid integer value.";
    }

    void unconvertibleMoneyFieldStopsTheRun() {
        QFETCH(QString, field);
        QFETCH(QString, otherField);
        QFETCH(bool, blessed);
        QFETCH(QString, error);
        TForm1& form = *form_;
        // Each unreadable value ends in the field's last character: MaskEdit4 gets
        // "009'000'000'004", and the error shows "009000000004", naming the field that was read.
        const auto unconvertible = [&](const QString& name) {
            auto* edit = form.findChild<ui::MoneyEdit*>(name);
            QVERIFY(edit != nullptr);
            const QChar last = name.back();
            edit->setText(name == u"MaskEdit1" ? QStringLiteral("002'147'483'648")
                                               : QStringLiteral("009'000'000'00") + last);
        };
        unconvertible(field);
        if (!otherField.isEmpty()) {
            unconvertible(otherField);
        }
        form.CheckBox1->setChecked(blessed);
        form.Button1->click();

        if (error.isEmpty()) {
            QVERIFY(form.Memo1->isVisible());
            QCOMPARE(LogLines(form).back(), QStringLiteral("-------------Финиш-------------"));
            return;
        }
        // Exactly this one error, taken so that cleanup does not fail on it.
        QCOMPARE(TakeErrors(), QStringList{error});
        QVERIFY(form.Memo1->isHidden());
        // The run stops in its first experiment of the default hundred, with the log still hidden
        // and the caption on top.
        QCOMPARE(form.Label12->text(), Caption(1, 100));
        QVERIFY(form.Label12->updatesEnabled());  // the caption is painted as it stands
        QCOMPARE(ControlOf(form, form.childAt(form.Label12->geometry().center())), form.Label12);

        // Once the field is mended, a run fills and shows the log again.
        for (auto* edit : form.findChildren<ui::MoneyEdit*>()) {
            edit->setText(QStringLiteral("000'000'000'000"));
        }
        StepTo(*form.SpinEdit3, 2);
        form.Button1->click();
        QVERIFY(form.Memo1->isVisible());
        QCOMPARE(LogLines(form).front(), QStringLiteral("-------------Старт-------------"));
        QCOMPARE(LogLines(form).back(), QStringLiteral("-------------Финиш-------------"));
    }

    void fieldSpoiledDuringARunStopsItThere() {
        TForm1& form = *form_;
        int observations = 0;
        {
            RunProbe probe([&] {
                // The item price is spoiled at the fifth round of event processing, while the run
                // is busy.
                if (++observations == 5) {
                    form.MaskEdit1->setText(QStringLiteral("002'147'483'648"));
                }
            });
            form.Button1->click();
        }
        QCOMPARE(TakeErrors(),
                 QStringList{QStringLiteral("'002147483648' is not a valid integer value.")});
        QVERIFY(form.Memo1->isHidden());
        // The run stopped where it was: the caption still names the fifth of a hundred
        // experiments.
        QCOMPARE(form.Label12->text(), Caption(5, 100));
        QVERIFY(form.Label12->updatesEnabled());  // the last caption is painted
    }

    // A long log goes into the hidden log in pieces as the run writes it. A run stopped after some
    // leaves none of them to the next one, and a whole log is set as by one setPlainText: nothing
    // of it to undo, while the user's edits of it can be undone as before.
    void longLogIsSetWholeAfterARunStoppedAmongItsPieces() {
        TForm1& form = *form_;
        // Three hundred experiments make a log long enough to be written in pieces; the 200th
        // round of processing spoils the price after some of them.
        SetUpChance100(300);
        int observations = 0;
        {
            RunProbe probe([&] {
                if (++observations == 200) {
                    form.MaskEdit1->setText(QStringLiteral("002'147'483'648"));
                }
            });
            form.Button1->click();
        }
        // One error, taken so that cleanup passes.
        QCOMPARE(TakeErrors().size(), 1);
        QVERIFY(form.Memo1->isHidden());

        // Only the item price is mended; the other fields keep SetUpChance100's values.
        form.MaskEdit1->setText(QStringLiteral("000'000'001'000"));
        form.Button1->click();
        QPlainTextEdit& log = *form.Memo1;
        QVERIFY(log.toPlainText().toUtf8().size() > 4 * 64 * 1024);
        QCOMPARE(LogLines(form), Chance100Log(300, false));
        // The new log leaves nothing to undo and no unsaved change, as one setPlainText would.
        QVERIFY(!log.document()->isUndoAvailable());
        QVERIFY(!log.document()->isModified());

        log.setFocus();
        QTest::keyClicks(&log, "edit");
        QVERIFY(log.document()->isModified());
        // One undo removes the user's typing and returns the log as the run wrote it; nothing
        // further can be undone.
        QTest::keyClick(&log, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(LogLines(form), Chance100Log(300, false));
        QVERIFY(!log.document()->isUndoAvailable());

        // A short run at the end replaces the long log again.
        StepTo(*form.SpinEdit3, 2);
        form.Button1->setFocus();
        form.Button1->click();
        QCOMPARE(LogLines(form), Chance100Log(2, false));
    }

    void startDuringARunIsRefused() {
        TForm1& form = *form_;
        SetUpChance100(3);
        int clicksDuringRun = 0;
        {
            // Two START clicks land while the run is busy; after that the probe does nothing.
            RunProbe probe([&] {
                if (clicksDuringRun < 2) {
                    ++clicksDuringRun;
                    form.Button1->click();
                }
            });
            form.Button1->click();
        }
        QCOMPARE(clicksDuringRun, 2);
        // Still exactly three experiments' log, and cleanup finds no error box: both extra clicks
        // started nothing.
        QCOMPARE(LogLines(form), Chance100Log(3, false));
    }

    void logShowsItsLastLineAfterARun_data() {
        QTest::addColumn<int>("experiments");
        QTest::addColumn<bool>("scrolledAway");  // the user left the log's view elsewhere
        // A hundred experiments give a log longer than its view.
        QTest::newRow("a log longer than its view") << 100 << false;
        QTest::newRow("after the view was moved to the top") << 100 << true;
    }

    void logShowsItsLastLineAfterARun() {
        QFETCH(int, experiments);
        QFETCH(bool, scrolledAway);
        TForm1& form = *form_;
        StepTo(*form.SpinEdit3, experiments);
        form.Button1->click();
        if (scrolledAway) {
            // The user leaves the caret at the top and scrolls sideways before a second run.
            form.Memo1->moveCursor(QTextCursor::Start);
            form.Memo1->horizontalScrollBar()->setValue(40);
            form.Button1->click();
        }
        QPlainTextEdit& log = *form.Memo1;
        const QTextBlock finish = log.document()->lastBlock();
        QCOMPARE(finish.text(), QStringLiteral("-------------Финиш-------------"));
        // After a run the caret is at the start of the last line, and the view is not scrolled
        // sideways.
        QCOMPARE(log.textCursor().block().blockNumber(), finish.blockNumber());
        QCOMPARE(log.textCursor().positionInBlock(), 0);
        QCOMPARE(log.horizontalScrollBar()->value(), 0);
        QVERIFY(LogLineIsVisible(log, finish));
        QTextBlock tallyHeader = finish;
        // Twelve lines up from the finish line: eleven tally lines for +4 to +14, then the tally
        // header.
        for (int line = 0; line < 12; ++line) {
            tallyHeader = tallyHeader.previous();
        }
        QCOMPARE(tallyHeader.text(), QStringLiteral("-------------Итого-------------"));
        // The header is visible too, so the whole tally is in view.
        QVERIFY(LogLineIsVisible(log, tallyHeader));
    }

    // A mask error in the middle of a run shows its box while the run goes on under it.
    void captionIsPaintedBeforeABoxInTheMiddleOfARun() {
        // The real box is shown here, so BoxCatcher can read it and close it.
        ReleaseErrors();
        TForm1& form = *form_;
        // Installed before the run so that it sees every paint of the caption.
        PaintedTexts painted(*form.Label12);
        QString captionUnderTheBox;
        QString paintedUnderTheBox;
        BoxCatcher catcher([&](QMessageBox& box) {
            QCOMPARE(box.text(),
                     QStringLiteral("Invalid input value.  Use escape key to abandon changes."));
            captionUnderTheBox = form.Label12->text();
            paintedUnderTheBox = painted.last();
        });
        form.MaskEdit1->setFocus();
        int observations = 0;
        {
            RunProbe probe([&] {
                if (++observations == 5) {
                    // Delete blanks a digit of the item price and Tab leaves the field, raising
                    // the mask error at the fifth round.
                    QTest::keyClick(form.MaskEdit1, Qt::Key_Delete);
                    QTest::keyClick(form.MaskEdit1, Qt::Key_Tab);
                }
            });
            form.Button1->click();
        }
        QCOMPARE(catcher.caught(), 1);
        // The caption under the box names the fifth experiment, and it was painted before the box
        // opened.
        QCOMPARE(captionUnderTheBox, Caption(5, 100));
        QCOMPARE(paintedUnderTheBox, captionUnderTheBox);
        // The box does not stop the run, which still writes its whole log.
        QCOMPARE(LogLines(form).back(), QStringLiteral("-------------Финиш-------------"));
    }

    // What Ctrl+A and Ctrl+C put on the clipboard is the log's plain text, line breaks as '\n',
    // and nothing besides: a rich-text copy of a long log costs a great deal for no reader.
    void copyFromTheLogGivesItsPlainText() {
        TForm1& form = *form_;
        SetUpChance100(2);
        form.Button1->click();
        QPlainTextEdit& log = *form.Memo1;
        log.setFocus();
        QTest::keyClick(&log, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&log, Qt::Key_C, Qt::ControlModifier);
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied != nullptr);
        // Plain text only, with no rich-text format beside it.
        QCOMPARE(copied->formats(), QStringList{QStringLiteral("text/plain")});
        QCOMPARE(copied->text(), log.toPlainText());
        QCOMPARE(copied->text().split(u'\n'), Chance100Log(2, false));

        // Part of a line and the lines after it, as Qt's own plain text of the selection.
        QTextCursor part(log.document()->findBlockByNumber(3));
        part.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 4);
        part.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, 14);
        log.setTextCursor(part);
        QTest::keyClick(&log, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QTextDocumentFragment(part).toPlainText());
        QVERIFY(QGuiApplication::clipboard()->text().contains(u'\n'));
        // Clears the clipboard so the next test starts without this copy.
        QGuiApplication::clipboard()->clear();
    }

    void exitEndsTheProgram_data() {
        QTest::addColumn<bool>("byButton");  // else by closing the window (close button, Alt+F4)
        QTest::newRow("Exit button") << true;
        QTest::newRow("window closed") << false;
    }

    void exitEndsTheProgram() {
        QFETCH(bool, byButton);
        TForm1& form = *form_;
        const auto exit = [&] {
            if (byButton) {
                form.Button2->click();
            } else {
                form.close();
            }
        };
        // Queued so that the exit happens inside the loop exec() starts below.
        QMetaObject::invokeMethod(&form, exit, Qt::QueuedConnection);
        ExitLoopAfterAMinute();
        // Exit must end the loop with code 0; the one-minute timer would end it with 1.
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(form.isVisible());  // the window stays up until the loop has ended
    }

    void exitDuringARunLetsTheRunFinish_data() { exitEndsTheProgram_data(); }

    void exitDuringARunLetsTheRunFinish() {
        QFETCH(bool, byButton);
        TForm1& form = *form_;
        SetUpChance100(3);
        // The run itself starts inside exec(), with a probe that presses Exit, or closes the
        // window, at every round of processing during it.
        QMetaObject::invokeMethod(
            &form,
            [&] {
                RunProbe probe([&] {
                    if (byButton) {
                        form.Button2->click();
                    } else {
                        form.close();
                    }
                });
                form.Button1->click();
            },
            Qt::QueuedConnection);
        ExitLoopAfterAMinute();
        // The loop ends with 0 only after the run has written all three experiments.
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(LogLines(form), Chance100Log(3, false));
        QVERIFY(form.isVisible());
    }

  private:
    // Steps a spin field with the arrow keys, as a user would.
    void StepTo(ui::SpinEdit& field, int value) {
        // Up and Down go to the focused widget, the spin field's editor, until Value() reaches the
        // target; from 100 to 300 that takes 200 presses.
        field.setFocus();
        while (field.Value() != value) {
            QTest::keyClick(QApplication::focusWidget(),
                            field.Value() < value ? Qt::Key_Up : Qt::Key_Down);
        }
    }

    // Two items at chance 100, the prices of Chance100Log and nonzero crystal fields.
    void SetUpChance100(int experiments) {
        TForm1& form = *form_;
        // The prices of Chance100Log: item 1'000, scroll 11, blessed scroll 13.
        form.MaskEdit1->setText(QStringLiteral("000'000'001'000"));
        form.MaskEdit3->setText(QStringLiteral("000'000'000'011"));
        form.MaskEdit4->setText(QStringLiteral("000'000'000'013"));
        // The crystal fields are nonzero, yet the log shows crystals worth 0, since at chance 100
        // no item breaks.
        form.MaskEdit5->setText(QStringLiteral("000'000'000'005"));
        form.MaskEdit6->setText(QStringLiteral("000'000'000'007"));
        // Two items, chance 100, then the number of experiments.
        StepTo(*form.SpinEdit4, 2);
        StepTo(*form.SpinEdit2, 100);
        StepTo(*form.SpinEdit3, experiments);
        // START is left with the focus, as after a user's last step.
        form.Button1->setFocus();
    }
};

int main(int argc, char** argv) {
    // The application object must exist before the test object and qExec run the tests.
    ui::Application application(argc, argv);
    WindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowTest.moc"
