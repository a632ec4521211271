/*
 * Builds a spin field from a line edit and two arrow buttons, with every rule about the text kept
 * in form::SpinFieldModel. SpinEditor turns keys, pastes, cuts, menu actions and focus changes
 * into model calls, first telling the model the current caret and selection, and lets QLineEdit
 * make only the edits the model accepts, so the line edit keeps its undo history. Each text change
 * the line edit makes is passed back to the model through textChanged. Model replies come back
 * through SpinEdit::Show, and a refusal beeps through the editor's inputRejected signal.
 */
#include "SpinEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "EditKeys.h"
#include "LineEditState.h"

namespace ui {

namespace {

// Widest a step button gets; resizeEvent narrows it to half the field on narrow fields.
constexpr int kButtonWidth = 15;

QToolButton* NewStepButton(Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    // Holding a button repeats its pressed signal, and so its step, at the model's timings.
    button->setAutoRepeatDelay(form::SpinFieldModel::kRepeatDelayMs);
    button->setAutoRepeatInterval(form::SpinFieldModel::kRepeatIntervalMs);
    return button;
}

}  // namespace

// The text part of a spin field; asks the model what the user may type, paste or cut into it.
class SpinEditor : public QLineEdit {
  public:
    explicit SpinEditor(SpinEdit& field) : QLineEdit(&field), field_(field) {
        setAcceptDrops(false);
        // Input methods are disabled; inputMethodEvent still checks any committed text that
        // arrives.
        setAttribute(Qt::WA_InputMethodEnabled, false);
        // Also when a paste is cut at the maximum length.
        connect(this, &QLineEdit::inputRejected, this, [] { QApplication::beep(); });
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        form::SpinFieldModel& model = field_.model_;
        // Arrow keys step the value instead of moving the caret.
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            field_.StepBy(key == Qt::Key_Up ? 1 : -1);
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            field_.Show(model.PressEnter());
        } else if (event->matches(QKeySequence::Paste)) {
            Paste(QClipboard::Clipboard);
        } else if (event->matches(QKeySequence::Cut)) {
            Cut();
        } else if (key == Qt::Key_Backspace) {
            ReadSelection();
            // The model decides on the edit; on acceptance the line edit performs it and
            // textChanged reports the new text back.
            TakeOrRefuse(model.Backspace(), event);
        } else if (key == Qt::Key_Delete || IsCaretMovement(*event) ||
                   event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll) ||
                   event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
            // These keys go straight to the line edit; Delete's result reaches the model through
            // textChanged.
            QLineEdit::keyPressEvent(event);
        } else if (IsTyping(*event)) {
            ReadSelection();
            TakeOrRefuse(model.Type(event->text().toStdU16String(), DecimalSeparator()), event);
        } else {
            // Ignored so the parent widget can handle the key.
            event->ignore();
            return;
        }
        event->accept();
    }

    void inputMethodEvent(QInputMethodEvent* event) override {
        const QString committed = event->commitString();
        ReadSelection();
        // An empty commit string carries only composing text and passes; otherwise the committed
        // text is checked as if typed.
        if (committed.isEmpty() ||
            field_.model_.Type(committed.toStdU16String(), DecimalSeparator()).signal !=
                form::FieldSignal::Beep) {
            QLineEdit::inputMethodEvent(event);
        } else {
            RejectInput();
            event->accept();
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        // The middle button pastes the selection.
        if (event->button() == Qt::MiddleButton) {
            if (QGuiApplication::clipboard()->supportsSelection() &&
                rect().contains(event->position().toPoint())) {
                Paste(QClipboard::Selection);
            }
            event->accept();
            return;
        }
        QLineEdit::mouseReleaseEvent(event);
    }

    // The line edit's own menu, whose paste and cut go through the model as the keys do.
    void contextMenuEvent(QContextMenuEvent* event) override {
        const std::unique_ptr<QMenu> menu(createStandardContextMenu());
        for (QAction* action : menu->actions()) {
            const QString text = action->text();
            // Matched by the start of the translated label because the standard menu adds the
            // shortcut after it.
            const bool paste = text.startsWith(QLineEdit::tr("&Paste"));
            if (!paste && !text.startsWith(QLineEdit::tr("Cu&t"))) {
                continue;
            }
            // Drops the line edit's own handler so only the model-checked paste or cut below runs.
            action->disconnect();
            action->setEnabled(action->isEnabled() && field_.model_.TakesPasteAndCut());
            if (paste) {
                connect(action, &QAction::triggered, this,
                        [this] { Paste(QClipboard::Clipboard); });
            } else {
                connect(action, &QAction::triggered, this, [this] { Cut(); });
            }
        }
        menu->exec(event->globalPos());
    }

    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        const Qt::FocusReason reason = event->reason();
        // Popup and active-window reasons mean the focus came back from a menu or another window,
        // which is not entering the field anew.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            // A click places the caret; a step button gives the focus as the keyboard does.
            field_.Show(field_.model_.Enter(reason == Qt::MouseFocusReason));
        }
    }

    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        if (event->reason() != Qt::PopupFocusReason &&
            event->reason() != Qt::ActiveWindowFocusReason) {
            // Same exclusions as on entry, so opening the context menu or switching windows leaves
            // an out-of-range number in place.
            field_.BringIntoRange();
        }
    }

  private:
    static std::u16string DecimalSeparator() {
        return QLocale::system().decimalPoint().toStdU16String();
    }

    void ReadSelection() { ui::ReadSelection(*this, field_.model_); }

    // The line edit inserts the part of the paste that the model takes, keeping its own undo
    // history; its own paste would cut at the maximum length even within a character.
    void Paste(QClipboard::Mode mode) {
        if (!field_.model_.TakesPasteAndCut()) {
            return;
        }
        const std::u16string pasted = QGuiApplication::clipboard()->text(mode).toStdU16String();
        ReadSelection();
        const std::u16string_view taken = field_.model_.PastedPart(pasted);
        // insert replaces the selection, so an empty part still deletes selected text; with no
        // selection and nothing taken the text is left alone.
        if (!taken.empty() || hasSelectedText()) {
            insert(QString::fromStdU16String(std::u16string(taken)));
        }
        // Part of the paste was refused: with "12345" pasted and "12" taken, the two digits go in
        // and the field beeps.
        if (taken.size() < pasted.size()) {
            RejectInput();
        }
    }

    void Cut() {
        ReadSelection();
        if (field_.model_.Cut().show) {
            // Copied before it is deleted, while the selection still exists.
            copy();
            del();
        }
    }

    // The line edit makes the edit the model takes, keeping its own undo history.
    void TakeOrRefuse(const form::FieldReply& reply, QKeyEvent* event) {
        if (reply.signal == form::FieldSignal::Beep) {
            RejectInput();
        } else {
            QLineEdit::keyPressEvent(event);
        }
    }

    void RejectInput() { emit inputRejected(); }

    SpinEdit& field_;
};

SpinEdit::SpinEdit(int minimum, int maximum, int initial, bool editorEnabled, int maxLength,
                   QWidget* parent)
    : QWidget(parent),
      model_(minimum, maximum, initial, editorEnabled, maxLength),
      editor_(new SpinEditor(*this)),
      up_(NewStepButton(Qt::UpArrow, this)),
      down_(NewStepButton(Qt::DownArrow, this)) {
    editor_->setMaxLength(maxLength);
    // Set before textChanged is connected, so the model is not told its own starting text.
    editor_->setText(QString::fromStdU16String(model_.State().text));
    connect(editor_, &QLineEdit::textChanged, this,
            [this](const QString& text) { model_.SetText(text.toStdU16String()); });
    // The buttons take no focus; a press on one gives it to the field, which hands it on.
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(editor_);
    // On pressed rather than clicked, so each auto-repeat of a held button steps once more.
    connect(up_, &QAbstractButton::pressed, this, [this] { StepBy(1); });
    connect(down_, &QAbstractButton::pressed, this, [this] { StepBy(-1); });
}

int SpinEdit::Value() const {
    return model_.Value();
}

QString SpinEdit::text() const {
    return editor_->text();
}

void SpinEdit::setText(const QString& text) {
    editor_->setText(text);
}

QLineEdit* SpinEdit::Editor() const {
    return editor_;
}

void SpinEdit::StepBy(int steps) {
    const form::FieldReply reply = model_.Step(steps);
    // Set even when unchanged: a step ends the editing that undo would go back into.
    editor_->setText(QString::fromStdU16String(reply.show->text));
    // Selecting all lets the next typed digit replace the stepped value.
    editor_->selectAll();
}

void SpinEdit::BringIntoRange() {
    Show(model_.Leave());
}

void SpinEdit::Show(const form::FieldReply& reply) {
    if (reply.show) {
        ShowState(*editor_, *reply.show);
    }
    if (reply.signal == form::FieldSignal::Beep) {
        // Emitted on the editor so the connection made in its constructor sounds the beep.
        emit editor_->inputRejected();
    }
}

void SpinEdit::SetAccessibleLabel(const QString& label) {
    setAccessibleName(label);
    editor_->setAccessibleName(label);
    up_->setAccessibleName(label + QStringLiteral(": больше"));
    down_->setAccessibleName(label + QStringLiteral(": меньше"));
}

void SpinEdit::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    editor_->setGeometry(rect());
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, editor_);
    // At least 2 pixels so each button keeps a height of 1: with height 24 and frame 2, inner is
    // 20 and each button gets 10; with height 23, inner 19 gives 9 above and 10 below.
    const int inner = std::max(height() - 2 * frame, 2);
    const int buttonWidth = std::min(kButtonWidth, width() / 2);
    const int left = width() - frame - buttonWidth;
    up_->setGeometry(left, frame, buttonWidth, inner / 2);
    down_->setGeometry(left, frame + inner / 2, buttonWidth, inner - inner / 2);
    // Keeps the text from running under the buttons.
    editor_->setTextMargins(0, 0, buttonWidth, 0);
}

}  // namespace ui
