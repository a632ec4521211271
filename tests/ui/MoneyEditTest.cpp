/*
 * Tests the money field inside a shown, active window, where the other kinds of control may try to
 * take its focus. Each row builds a fresh FieldWindow and plays a script through fieldtest::Play.
 * It then checks the field's text with its caret or selection, the inputRejected count, the errors
 * that WindowFixture caught, which control holds the focus and how often the focus moved. The
 * editing and text-from-code rows come from the fieldscripts tables; the leaving rows are written
 * here. One test drives a lone field that is never shown.
 */
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "ErrorBox.h"
#include "FieldScript.h"
#include "FieldScripts.h"
#include "MoneyEdit.h"
#include "SpinEdit.h"
#include "WindowFixture.h"

namespace {

// Every refused focus change must report exactly this text, double space included; leaving expects
// errors_ to hold one copy per refused try.
const QString kMaskError =
    QStringLiteral("Invalid input value.  Use escape key to abandon changes.");

// A money field among the kinds of control that can try to take the focus from it.
struct FieldWindow {
    // The tab chain runs field, other, spin, button, so Tab from the field lands on other and
    // BackTab finds nothing before it; the label is outside the chain. The connection counts the
    // clicks that reach the button, so a row can prove that a cancelled click never fired.
    FieldWindow() {
        window.setGeometry(100, 100, 400, 200);
        field->setGeometry(10, 10, 114, 21);
        other->setGeometry(10, 40, 114, 21);
        spin->setGeometry(10, 70, 114, 22);
        button->setGeometry(10, 100, 170, 25);
        label->setGeometry(200, 10, 100, 13);
        QWidget::setTabOrder(field, other);
        QWidget::setTabOrder(other, spin);
        QWidget::setTabOrder(spin, button);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    }

    // Resolves script names for Play. "spin.up" gives the spin's arrow button, so a click can hit
    // the arrow rather than the spin's text; an unknown name gives nullptr, which makes Play
    // return false and fails the row.
    QWidget* Named(const QString& name) {
        if (name == u"spin.up") {
            return spin->UpButton();
        }
        const std::pair<const char*, QWidget*> widgets[] = {{"field", field},
                                                            {"other", other},
                                                            {"spin", spin},
                                                            {"button", button},
                                                            {"label", label}};
        for (const auto& [widgetName, widget] : widgets) {
            if (name == QLatin1String(widgetName)) {
                return widget;
            }
        }
        return nullptr;
    }

    QString FocusName() {
        // Only the four controls in the tab chain are asked, so Named never returns null here;
        // "none" means none of them has the focus.
        for (const char* name : {"field", "other", "spin", "button"}) {
            if (Named(QLatin1String(name))->hasFocus()) {
                return QLatin1String(name);
            }
        }
        return QStringLiteral("none");
    }

    QWidget window;
    ui::MoneyEdit* field = new ui::MoneyEdit(&window);
    ui::MoneyEdit* other = new ui::MoneyEdit(&window);
    // The spin shows "15" from the start; leaving checks it still does, so a cancelled click on
    // its up arrow must not have stepped it.
    ui::SpinEdit* spin = new ui::SpinEdit(1, 30, 15, false, 2, &window);
    QPushButton* button = new QPushButton(QStringLiteral("START"), &window);
    QLabel* label = new QLabel(QStringLiteral("label"), &window);
    int clicks = 0;
};

}  // namespace

class MoneyEditTest : public QObject, protected windowtest::WindowFixture {
    Q_OBJECT

  private slots:
    // CatchErrors comes first so that anything reported while the window is built and shown is
    // caught. Entering by TabFocusReason selects the first digit, as entering checks:
    // "[0]00'000'000'000".
    void init() {
        CatchErrors();
        window_ = std::make_unique<FieldWindow>();
        window_->field->setText(QStringLiteral("000'000'000'000"));
        window_->other->setText(QStringLiteral("000'000'000'000"));
        QVERIFY(fieldtest::ShowActive(window_->window));
        window_->field->setFocus(Qt::TabFocusReason);
    }

    void cleanup() {
        // The window is destroyed while errors are still being caught, and only then are they
        // released.
        window_.reset();
        ReleaseErrors();
    }

    void entering() {
        QCOMPARE(fieldtest::Describe(*window_->field), QStringLiteral("[0]00'000'000'000"));
    }

    void editing_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("beeps");
        for (const fieldscripts::MoneyEditingScript& row : fieldscripts::kMoneyEditing) {
            QTest::newRow(row.name) << QString(row.start) << QString(row.clipboard)
                                    << QString(row.keys) << QString(row.expected) << row.beeps;
        }
    }

    void editing() {
        QFETCH(QString, start);
        QFETCH(QString, clipboard);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        QFETCH(int, beeps);
        ui::MoneyEdit& field = *window_->field;
        // Each row sets its own clipboard so that a "<C-v>" key pastes known text.
        QGuiApplication::clipboard()->setText(clipboard);
        // A start with no marker keeps the "[0]" selection that entering left.
        fieldtest::PlaceCaret(field, start);
        // The spy starts after the caret is placed, so only rejections caused by the keys count as
        // beeps.
        QSignalSpy rejected(&field, &QLineEdit::inputRejected);

        // No finder is passed, so a click token here would make Play fail; editing rows hold keys
        // only.
        QVERIFY(fieldtest::Play(window_->window, keys));

        QCOMPARE(fieldtest::Describe(field), expected);
        QCOMPARE(rejected.count(), beeps);
        QCOMPARE(errors_, QStringList());
        QVERIFY(field.hasFocus());
    }

    void leaving_data() {
        struct Row {
            const char* name;
            const char* script;
            int errors;
            int clicks;
            const char* focus;
            const char* fieldState;  // checked when not empty
            // A vetted press or key never lets the focus go; a press sent straight to a widget
            // moves it there and back.
            int focusMoves;
        };
        // Traces: "<Del> <Tab>" blanks the first digit, the Tab is refused with one error, and the
        // blank is left selected with no focus change. "<wclick:button>" bypasses the window's
        // vetting, so the focus goes to the button and back (two changes) while the click is still
        // dropped. In the mending row the first click is refused, 7 fills the blank, and the
        // second click gets through: one error, one click, one move. A label click is no try at
        // all, so the caret stays unselected ("5|_0").
        const Row rows[] = {
            {"an unedited field is left by Tab", "<Tab>", 0, 0, "other", "", 1},
            {"a complete edit is left by a click", "5 <click:button>", 0, 1, "button", "", 1},
            {"a refilled position may be left", "5 <Del> 0 <Tab>", 0, 0, "other", "", 1},
            {"a blank keeps the focus on Tab", "<Del> <Tab>", 1, 0, "field", "[_]00'000'000'000",
             0},
            {"a blank keeps the focus on Backtab", "<Del> <BackTab>", 1, 0, "field",
             "[_]00'000'000'000", 0},
            {"Enter validates at once", "5 <Del> <Enter>", 1, 0, "field", "5[_]0'000'000'000", 0},
            {"a click on a button is cancelled", "5 <Del> <click:button>", 1, 0, "field",
             "5[_]0'000'000'000", 0},
            {"a click on a spin arrow is cancelled", "5 <Del> <click:spin.up>", 1, 0, "field",
             "5[_]0'000'000'000", 0},
            {"a click into a spin field's text", "<Del> <click:spin>", 1, 0, "field",
             "[_]00'000'000'000", 0},
            {"a click into another money field", "<Del> <click:other>", 1, 0, "field",
             "[_]00'000'000'000", 0},
            {"a press sent straight to the button is dropped", "5 <Del> <wclick:button>", 1, 0,
             "field", "5[_]0'000'000'000", 2},
            {"a click on a label takes no focus", "5 <Del> <click:label>", 0, 0, "field",
             "5|_0'000'000'000", 0},
            {"a click into the field itself", "<Del> <click:field@4>", 0, 0, "field", "", 0},
            {"Escape abandons the edit, the click goes through", "5 <Del> <Esc> <click:button>", 0,
             1, "button", "000'000'000'000", 1},
            {"mended after the error, the next click goes through",
             "5 <Del> <click:button> 7 <click:button>", 1, 1, "button", "570'000'000'000", 1},
            {"every refused try shows the error", "<Del> <Tab> <click:button> <click:spin.up>", 3,
             0, "field", "[_]00'000'000'000", 0},
        };
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("errors");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("fieldState");
        QTest::addColumn<int>("focusMoves");
        for (const Row& row : rows) {
            QTest::newRow(row.name)
                << QString(row.script) << row.errors << row.clicks << QString(row.focus)
                << QString(row.fieldState) << row.focusMoves;
        }
    }

    void leaving() {
        QFETCH(QString, script);
        QFETCH(int, errors);
        QFETCH(int, clicks);
        QFETCH(QString, focus);
        QFETCH(QString, fieldState);
        QFETCH(int, focusMoves);
        FieldWindow& window = *window_;
        // The spy listens to the whole application before the script starts, so every focus move
        // the script causes is counted.
        QSignalSpy focusChanges(qApp, &QApplication::focusChanged);

        QVERIFY(fieldtest::Play(window.window, script,
                                [&](const QString& name) { return window.Named(name); }));

        // With errors at zero this builds an empty list, so a row that expects no error fails on
        // any report at all.
        QCOMPARE(errors_, QStringList(QList<QString>(errors, kMaskError)));
        QCOMPARE(window.clicks, clicks);
        QCOMPARE(window.spin->text(), QStringLiteral("15"));
        // A cancelled press must not leave the button shown as held down.
        QVERIFY(!window.button->isDown());
        QCOMPARE(window.FocusName(), focus);
        QCOMPARE(focusChanges.count(), focusMoves);
        // A state with a caret or selection marker is compared through Describe. Plain text is
        // compared as text only, and an empty state skips the check.
        if (fieldState.contains(u'|') || fieldState.contains(u'[')) {
            QCOMPARE(fieldtest::Describe(*window.field), fieldState);
        } else if (!fieldState.isEmpty()) {
            QCOMPARE(window.field->text(), fieldState);
        }
    }

    void textFromCode_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("fieldText");
        for (const fieldscripts::MoneyTextFromCode& row : fieldscripts::kMoneyTextsFromCode) {
            QTest::newRow(row.name)
                << QString(row.text) << QString(row.shown) << QString(row.fieldText);
        }
    }

    void textFromCode() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QString, fieldText);
        // A fresh field is used, unshown and apart from window_. Both the displayed text and
        // FieldText are checked, since they may differ for the same input.
        ui::MoneyEdit field;
        field.setText(text);
        QCOMPARE(field.text(), shown);
        QCOMPARE(QString::fromStdString(field.FieldText()), fieldText);
    }

    // Without a window manager the window may never be activated, so the field is edited
    // without having been told it was entered; Escape must still bring its text back.
    void escapeRestoresTheTextWhereEnteringWentUnreported() {
        ui::MoneyEdit field;
        field.setText(QStringLiteral("000'000'100'000"));
        field.setCursorPosition(0);
        // From caret 0 the two 5s overwrite the first two digits ("550'000'100'000"), and
        // Backspace blanks the second one, which gives the checked text.
        QTest::keyClick(&field, Qt::Key_5);
        QTest::keyClick(&field, Qt::Key_5);
        QTest::keyClick(&field, Qt::Key_Backspace);
        QCOMPARE(field.text(), QStringLiteral("5_0'000'100'000"));
        QTest::keyClick(&field, Qt::Key_Escape);
        QCOMPARE(field.text(), QStringLiteral("000'000'100'000"));
    }

  private:
    std::unique_ptr<FieldWindow> window_;
};

QTEST_MAIN(MoneyEditTest)
#include "MoneyEditTest.moc"
