/*
 * Tests ui::SpinField in a window holding a plain line edit, an item count field that cannot be
 * typed into (1 to 30, starting at 15, two characters) and an editable experiments field (1 to
 * 1000, starting at 100, four characters). Every row gets a fresh window with the focus in the
 * plain field, plays a key or click script through fieldtest::Play, then compares
 * fieldtest::Describe of the editor, where "|" is the caret and brackets a selection, and counts
 * inputRejected as beeps. The rows are written inline, with the system locale's decimal point put
 * in where a separator is needed.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "FieldScript.h"
#include "SpinField.h"

namespace {

// The item count field (not editable by typing) and the experiments field (editable), with a
// plain text field to take the focus.
struct SpinWindow {
    SpinWindow() {
        window.setGeometry(100, 100, 300, 120);
        other->setGeometry(10, 10, 114, 21);
        count->setGeometry(10, 40, 114, 22);
        experiments->setGeometry(10, 70, 51, 22);
        QWidget::setTabOrder(other, count);
        QWidget::setTabOrder(count, experiments);
    }

    // Only "count" picks the item count field; every other name gives the experiments field.
    ui::SpinField* Field(const QString& name) { return name == u"count" ? count : experiments; }

    // Maps script names to widgets: "other", "count.up" or "count.down" for a field's button,
    // found by the part before the first dot, or the field itself.
    QWidget* Named(const QString& name) {
        if (name == u"other") {
            return other;
        }
        if (name.endsWith(u".up")) {
            return Field(name.section(u'.', 0, 0))->UpButton();
        }
        if (name.endsWith(u".down")) {
            return Field(name.section(u'.', 0, 0))->DownButton();
        }
        return Field(name);
    }

    // Declared before the widgets that take it as their parent, so it exists when they are built,
    // and deleting it deletes them.
    QWidget window;
    QLineEdit* other = new QLineEdit(&window);
    // Minimum 1, maximum 30, start 15, not editable, at most two characters.
    ui::SpinField* count = new ui::SpinField(1, 30, 15, false, 2, &window);
    // Minimum 1, maximum 1000, start 100, editable, at most four characters.
    ui::SpinField* experiments = new ui::SpinField(1, 1000, 100, true, 4, &window);
};

}  // namespace

class SpinFieldTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        window_ = std::make_unique<SpinWindow>();
        QVERIFY(fieldtest::ShowActive(window_->window));
        window_->other->setFocus(Qt::TabFocusReason);
    }

    void cleanup() { window_.reset(); }

    void typing_data() {
        // The start, keys and expected texts are QStrings because some rows are built at run time
        // with the locale's separator.
        struct Row {
            const char* name;
            const char* field;
            QString start;
            const char* clipboard;
            QString keys;
            QString expected;
            int beeps;
        };
        const QString separator = QLocale::system().decimalPoint();
        // Steps bring the value into the range first: an empty text reads as 1, so Up gives 2; "0"
        // steps up to 1; "5000" steps down to 1000, not 4999. Pasting "123456" into an empty
        // experiments field keeps "1234" with one beep. In the item count field a digit beeps,
        // Delete still works, and paste and cut change nothing without a beep.
        const Row rows[] = {
            {"not editable: a digit beeps", "count", "15|", "", "3", "15|", 1},
            {"not editable: letters, Backspace and Enter beep", "count", "1|5", "",
             "a <BS> <Enter>", "1|5", 3},
            {"not editable: Delete still removes", "count", "|15", "", "<Del>", "|5", 0},
            {"not editable: paste and cut are ignored", "count", "[15]", "7", "<C-v> <C-x>", "[15]",
             0},
            {"the up arrow steps and selects", "count", "1|5", "", "<Up>", "[16]", 0},
            {"up at the maximum stays", "count", "30|", "", "<Up>", "[30]", 0},
            {"down at the minimum stays", "count", "1|", "", "<Down>", "[1]", 0},
            {"a step from an empty text starts from 1", "count", "|", "", "<Up>", "[2]", 0},
            {"editable: typing replaces the selection", "experiments", "[100]", "", "5", "5|", 0},
            {"editable: digits, signs and the separator", "experiments", "|", "",
             "- 1" + separator + "5", "-1" + separator + "5|", 0},
            {"editable: a fifth character beeps", "experiments", "1000|", "", "1", "1000|", 1},
            {"editable: letters, space and Enter beep", "experiments", "10|0", "",
             "a <Space> <Enter>", "10|0", 3},
            {"editable: Backspace", "experiments", "10|0", "", "<BS>", "1|0", 0},
            {"editable: paste is taken as it is", "experiments", "[100]", "ab", "<C-v>", "ab|", 0},
            {"editable: paste is cut at four characters", "experiments", "|", "123456", "<C-v>",
             "1234|", 1},
            {"a step from below the range", "experiments", "0|", "", "<Up>", "[1]", 0},
            {"a step from above the range", "experiments", "5000|", "", "<Down>", "[1000]", 0},
        };
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("beeps");
        for (const Row& row : rows) {
            QTest::newRow(row.name) << QString(row.field) << row.start << QString(row.clipboard)
                                    << row.keys << row.expected << row.beeps;
        }
    }

    void typing() {
        QFETCH(QString, field);
        QFETCH(QString, start);
        QFETCH(QString, clipboard);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        QFETCH(int, beeps);
        // The field is chosen by name, and its editor is what keys act on and what is described.
        ui::SpinField& spin = *window_->Field(field);
        QLineEdit& editor = *spin.Editor();
        QGuiApplication::clipboard()->setText(clipboard);
        spin.setText(fieldtest::TextOf(start));
        // The focus is given before the caret is placed, because taking the focus by Tab selects
        // the whole text.
        spin.setFocus(Qt::TabFocusReason);
        fieldtest::PlaceCaret(editor, start);
        // Counting starts after the setup, so only rejections caused by the keys are counted.
        QSignalSpy rejected(&editor, &QLineEdit::inputRejected);

        QVERIFY(fieldtest::Play(window_->window, keys));

        QCOMPARE(fieldtest::Describe(editor), expected);
        QCOMPARE(rejected.count(), beeps);
    }

    // The value read is the number in the text, or 1; leaving brings a number into the range.
    void reading_data() {
        struct Row {
            const char* name;
            QString text;
            int value;
            QString textAfterLeaving;
            int valueAfterLeaving;
        };
        // One and a half written with the locale's decimal point, which is not a whole number.
        const QString fraction = "1" + QLocale::system().decimalPoint() + "5";
        // Value() reads the whole text as a whole number, or 1 if it is not one: "+7" and "007"
        // give 7, and "abc", "-" and the fraction give 1. Leaving changes only numbers outside 1
        // to 1000: "0" and "-5" become "1" and "5000" becomes "1000", while "007" and non-numbers
        // keep their text.
        const Row rows[] = {
            {"0 becomes the minimum", "0", 0, "1", 1},
            {"above the maximum", "5000", 5000, "1000", 1000},
            {"negative", "-5", -5, "1", 1},
            {"a plus sign", "+7", 7, "+7", 7},
            {"leading zeros", "007", 7, "007", 7},
            {"empty stays empty", "", 1, "", 1},
            {"letters stay", "abc", 1, "abc", 1},
            {"a fraction is no number", fraction, 1, fraction, 1},
            {"a sign alone", "-", 1, "-", 1},
        };
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("textAfterLeaving");
        QTest::addColumn<int>("valueAfterLeaving");
        for (const Row& row : rows) {
            QTest::newRow(row.name)
                << row.text << row.value << row.textAfterLeaving << row.valueAfterLeaving;
        }
    }

    void reading() {
        QFETCH(QString, text);
        QFETCH(int, value);
        QFETCH(QString, textAfterLeaving);
        QFETCH(int, valueAfterLeaving);
        // Only the experiments field is used; with the focus set first, the range is applied only
        // when the Tab below takes the focus away.
        ui::SpinField& spin = *window_->experiments;
        spin.setFocus(Qt::TabFocusReason);
        spin.setText(text);
        QCOMPARE(spin.Value(), value);

        QVERIFY(fieldtest::Play(window_->window, QStringLiteral("<Tab>")));

        QVERIFY(!spin.Editor()->hasFocus());
        QCOMPARE(spin.text(), textAfterLeaving);
        QCOMPARE(spin.Value(), valueAfterLeaving);
    }

    void entering_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        // The item count field starts at 15: the up button gives 16 and the down button 14, each
        // with the whole text selected, and a click 60 pixels in puts the caret after "15".
        const char* const rows[][3] = {
            {"Tab selects the whole text", "<Tab>", "[15]"},
            {"the up button takes the focus, steps and selects", "<click:count.up>", "[16]"},
            {"the down button", "<click:count.down>", "[14]"},
            {"a click into the text places the caret", "<click:count@60>", "15|"},
        };
        for (const auto& row : rows) {
            QTest::newRow(row[0]) << QString(row[1]) << QString(row[2]);
        }
    }

    void entering() {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        SpinWindow& window = *window_;

        // The resolver turns names such as "count.up" in the script into the window's widgets.
        QVERIFY(fieldtest::Play(window.window, script,
                                [&](const QString& name) { return window.Named(name); }));

        // Every way in must leave the focus in the item count field's editor.
        QVERIFY(window.count->Editor()->hasFocus());
        QCOMPARE(fieldtest::Describe(*window.count->Editor()), expected);
    }

  private:
    // Recreated in init and destroyed in cleanup, so rows share nothing.
    std::unique_ptr<SpinWindow> window_;
};

QTEST_MAIN(SpinFieldTest)
#include "SpinFieldTest.moc"
