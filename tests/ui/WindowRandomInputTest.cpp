// Drives the whole window with long random sequences of keys, pastes, input-method text and
// clicks (fixed seeds), and checks after every step what no input may break: each money field
// holds its mask's fifteen characters and, once left, twelve digits; each spin field that has
// lost the focus holds a number within its range or a text that is no number; no field holds half
// of a character of two UTF-16 units.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <random>
#include <vector>

#include "ErrorBox.h"
#include "FieldScript.h"
#include "MoneyEdit.h"
#include "SpinEdit.h"
#include "Unit1.h"
#include "WindowFixture.h"

namespace {

// A thousand inputs for each seed, with every rule checked after each one, so a failure stops at
// the first input that broke a rule rather than at the end of the run.
constexpr int kSteps = 1000;

// A money field's whole text: four groups of three digits or blanks ('_') joined by apostrophes,
// fifteen characters; "000'000'000'000" and "12_'000'000'000" match, "00'000'000'000" does not.
const QRegularExpression kMaskForm(QStringLiteral("^[0-9_]{3}('[0-9_]{3}){3}$"));
// An optional sign and at least one digit; only a spin text of this form is parsed and
// range-checked, so "", "abc" or "1 000" pass unchecked, while "+7" and "-5" are read as numbers.
const QRegularExpression kWholeNumber(QStringLiteral("^[+-]?[0-9]+$"));

// Keys a user may press; none of them opens a menu, which would wait for the user.
const char* const kKeys[] = {
    "0",        "1",         "5",      "9",       "'",      "a",     "+",     "-",
    ".",        ",",         "Я",      "<Space>", "<Del>",  "<BS>",  "<Esc>", "<Enter>",
    "<Tab>",    "<BackTab>", "<Left>", "<Right>", "<Home>", "<End>", "<Up>",  "<Down>",
    "<S-Left>", "<S-Right>", "<C-a>",  "<C-z>",   "<C-x>",  "<C-v>",
};

// Texts for both pasting and input-method commits: empty, single digits, exactly twelve digits,
// the mask's own form, more digits than the mask holds, signs, letters, a space, 2147483648 (one
// more than the largest int) and emoji, which take two UTF-16 units each and so exercise the
// half-character rule.
const char* const kPastes[] = {
    "",
    "7",
    "123456789012",
    "123'456'789'012",
    "99999999999999",
    "-5",
    "abc",
    "1 000",
    "0",
    "1000",
    "2147483648",
    "'''",
    "😀",
    "5😀",
};

// Uniform over every entry: the distribution's bounds are inclusive, hence N - 1; each call
// advances the shared generator, so the whole sequence of picks follows from the seed alone.
template <typename T, std::size_t N>
const T& Pick(std::mt19937& random, const T (&items)[N]) {
    return items[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
}

}  // namespace

// Each row builds its own window as a local rather than using form_; from the fixture it only
// takes the caught error boxes, so a modal box never halts a thousand-step run.
class WindowRandomInputTest : public QObject, protected windowtest::WindowFixture {
    Q_OBJECT

  private slots:
    // From here each error box's text is appended to errors_; the rows report how many there were
    // but do not fail on them.
    void init() { CatchErrors(); }

    // By the time this runs, the row's window, a local of randomInput, is already destroyed, so
    // any box raised while it closed has been caught.
    void cleanup() { ReleaseErrors(); }

    // Fixed seeds make each row replay the same inputs, so a failing row can be rerun and read
    // from its printed last steps.
    void randomInput_data() {
        QTest::addColumn<unsigned>("seed");
        for (const unsigned seed : {1u, 2u, 3u, 20240601u}) {
            QTest::addRow("seed %u", seed) << seed;
        }
    }

    void randomInput() {
        QFETCH(unsigned, seed);
        // Fails at once when ShowActive reports false, before any random input is sent.
        ui::TForm1 form;
        QVERIFY(fieldtest::ShowActive(form));
        std::mt19937 random(seed);
        // Click targets: five money fields, three spin fields, the check box, both buttons, the
        // log, a label and the window itself; a click lands on whatever widget lies under the
        // chosen point.
        const std::vector<QWidget*> targets = {
            form.MaskEdit1, form.MaskEdit3, form.MaskEdit4, form.MaskEdit5, form.MaskEdit6,
            form.SpinEdit2, form.SpinEdit3, form.SpinEdit4, form.CheckBox1, form.Button1,
            form.Button2,   form.Memo1,     form.Label1,    &form,
        };
        // Every input's description, kept so that a failure can print the twelve that led up to
        // it.
        QStringList steps;
        for (int step = 0; step < kSteps; ++step) {
            steps << Act(form, random, targets);
            const QString broken = BrokenInvariant(form);
            if (!broken.isEmpty()) {
                // The broken rule first, then the latest inputs joined by commas, for example
                // "MaskEdit3 was left holding ... after: <Tab>, paste "abc", click Button1 at
                // 3,7".
                QFAIL(qPrintable(broken + QStringLiteral("\nafter: ") +
                                 steps.mid(steps.size() - 12).join(u", ")));
            }
        }
        // Reported, not checked: random keys are allowed to raise mask errors, and each one was
        // caught instead of shown.
        qInfo("%d error boxes", static_cast<int>(errors_.size()));
    }

  private:
    // One random input; returns what it was.
    QString Act(ui::TForm1& form, std::mt19937& random, const std::vector<QWidget*>& targets) {
        // The draw from 0 to 99 chooses the kind of input: below 60 a key, 60 to 69 a paste, 70 to
        // 72 an input-method commit, 73 to 94 a click, 95 to 99 a double click.
        const int kind = std::uniform_int_distribution<int>(0, 99)(random);
        if (kind < 60) {
            const QString key = QString::fromUtf8(Pick(random, kKeys));
            // Of kKeys only "Я" decodes to a single UTF-16 unit above 127; it is sent as a key
            // event that carries just the letter as text, with Key_unknown as its key.
            if (key.size() == 1 && key.front().unicode() > 127) {
                // A letter of another keyboard layout.
                QTest::sendKeyEvent(QTest::Click, form.windowHandle(), Qt::Key_unknown, key,
                                    Qt::NoModifier);
                return key;
            }
            // All other entries, the bracketed names such as "<C-v>" included, are handed to
            // fieldtest::Play in their written form.
            fieldtest::Play(form, key);
            return key;
        }
        if (kind < 70) {
            const QString text = QString::fromUtf8(Pick(random, kPastes));
            // The text goes through the real clipboard and Ctrl+V to the focused field, so that
            // field's own paste rules decide what it keeps; the empty text is pasted too.
            QGuiApplication::clipboard()->setText(text);
            fieldtest::Play(form, QStringLiteral("<C-v>"));
            return QStringLiteral("paste \"%1\"").arg(text);
        }
        if (kind < 73) {
            // An input-method commit needs a receiver; with no focused widget the step sends
            // nothing and is recorded as "no focus".
            QWidget* focus = QApplication::focusWidget();
            if (focus == nullptr) {
                return QStringLiteral("no focus");
            }
            const QString text = QString::fromUtf8(Pick(random, kPastes));
            // A commit-only input-method event inserts text without any key event, a second way
            // for text to reach a field.
            QInputMethodEvent input;
            input.setCommitString(text);
            QApplication::sendEvent(focus, &input);
            return QStringLiteral("input method \"%1\"").arg(text);
        }
        QWidget* target =
            targets[std::uniform_int_distribution<std::size_t>(0, targets.size() - 1)(random)];
        // A point inside the target in its own coordinates: a target 114 pixels wide gives x from
        // 0 to 113.
        const QPoint point(std::uniform_int_distribution<int>(0, target->width() - 1)(random),
                           std::uniform_int_distribution<int>(0, target->height() - 1)(random));
        // Clicks are delivered to the window's QWindow, so the point is mapped into the form's
        // coordinates and Qt finds the widget under it as for a real mouse.
        const QPoint inWindow = target->mapTo(&form, point);
        if (kind < 95) {
            QTest::mouseClick(form.windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow);
        } else {
            QTest::mouseDClick(form.windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow);
        }
        return QStringLiteral("click %1 at %2,%3")
            .arg(target->objectName())
            .arg(point.x())
            .arg(point.y());
    }

    // Empty when every rule holds; otherwise a message naming the first field found to break one,
    // with its text.
    static QString BrokenInvariant(ui::TForm1& form) {
        const std::pair<const char*, ui::MoneyEdit*> moneyFields[] = {
            {"MaskEdit1", form.MaskEdit1},
            {"MaskEdit3", form.MaskEdit3},
            {"MaskEdit4", form.MaskEdit4},
            {"MaskEdit5", form.MaskEdit5},
            {"MaskEdit6", form.MaskEdit6}};
        // The text must have the mask's form, and FieldText() must equal it with blanks as spaces:
        // text "12_'000'000'000" needs FieldText "12 '000'000'000".
        for (const auto& [name, field] : moneyFields) {
            const QString text = field->text();
            if (!kMaskForm.match(text).hasMatch() ||
                QString::fromStdString(field->FieldText()) != QString(text).replace(u'_', u' ')) {
                return QStringLiteral("%1 holds \"%2\"").arg(name, text);
            }
            // Blanks are allowed only while the field has the focus; once it is left,
            // "000'0_0'000'000" breaks the rule.
            if (form.focusWidget() != field && text.contains(u'_')) {
                return QStringLiteral("%1 was left holding \"%2\"").arg(name, text);
            }
        }
        // All four spin fields are checked, SpinEdit1 included although it is no click target.
        const std::pair<const char*, ui::SpinEdit*> spinFields[] = {{"SpinEdit1", form.SpinEdit1},
                                                                    {"SpinEdit2", form.SpinEdit2},
                                                                    {"SpinEdit3", form.SpinEdit3},
                                                                    {"SpinEdit4", form.SpinEdit4}};
        for (const auto& [name, spin] : spinFields) {
            const QString text = spin->text();
            // A high surrogate followed by a low one is one whole character and both units are
            // skipped; a lone high surrogate, or a low one with no high before it, is half a
            // character: "5😀" passes, "5" followed by only the first half of the emoji fails.
            for (qsizetype i = 0; i < text.size(); ++i) {
                const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() &&
                                  text[i + 1].isLowSurrogate();
                if (pair) {
                    ++i;
                } else if (text[i].isSurrogate()) {
                    return QStringLiteral("%1 holds half a character: \"%2\"").arg(name, text);
                }
            }
            // Range and value are checked only once the editor has lost the focus and its text is
            // a whole number; text still being typed, or "abc", is not checked.
            if (spin->Editor()->hasFocus() || !kWholeNumber.match(text).hasMatch()) {
                continue;
            }
            // A number beyond int, such as 2147483648, does not convert and toInt gives 0, which
            // must then also lie in range and equal Value().
            const int value = text.toInt();
            // Left text must lie within Minimum() to Maximum() and match Value(): with a maximum
            // of 100, a left text "150" fails, as does "50" while Value() is 40.
            if (value < spin->Minimum() || value > spin->Maximum() || spin->Value() != value) {
                return QStringLiteral("%1 was left holding \"%2\"").arg(name, text);
            }
        }
        return {};
    }
};

// QTEST_MAIN creates the application object here, where the other two test programs construct
// ui::Application themselves.
QTEST_MAIN(WindowRandomInputTest)
#include "WindowRandomInputTest.moc"
