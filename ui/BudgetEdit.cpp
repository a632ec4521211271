/*
 * A QLineEdit for the budget that sends typed, committed, pasted and cut text through
 * form::BudgetFieldModel before the line edit changes. Paste and cut keys, input method commits,
 * middle-button pastes and the context menu all end in Paste, Cut or Insert. Each of these calls
 * ReadSelection before asking model_, and only what the model accepts reaches QLineEdit::insert or
 * cut. The textChanged connection copies every resulting text back into model_, so the model also
 * follows edits the line edit makes alone, such as Backspace or undo.
 */
#include "BudgetEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <memory>

#include "EditKeys.h"
#include "LineEditState.h"

namespace ui {

BudgetEdit::BudgetEdit(QWidget* parent) : QLineEdit(parent) {
    setAcceptDrops(false);
    setMaxLength(form::BudgetFieldModel::kMaxDigits);
    // This beeps both for Qt's own rejections and for the signal Insert emits when the model
    // refuses text.
    connect(this, &QLineEdit::inputRejected, this, [] { QApplication::beep(); });
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString& text) { model_.SetText(text.toStdU16String()); });
}

void BudgetEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Paste and cut are matched before the pass-through list, so they never reach QLineEdit's
    // handlers, which would go round the model.
    if (event->matches(QKeySequence::Paste)) {
        Paste(QClipboard::Clipboard);
    } else if (event->matches(QKeySequence::Cut)) {
        Cut();
    } else if (key == Qt::Key_Backspace || key == Qt::Key_Delete || IsCaretMovement(*event) ||
               event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll) ||
               event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo) ||
               event->matches(QKeySequence::DeleteStartOfWord) ||
               event->matches(QKeySequence::DeleteEndOfWord)) {
        // These keys only remove or move within text that is already there. QLineEdit handles them
        // so that they stay in its undo history.
        QLineEdit::keyPressEvent(event);
    } else if (IsTyping(*event)) {
        Insert(event->text(), false);
    } else {
        // Enter, Escape and Tab belong to the dialog.
        QLineEdit::keyPressEvent(event);
        // Returning here skips the accept below, so a key the line edit ignores can still reach
        // the dialog.
        return;
    }
    event->accept();
}

void BudgetEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString committed = event->commitString();
    // A commit string that is empty means the text is still being composed, and QLineEdit shows
    // that composition itself.
    if (committed.isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    Insert(committed, false);
    event->accept();
}

void BudgetEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the selection.
    if (event->button() == Qt::MiddleButton) {
        if (QGuiApplication::clipboard()->supportsSelection() &&
            rect().contains(event->position().toPoint())) {
            // The caret moves to the click point first so the pasted text lands there. The event
            // is accepted even when nothing is pasted, which keeps QLineEdit from pasting by
            // itself.
            setCursorPosition(cursorPositionAt(event->position().toPoint()));
            Paste(QClipboard::Selection);
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

// The line edit's own menu, whose paste and cut go through the model as the keys do.
void BudgetEdit::contextMenuEvent(QContextMenuEvent* event) {
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    for (QAction* action : menu->actions()) {
        const QString text = action->text();
        const bool paste = text.startsWith(QLineEdit::tr("&Paste"));
        if (!paste && !text.startsWith(QLineEdit::tr("Cu&t"))) {
            continue;
        }
        // The menu's own slot is removed so that only the model-checked operation runs.
        action->disconnect();
        if (paste) {
            connect(action, &QAction::triggered, this, [this] { Paste(QClipboard::Clipboard); });
        } else {
            connect(action, &QAction::triggered, this, [this] { Cut(); });
        }
    }
    menu->exec(event->globalPos());
}

void BudgetEdit::ReadSelection() {
    ui::ReadSelection(*this, model_);
}

void BudgetEdit::Paste(int mode) {
    Insert(QGuiApplication::clipboard()->text(static_cast<QClipboard::Mode>(mode)), true);
}

void BudgetEdit::Cut() {
    ReadSelection();
    // QLineEdit::cut runs only when the model's result asks to show it, so the clipboard and text
    // change together or not at all.
    if (model_.Cut().show) {
        QLineEdit::cut();
    }
}

void BudgetEdit::Insert(const QString& text, bool pasted) {
    ReadSelection();
    const std::optional<std::u16string> taken = model_.TakenPart(text.toStdU16String());
    if (!taken) {
        emit inputRejected();
        return;
    }
    // A grouping mark typed over a selection leaves it; a paste of marks alone replaces it.
    if (!taken->empty() || (pasted && hasSelectedText())) {
        insert(QString::fromStdU16String(*taken));
    }
}

}  // namespace ui
