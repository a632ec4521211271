/*
 * Tests ui::SpinEdit on two fields built from the shared field kinds, driven by the shared
 * fieldscripts tables. Each row gets a fresh window with a plain line edit holding the focus,
 * plays keys or clicks through fieldtest::Play, then compares fieldtest::Describe of the editor,
 * where "|" marks the caret and brackets mark a selection, and counts inputRejected as beeps.
 * Separator tokens in the scripts become the system locale's decimal point before use. Separate
 * slots check that every number of a range fits the field's width in two fonts, and the accessible
 * names of the field and its buttons.
 */
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "FieldScript.h"
#include "FieldScripts.h"
#include "SpinEdit.h"
#include "TahomaFont.h"

namespace {

// Builds a field from a kind's range, start value, editability and maximum length; the parent
// widget owns it and deletes it.
ui::SpinEdit* NewSpinEdit(const fieldscripts::SpinFieldKind& kind, QWidget* parent) {
    return new ui::SpinEdit(kind.minimum, kind.maximum, kind.initial, kind.editorEnabled,
                            kind.maxLength, parent);
}

// A script's text with the decimal separator of the locale.
QString WithSeparator(const char* script) {
    // Every occurrence of the token is replaced, so a script written once runs under whatever
    // decimal point the system locale uses.
    return QString(script).replace(QLatin1String(fieldscripts::kSeparatorToken),
                                   QLocale::system().decimalPoint());
}

// The item count field (not editable by typing) and the experiments field (editable), with a
// plain text field to take the focus.
struct SpinWindow {
    // Tab order goes from the plain field to the item count field and then to the experiments
    // field, so a Tab from the plain field enters the item count field and a Tab from the
    // experiments field leaves both spin fields.
    SpinWindow() {
        window.setGeometry(100, 100, 300, 120);
        other->setGeometry(10, 10, 114, 21);
        count->setGeometry(10, 40, 114, 22);
        experiments->setGeometry(10, 70, 51, 22);
        QWidget::setTabOrder(other, count);
        QWidget::setTabOrder(count, experiments);
    }

    ui::SpinEdit* Field(const QString& name) {
        // Any name other than the item count's maps to the experiments field.
        return name == QLatin1String(fieldscripts::kItemCount.name) ? count : experiments;
    }

    // Resolves names used in scripts: "other" is the plain field, a name ending in ".up" or
    // ".down" is that field's button, found by the part before the first dot ("count.up" gives
    // Field("count")), and anything else is the field itself.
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

    // The window is declared before the pointers, so it is built before the widgets made with it
    // as parent; destroying it deletes them.
    QWidget window;
    QLineEdit* other = new QLineEdit(&window);
    ui::SpinEdit* count = NewSpinEdit(fieldscripts::kItemCount, &window);
    ui::SpinEdit* experiments = NewSpinEdit(fieldscripts::kExperiments, &window);
};

}  // namespace

class SpinEditTest : public QObject {
    Q_OBJECT

  private slots:
    // A new window for every row keeps a row's text, focus and caret from reaching the next one.
    void init() {
        window_ = std::make_unique<SpinWindow>();
        QVERIFY(fieldtest::ShowActive(window_->window));
        window_->other->setFocus(Qt::TabFocusReason);
    }

    void cleanup() { window_.reset(); }

    void typing_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("beeps");
        // One row for each shared typing script, with the separator token replaced in the start
        // text, the keys and the expected result.
        for (const fieldscripts::SpinTypingScript& row : fieldscripts::kSpinTyping) {
            QTest::newRow(row.name)
                << QString(row.field->name) << WithSeparator(row.start) << QString(row.clipboard)
                << WithSeparator(row.keys) << WithSeparator(row.expected) << row.beeps;
        }
    }

    void typing() {
        QFETCH(QString, field);
        QFETCH(QString, start);
        QFETCH(QString, clipboard);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        QFETCH(int, beeps);
        ui::SpinEdit& spin = *window_->Field(field);
        QLineEdit& editor = *spin.Editor();
        QGuiApplication::clipboard()->setText(clipboard);
        // The start text is stripped of its caret and selection marks, which PlaceCaret then
        // applies.
        spin.setText(fieldtest::TextOf(start));
        // The focus is given before the caret is placed, since taking the focus by Tab selects the
        // whole text and would undo the placed caret.
        spin.setFocus(Qt::TabFocusReason);
        fieldtest::PlaceCaret(editor, start);
        // The spy starts after the setup, so only rejections caused by the played keys are
        // counted.
        QSignalSpy rejected(&editor, &QLineEdit::inputRejected);

        QVERIFY(fieldtest::Play(window_->window, keys));

        QCOMPARE(fieldtest::Describe(editor), expected);
        QCOMPARE(rejected.count(), beeps);
    }

    // The value read is the number in the text, or 1; leaving brings a number into the range.
    void reading_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("textAfterLeaving");
        QTest::addColumn<int>("valueAfterLeaving");
        for (const fieldscripts::SpinReadingScript& row : fieldscripts::kSpinReading) {
            QTest::newRow(row.name) << WithSeparator(row.text) << row.value
                                    << WithSeparator(row.textAfterLeaving) << row.valueAfterLeaving;
        }
    }

    void reading() {
        QFETCH(QString, text);
        QFETCH(int, value);
        QFETCH(QString, textAfterLeaving);
        QFETCH(int, valueAfterLeaving);
        // Only the experiments field is read; the text is set while it has the focus, so the range
        // is applied only when the Tab below takes the focus away.
        ui::SpinEdit& spin = *window_->experiments;
        spin.setFocus(Qt::TabFocusReason);
        spin.setText(text);
        // Value() reads the text as it stands, with no range applied yet.
        QCOMPARE(spin.Value(), value);

        QVERIFY(fieldtest::Play(window_->window, QStringLiteral("<Tab>")));

        QVERIFY(!spin.Editor()->hasFocus());
        QCOMPARE(spin.text(), textAfterLeaving);
        QCOMPARE(spin.Value(), valueAfterLeaving);
    }

    void entering_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        // The item count field starts at 15, so a step up gives 16 and a step down 14; "@60"
        // clicks 60 pixels into the field's text.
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

        // The resolver lets the script's names reach the window's fields and buttons.
        QVERIFY(fieldtest::Play(window.window, script,
                                [&](const QString& name) { return window.Named(name); }));

        // Every way in must leave the focus in the item count field's editor.
        QVERIFY(window.count->Editor()->hasFocus());
        QCOMPARE(fieldtest::Describe(*window.count->Editor()), expected);
    }

    // What assistive technology reads for the field and its buttons.
    // Every number of a field's range shows whole, clear of the arrows, in the width the window
    // gives the field: with the caret after it, the text is not scrolled.
    void showsEveryDigitOfItsRange_data() {
        // Each font is tried with the chance range of 1 to 100 in 41 pixels and the experiments
        // range of 1 to 1000 in 51 pixels.
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("width");
        for (const char* family : {"Tahoma", "DejaVu Sans"}) {
            QTest::addRow("%s, the chance", family) << QString::fromLatin1(family) << 100 << 41;
            QTest::addRow("%s, the experiments", family)
                << QString::fromLatin1(family) << 1000 << 51;
        }
    }

    void showsEveryDigitOfItsRange() {
        QFETCH(QString, family);
        QFETCH(int, maximum);
        QFETCH(int, width);
        // Tahoma comes from the program's own helper; the pixel size is set to 11 in both cases,
        // and a row is skipped when the font system substitutes another family.
        QFont font = family == u"Tahoma" ? ui::TahomaFont(11, false) : QFont(family);
        font.setPixelSize(11);
        if (QFontInfo(font).family() != family) {
            QSKIP("the font is not installed");
        }
        // The field is editable and holds up to four characters, so numbers up to 1000 fit.
        ui::SpinEdit field(1, maximum, 1, true, 4, &window_->window);
        field.setFont(font);
        field.setGeometry(10, 10, width, 22);
        field.show();
        QLineEdit& editor = *field.Editor();
        const auto caret = [&editor] {
            return editor.inputMethodQuery(Qt::ImCursorRectangle).toRect();
        };
        // For each number, the caret moves from the start to the end of the text; if the text were
        // scrolled or clipped, the distance would differ from the text's advance. For "1000" with
        // an advance of 24 pixels, the caret must move exactly 24 pixels.
        for (int value = 1; value <= maximum; ++value) {
            const QString number = QString::number(value);
            editor.setText(number);
            editor.setCursorPosition(0);
            const int start = caret().x();
            editor.setCursorPosition(static_cast<int>(number.size()));
            const int shown = caret().x() - start;
            if (shown != editor.fontMetrics().horizontalAdvance(number)) {
                QFAIL(qPrintable(number + QStringLiteral(" does not show whole")));
            }
        }
        // The caret's rectangle stands around it.
        QVERIFY(caret().center().x() < field.UpButton()->x());
    }

    // Setting one label names the field and its editor with it, and the buttons with the label
    // followed by ": больше" and ": меньше".
    void accessibleLabelNamesTheFieldAndItsButtons() {
        ui::SpinEdit& spin = *window_->count;
        spin.SetAccessibleLabel(QStringLiteral("количество предметов"));
        const auto name = [](QWidget* widget) {
            return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
        };
        QCOMPARE(name(&spin), QStringLiteral("количество предметов"));
        QCOMPARE(name(spin.Editor()), QStringLiteral("количество предметов"));
        QCOMPARE(name(spin.UpButton()), QStringLiteral("количество предметов: больше"));
        QCOMPARE(name(spin.DownButton()), QStringLiteral("количество предметов: меньше"));
    }

  private:
    // Recreated in init and destroyed in cleanup for every row.
    std::unique_ptr<SpinWindow> window_;
};

QTEST_MAIN(SpinEditTest)
#include "SpinEditTest.moc"
