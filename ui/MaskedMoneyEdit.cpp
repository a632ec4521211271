/*
 * Keeps a fifteen-character money mask in a line edit, and holds the focus while an edited mask
 * still has a blank. Keys, input-method commits, middle-button pastes and context-menu actions
 * reach TypeCharacter, Paste, Cut or the two deletes. Each of these builds a whole new mask text
 * and hands it to Edit, which saves the text from before the first change so that Escape can bring
 * it back. Leaving is checked on Tab, on Enter, and on presses that the application-wide event
 * filter sees before Qt moves the focus; focusOutEvent takes back a focus that left unchecked. The
 * flags entered_, edited_, swallowingGesture_ and dropPressInFlight_ carry this state from one
 * event to the next.
 */
#include "MaskedMoneyEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "EditKeys.h"
#include "ErrorDisplay.h"

namespace ui {

namespace {

constexpr int kLength = 15;
constexpr int kGroupStride = 4;  // three digit positions and an apostrophe
// Groups are numbered 0 to 3 by position / 4; group 3 covers positions 12 to 14 and has no
// apostrophe after it to jump to.
constexpr int kLastGroup = 3;
constexpr QChar kBlank = u'_';
constexpr QChar kApostrophe = u'\'';

QString BlankMask() {
    return QStringLiteral("___'___'___'___");
}

// Positions 3, 7 and 11 (position % 4 == 3) hold the apostrophes; the other twelve of 0 to 14 hold
// digits.
bool IsDigitPosition(int position) {
    return position % kGroupStride != kGroupStride - 1;
}

// The first digit position at or after position, or kLength when there is none.
int DigitPositionFrom(int position) {
    // Steps over at most one apostrophe, as two never stand side by side: 3 gives 4 and 14 gives
    // 14, while a start past the end, such as 16, comes back as kLength through std::min.
    while (position < kLength && !IsDigitPosition(position)) {
        ++position;
    }
    return std::min(position, kLength);
}

bool HasMaskForm(const QString& text) {
    if (text.size() != kLength) {
        return false;
    }
    for (int position = 0; position < kLength; ++position) {
        const QChar character = text[position];
        const bool fits = IsDigitPosition(position) ? IsAsciiDigit(character) || character == kBlank
                                                    : character == kApostrophe;
        if (!fits) {
            return false;
        }
    }
    return true;
}

// A text set from code: its digits and blanks (a space or "_") fill the positions from the
// first one on; anything else is dropped.
QString InMaskForm(const QString& text) {
    // Apostrophes in the text are dropped rather than used to realign groups: "1'234" gives
    // "123'4__'___'___" and "12 3" gives "12_'3__'___'___"; characters past the twelfth placed one
    // are ignored.
    QString form = BlankMask();
    int position = 0;
    for (const QChar character : text) {
        if (!IsAsciiDigit(character) && character != kBlank && character != u' ') {
            continue;
        }
        position = DigitPositionFrom(position);
        if (position == kLength) {
            break;
        }
        form[position++] = character == u' ' ? kBlank : character;
    }
    return form;
}

// The widget a press on target gives the focus to, found the way Qt finds it: the first enabled
// widget from target up that takes click focus, or none when the walk meets the focused widget.
QWidget* FocusTakerOfPress(QWidget* target) {
    for (QWidget* widget = target; widget != nullptr; widget = widget->parentWidget()) {
        QWidget* taker = widget;
        while (taker->focusProxy() != nullptr) {
            taker = taker->focusProxy();
        }
        if (widget->isEnabled() && (widget->focusPolicy() & Qt::ClickFocus) &&
            (taker->focusPolicy() & Qt::ClickFocus)) {
            return taker;
        }
        // A dialog's parentWidget is the window beneath it, so the walk stops at the top-level
        // widget instead of going on into that window.
        if (widget->isWindow() || taker->hasFocus()) {
            return nullptr;
        }
    }
    return nullptr;
}

}  // namespace

MaskError::MaskError()
    : std::runtime_error("Invalid input value.  Use escape key to abandon changes") {}

// The field starts as the blank mask. A fixed length, refused drops and switched-off input methods
// leave the handlers below as the way text comes in.
MaskedMoneyEdit::MaskedMoneyEdit(QWidget* parent) : QLineEdit(BlankMask(), parent) {
    setMaxLength(kLength);
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // Text set from outside is put back into mask form, so setText("12") shows "12_'___'___'___";
    // KeepMaskForm's own setText fires this again, and that pass finds the mask form and stops.
    connect(this, &QLineEdit::textChanged, this, [this] { KeepMaskForm(); });
    connect(this, &QLineEdit::inputRejected, this, [] { QApplication::beep(); });
    // Sees every press before Qt moves the focus for it.
    qApp->installEventFilter(this);
}

std::string MaskedMoneyEdit::FieldText() const {
    QString fieldText = text();
    // Each blank becomes a space, so "12_'3__'___'___" is read as "12 '3  '   '   ".
    fieldText.replace(kBlank, u' ');
    return fieldText.toStdString();
}

bool MaskedMoneyEdit::MustKeepFocus() const {
    return edited_ && text().contains(kBlank);
}

void MaskedMoneyEdit::KeepMaskForm() {
    if (!HasMaskForm(text())) {
        setText(InMaskForm(text()));
    }
}

void MaskedMoneyEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Escape and Undo go to AbandonChanges rather than to QLineEdit's own undo history.
    if (key == Qt::Key_Escape || event->matches(QKeySequence::Undo)) {
        AbandonChanges();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        MayLeave();
    } else if (event->matches(QKeySequence::Paste)) {
        Paste(QGuiApplication::clipboard()->text());
    } else if (event->matches(QKeySequence::Cut)) {
        Cut();
    } else if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll) ||
               IsCaretMovement(*event)) {
        QLineEdit::keyPressEvent(event);
    } else if (key == Qt::Key_Delete && modifiers == Qt::NoModifier) {
        DeleteForward();
    } else if (key == Qt::Key_Backspace && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier) {
        DeleteBackward();
    } else if (IsTyping(*event)) {
        // A key event can carry several characters; each one is typed on its own, so only a
        // refused one beeps.
        for (const QChar character : event->text()) {
            TypeCharacter(character);
        }
    } else {
        // Word deletion, redo and the like would shift or grow the text.
        event->ignore();
        return;
    }
    event->accept();
}

void MaskedMoneyEdit::inputMethodEvent(QInputMethodEvent* event) {
    for (const QChar character : event->commitString()) {
        TypeCharacter(character);
    }
    event->accept();
}

void MaskedMoneyEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::MiddleButton) {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // The primary selection is pasted only where the platform has one and only when the release
    // falls over the field; QLineEdit's own insert, which would shift the mask, is never run for
    // this button.
    if (clipboard->supportsSelection() && rect().contains(event->position().toPoint())) {
        Paste(clipboard->text(QClipboard::Selection));
    }
    event->accept();
}

void MaskedMoneyEdit::contextMenuEvent(QContextMenuEvent* event) {
    // The menu is rebuilt so that Undo, Cut, Paste and Delete go through the mask-keeping
    // handlers; UnknownKey gives an empty shortcut, so Delete shows none.
    QMenu menu(this);
    const auto add = [&menu](const QString& text, QKeySequence::StandardKey key, bool enabled,
                             auto&& triggered) {
        const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
        QAction* action = menu.addAction(shortcut.isEmpty() ? text : text + u'\t' + shortcut);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, &menu, triggered);
    };
    const bool selected = hasSelectedText();
    add(QLineEdit::tr("&Undo"), QKeySequence::Undo, edited_, [this] { AbandonChanges(); });
    menu.addSeparator();
    add(QLineEdit::tr("Cu&t"), QKeySequence::Cut, selected, [this] { Cut(); });
    add(QLineEdit::tr("&Copy"), QKeySequence::Copy, selected, [this] { copy(); });
    add(QLineEdit::tr("&Paste"), QKeySequence::Paste,
        !QGuiApplication::clipboard()->text().isEmpty(),
        [this] { Paste(QGuiApplication::clipboard()->text()); });
    add(QLineEdit::tr("Delete"), QKeySequence::UnknownKey, selected, [this] { DeleteForward(); });
    menu.addSeparator();
    add(QLineEdit::tr("Select All"), QKeySequence::SelectAll, true, [this] { selectAll(); });
    menu.exec(event->globalPos());
}

void MaskedMoneyEdit::TypeCharacter(QChar character) {
    const int from = hasSelectedText() ? selectionStart() : cursorPosition();
    if (IsAsciiDigit(character)) {
        // A digit overwrites the first digit position at or after the caret, and the caret then
        // skips any apostrophe. With the caret at 2, typing 5 writes position 2 and leaves the
        // caret at 4; with the caret at 3, it writes position 4. At position 15 the digit is
        // refused.
        const int position = DigitPositionFrom(from);
        if (position == kLength) {
            RejectInput();
            return;
        }
        QString newText = TextWithSelectionBlanked();
        newText[position] = character;
        Edit(newText, DigitPositionFrom(position + 1));
    } else if (character == kApostrophe) {
        // An apostrophe only moves the caret to the start of the next group: from 5 (group 1) it
        // goes to 8. std::min folds position 15 into group 3, where the apostrophe is refused.
        const int group = std::min(from / kGroupStride, kLastGroup);
        if (group == kLastGroup) {
            RejectInput();
            return;
        }
        setCursorPosition((group + 1) * kGroupStride);
    } else {
        RejectInput();
    }
}

// Digits fill the digit positions from the caret on; an apostrophe moves on to the next group
// unless it meets the mask's own apostrophe; anything else is dropped.
void MaskedMoneyEdit::Paste(const QString& pasted) {
    QString newText = TextWithSelectionBlanked();
    int position = hasSelectedText() ? selectionStart() : cursorPosition();
    bool placed = false;
    for (const QChar character : pasted) {
        if (position >= kLength) {
            break;
        }
        if (IsAsciiDigit(character)) {
            position = DigitPositionFrom(position);
            if (position == kLength) {
                break;
            }
            newText[position++] = character;
            placed = true;
        } else if (character == kApostrophe) {
            // Example: on a blank field with the caret at 0, "1'5" writes 1 at 0, jumps from digit
            // position 1 to 4, and writes 5 there, leaving the caret at 5.
            position = IsDigitPosition(position) ? (position / kGroupStride + 1) * kGroupStride
                                                 : position + 1;
        }
    }
    // A paste with no digit, such as letters alone, is refused and leaves the text and the
    // selection as they were.
    if (!placed) {
        RejectInput();
        return;
    }
    // An apostrophe in the last group can leave position at 16, that is (14 / 4 + 1) * 4, so it is
    // clamped to kLength before the caret is set.
    Edit(newText, DigitPositionFrom(std::min(position, kLength)));
}

void MaskedMoneyEdit::Cut() {
    if (!hasSelectedText()) {
        return;
    }
    copy();
    const int start = selectionStart();
    Edit(TextWithSelectionBlanked(), start);
}

void MaskedMoneyEdit::DeleteForward() {
    if (hasSelectedText()) {
        const int start = selectionStart();
        Edit(TextWithSelectionBlanked(), start);
        return;
    }
    // Without a selection, only the digit under the caret is blanked and the caret stays put; at
    // an apostrophe or at the end, nothing happens.
    const int position = cursorPosition();
    if (position == kLength || !IsDigitPosition(position)) {
        return;
    }
    QString newText = text();
    newText[position] = kBlank;
    Edit(newText, position);
}

void MaskedMoneyEdit::DeleteBackward() {
    if (hasSelectedText()) {
        const int start = selectionStart();
        Edit(TextWithSelectionBlanked(), start);
        return;
    }
    // The digit before the caret is blanked, stepping back over an apostrophe: with the caret at
    // 4, position 3 is an apostrophe, so position 2 is blanked and the caret goes to 2. At the
    // start, nothing happens.
    int position = cursorPosition() - 1;
    if (position >= 0 && !IsDigitPosition(position)) {
        --position;
    }
    if (position < 0) {
        return;
    }
    QString newText = text();
    newText[position] = kBlank;
    Edit(newText, position);
}

void MaskedMoneyEdit::AbandonChanges() {
    if (!edited_) {
        return;
    }
    // Clearing edited_ lets the field be left again, even with blanks; the first character is
    // selected, as on entering by keyboard.
    setText(textBeforeEditing_);
    edited_ = false;
    setSelection(0, 1);
}

void MaskedMoneyEdit::RejectInput() {
    emit inputRejected();
}

void MaskedMoneyEdit::Edit(const QString& newText, int caret) {
    // Escape brings back the text from before the first change since the field was entered,
    // even where the window system never reported the entering.
    if (!edited_) {
        textBeforeEditing_ = text();
        edited_ = true;
    }
    setText(newText);
    setCursorPosition(caret);
}

// Apostrophes inside the selection stay: selecting positions 2 to 4 of "123'456'789'012" gives
// "12_'_56'789'012".
QString MaskedMoneyEdit::TextWithSelectionBlanked() const {
    QString blanked = text();
    if (hasSelectedText()) {
        for (int position = selectionStart(); position < selectionEnd(); ++position) {
            if (IsDigitPosition(position)) {
                blanked[position] = kBlank;
            }
        }
    }
    return blanked;
}

void MaskedMoneyEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Coming back from a menu, a message box or another window is no new editing.
    if (entered_ || event->reason() == Qt::PopupFocusReason) {
        return;
    }
    // entered_ is cleared only when the field is left for good, so a focus that comes back after
    // the mask error keeps edited_ and the saved text.
    entered_ = true;
    edited_ = false;
    if (event->reason() != Qt::MouseFocusReason) {
        setSelection(0, 1);
    }
}

void MaskedMoneyEdit::focusOutEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    QLineEdit::focusOutEvent(event);
    // Losing the focus to a popup or to another window is not leaving the field, so no check runs
    // and entered_ stays set.
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) {
        return;
    }
    if (!MustKeepFocus()) {
        entered_ = false;
        return;
    }
    // The focus went without being vetted: a press sent straight to a widget, or code. Take it
    // back; a press on its way to the new focus widget is dropped when it arrives.
    MayLeave();
    if (reason == Qt::MouseFocusReason) {
        dropPressInFlight_ = true;
        // The flag is cleared on the next turn of the event loop, so only the press already being
        // delivered is dropped and not a later one.
        QTimer::singleShot(0, this, [this] { dropPressInFlight_ = false; });
    }
}

bool MaskedMoneyEdit::focusNextPrevChild(bool next) {
    if (!MayLeave()) {
        return true;
    }
    return QLineEdit::focusNextPrevChild(next);
}

bool MaskedMoneyEdit::MayLeave() {
    if (!MustKeepFocus()) {
        return true;
    }
    // The first blank is marked before the error appears, so that it shows behind the box;
    // ValidateEdit throws MaskError here, inside ReportErrors.
    SelectFirstUnfilled();
    ReportErrors([this] { ValidateEdit(); });
    // A press or code may already have moved the window's focus; it is taken back, and the blank
    // is selected again because the box and the returning focus can move the selection.
    if (window()->focusWidget() != this) {
        setFocus(Qt::OtherFocusReason);
    }
    SelectFirstUnfilled();
    return false;
}

void MaskedMoneyEdit::ValidateEdit() const {
    if (MustKeepFocus()) {
        throw MaskError();
    }
}

void MaskedMoneyEdit::SelectFirstUnfilled() {
    const int position = text().indexOf(kBlank);
    if (position >= 0) {
        setSelection(position, 1);
    }
}

bool MaskedMoneyEdit::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::ContextMenu:
            return VetMouseEvent(watched, event);
        default:
            return false;
    }
}

// Returns whether the event is eaten.
bool MaskedMoneyEdit::VetMouseEvent(QObject* watched, QEvent* event) {
    // The cases are tried in order: the rest of a refused gesture, then a press already under way
    // when the focus was taken back, then a new press that would move the focus.
    const QEvent::Type type = event->type();
    if (swallowingGesture_ && type != QEvent::MouseButtonPress && BelongsToMyWindow(watched)) {
        if (type == QEvent::ContextMenu || type == QEvent::MouseButtonDblClick) {
            return true;
        }
        if (static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton) {
            return true;
        }
        // The gesture ends with its last release; a move without buttons means the release
        // went elsewhere (to a message box that was up meanwhile).
        swallowingGesture_ = false;
        // The gesture's last release is eaten; a move without buttons goes through.
        return type == QEvent::MouseButtonRelease;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) {
        return false;
    }
    swallowingGesture_ = false;
    if (dropPressInFlight_ && watched->isWidgetType() && BelongsToMyWindow(watched)) {
        dropPressInFlight_ = false;
        swallowingGesture_ = true;
        return true;
    }
    QWidget* const myWindow = window();
    // A press is vetted once, as it reaches this window's QWindow before any widget has it. This
    // happens only while this field holds the window's focus and must keep it, and with no popup
    // or mouse grab taking the press.
    if (watched != myWindow->windowHandle() || myWindow->focusWidget() != this ||
        !MustKeepFocus() || QApplication::activePopupWidget() != nullptr ||
        QWidget::mouseGrabber() != nullptr) {
        return false;
    }
    const QPoint position = static_cast<QMouseEvent*>(event)->position().toPoint();
    // A press on no child counts as one on the window. A press that moves no focus, such as one on
    // a label, or one that lands on this field, goes through.
    QWidget* target = myWindow->childAt(position);
    const QWidget* taker = FocusTakerOfPress(target != nullptr ? target : myWindow);
    if (taker == nullptr || taker == this) {
        return false;
    }
    // A press that would take the focus raises the error instead, and it is eaten with the rest of
    // its gesture so that the pressed control never reacts.
    MayLeave();
    swallowingGesture_ = true;
    return true;
}

bool MaskedMoneyEdit::BelongsToMyWindow(QObject* object) const {
    // A QWindow is matched against this window's handle, and a widget by its top-level widget; a
    // message box is its own window, so its events are not swallowed as part of a gesture.
    if (object->isWindowType()) {
        return object == window()->windowHandle();
    }
    return object->isWidgetType() && static_cast<QWidget*>(object)->window() == window();
}

}  // namespace ui
