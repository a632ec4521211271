/*
 * Builds a spin field from a line edit and two arrow buttons, keeping its rules here rather than
 * in a model. SpinEditor filters keystrokes and committed input-method text by character set and
 * length, while pasted text goes in unchecked when editing is enabled. The value is read from the
 * text on demand by WholeNumber, falling back to the minimum, and both stepping and leaving the
 * field write a number clamped to the range back into the editor. When editing is disabled,
 * typing, Backspace, paste and cut are refused.
 */
#include "SpinField.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <climits>
#include <memory>
#include <optional>

#include "EditKeys.h"

namespace ui {

namespace {

constexpr int kRepeatDelayMs = 400;
constexpr int kRepeatIntervalMs = 100;
constexpr int kButtonWidth = 15;

// An optional sign and decimal digits making a 32-bit value.
std::optional<int> WholeNumber(const QString& text) {
    // Index of the first digit: one past a leading sign.
    qsizetype index = 0;
    const bool negative = !text.isEmpty() && text.front() == u'-';
    if (!text.isEmpty() && (text.front() == u'+' || negative)) {
        index = 1;
    }
    // Empty text or a bare sign has no digits and is no number.
    if (index == text.size()) {
        return std::nullopt;
    }
    long long magnitude = 0;
    for (; index < text.size(); ++index) {
        if (!IsAsciiDigit(text[index])) {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (text[index].unicode() - u'0');
        // Stopping as soon as the magnitude exceeds 2147483648 keeps the long long from
        // overflowing however long the text is; that bound still admits INT_MIN.
        if (magnitude > -static_cast<long long>(INT_MIN)) {
            return std::nullopt;
        }
    }
    const long long value = negative ? -magnitude : magnitude;
    // Only a positive 2147483648 passes the loop yet exceeds INT_MAX: "2147483648" gives nullopt,
    // "-2147483648" gives INT_MIN.
    if (value > INT_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

QToolButton* NewStepButton(Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(kRepeatDelayMs);
    button->setAutoRepeatInterval(kRepeatIntervalMs);
    return button;
}

}  // namespace

// The text part of a spin field; filters what the user may type, paste or cut into it.
class SpinEditor : public QLineEdit {
  public:
    SpinEditor(SpinField& field, bool editorEnabled)
        : QLineEdit(&field), field_(field), editorEnabled_(editorEnabled) {
        setAcceptDrops(false);
        setAttribute(Qt::WA_InputMethodEnabled, false);
        // Also when a paste is cut at the maximum length.
        connect(this, &QLineEdit::inputRejected, this, [] { QApplication::beep(); });
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            field_.StepBy(key == Qt::Key_Up ? 1 : -1);
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter has no meaning in this field and only beeps.
            RejectInput();
        } else if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) {
            // Pasted text is taken as it is; the value rule deals with it.
            if (editorEnabled_) {
                // Pasted or cut with no check; when editing is disabled these keys do nothing,
                // silently.
                QLineEdit::keyPressEvent(event);
            }
        } else if (key == Qt::Key_Backspace) {
            if (editorEnabled_) {
                QLineEdit::keyPressEvent(event);
            } else {
                // Backspace is refused with a beep, though Delete below still reaches the line
                // edit.
                RejectInput();
            }
        } else if (key == Qt::Key_Delete || IsCaretMovement(*event) ||
                   event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll) ||
                   event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
            QLineEdit::keyPressEvent(event);
        } else if (IsTyping(*event)) {
            if (Accepts(event->text())) {
                QLineEdit::keyPressEvent(event);
            } else {
                RejectInput();
            }
        } else {
            event->ignore();
            return;
        }
        event->accept();
    }

    void inputMethodEvent(QInputMethodEvent* event) override {
        if (event->commitString().isEmpty() || Accepts(event->commitString())) {
            QLineEdit::inputMethodEvent(event);
        } else {
            RejectInput();
            event->accept();
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        // The middle button pastes the selection.
        if (event->button() == Qt::MiddleButton && !editorEnabled_) {
            event->accept();
            return;
        }
        QLineEdit::mouseReleaseEvent(event);
    }

    void contextMenuEvent(QContextMenuEvent* event) override {
        const std::unique_ptr<QMenu> menu(createStandardContextMenu());
        if (!editorEnabled_) {
            for (QAction* action : menu->actions()) {
                const QString text = action->text();
                // Matched by the start of the translated label because the standard menu appends
                // the shortcut.
                if (text.startsWith(QLineEdit::tr("Cu&t")) ||
                    text.startsWith(QLineEdit::tr("&Paste"))) {
                    action->setEnabled(false);
                }
            }
        }
        menu->exec(event->globalPos());
    }

    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        switch (event->reason()) {
            case Qt::MouseFocusReason:  // a click places the caret; a step button selects all
            case Qt::PopupFocusReason:
            case Qt::ActiveWindowFocusReason:
                break;
            default:
                // Keyboard entry such as Tab selects the whole number so typing replaces it.
                selectAll();
        }
    }

    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        if (event->reason() != Qt::PopupFocusReason &&
            event->reason() != Qt::ActiveWindowFocusReason) {
            field_.BringIntoRange();
        }
    }

  private:
    bool Accepts(const QString& typed) const {
        if (!editorEnabled_) {
            return false;
        }
        // The system's decimal separator gets through the filter, though WholeNumber then reads
        // such text as no number.
        const QString separator = QLocale::system().decimalPoint();
        for (const QChar character : typed) {
            const bool allowed = IsAsciiDigit(character) || character == u'+' ||
                                 character == u'-' || separator == character;
            if (!allowed) {
                return false;
            }
        }
        // Counts the length after the typed text replaces the selection: text 5, selection 2,
        // typed 1 gives 4, allowed when maxLength is at least 4.
        return text().size() - selectedText().size() + typed.size() <= maxLength();
    }

    void RejectInput() { emit inputRejected(); }

    SpinField& field_;
    const bool editorEnabled_;
};

SpinField::SpinField(int minimum, int maximum, int initial, bool editorEnabled, int maxLength,
                     QWidget* parent)
    : QWidget(parent),
      minimum_(minimum),
      maximum_(maximum),
      editor_(new SpinEditor(*this, editorEnabled)),
      up_(NewStepButton(Qt::UpArrow, this)),
      down_(NewStepButton(Qt::DownArrow, this)) {
    editor_->setMaxLength(maxLength);
    editor_->setText(QString::number(initial));
    // The buttons take no focus; a press on one gives it to the field, which hands it on.
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(editor_);
    connect(up_, &QAbstractButton::pressed, this, [this] { StepBy(1); });
    connect(down_, &QAbstractButton::pressed, this, [this] { StepBy(-1); });
}

int SpinField::Value() const {
    // Any text that is not a whole number in 32 bits counts as the minimum.
    return WholeNumber(text()).value_or(minimum_);
}

QString SpinField::text() const {
    return editor_->text();
}

void SpinField::setText(const QString& text) {
    editor_->setText(text);
}

QLineEdit* SpinField::Editor() const {
    return editor_;
}

void SpinField::StepBy(int steps) {
    // Summed in long long so INT_MAX plus 1 does not overflow before the clamp. With range 1 to 10
    // and text "abc", Value is 1 and a step down gives 0, clamped to 1.
    const long long stepped = static_cast<long long>(Value()) + steps;
    setText(QString::number(std::clamp<long long>(stepped, minimum_, maximum_)));
    editor_->selectAll();
}

void SpinField::BringIntoRange() {
    const std::optional<int> number = WholeNumber(text());
    // Text that is no number, or a number already in range, is left as typed.
    if (number && (*number < minimum_ || *number > maximum_)) {
        // Example: with range 1 to 10, text "25" becomes "10".
        setText(QString::number(std::clamp(*number, minimum_, maximum_)));
    }
}

void SpinField::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    editor_->setGeometry(rect());
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, editor_);
    // At least 2 so each half is at least 1 pixel; with height 23 and frame 2, inner is 19, giving
    // 9 above and 10 below.
    const int inner = std::max(height() - 2 * frame, 2);
    // A 20-pixel-wide field gives 10-pixel buttons, half its width.
    const int buttonWidth = std::min(kButtonWidth, width() / 2);
    const int left = width() - frame - buttonWidth;
    up_->setGeometry(left, frame, buttonWidth, inner / 2);
    down_->setGeometry(left, frame + inner / 2, buttonWidth, inner - inner / 2);
    editor_->setTextMargins(0, 0, buttonWidth, 0);
}

}  // namespace ui
