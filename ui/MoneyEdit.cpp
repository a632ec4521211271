/*
 * Shows a form::MoneyFieldModel in a line edit and keeps the focus while the model says an edited
 * mask may not be left. The model holds the text and the editing state, and answers each key,
 * paste, cut, delete, Escape, entering and leaving. Before each call, ReadSelection copies the
 * edit's caret and selection into the model; afterwards, Show puts the reply's state back and
 * beeps on a Beep signal. A MaskError reply keeps the focus through KeepFocus. An application-wide
 * event filter vets presses before Qt moves the focus, with swallowingGesture_ and
 * dropPressInFlight_ linking one event to the next.
 */
#include "MoneyEdit.h"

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

#include "EditKeys.h"
#include "ErrorBox.h"
#include "LineEditState.h"

namespace ui {

namespace {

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
        if (widget->isWindow() || taker->hasFocus()) {
            return nullptr;
        }
    }
    return nullptr;
}

}  // namespace

MoneyEdit::MoneyEdit(QWidget* parent)
    : QLineEdit(QString::fromStdU16String(form::MoneyFieldModel().State().text), parent) {
    setMaxLength(form::MoneyFieldModel::kLength);
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // Every text change, those made by Show included, goes back to the model; the setText in
    // KeepMaskForm fires this again with the model's own form.
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString& newText) { KeepMaskForm(newText); });
    connect(this, &QLineEdit::inputRejected, this, [] { QApplication::beep(); });
    // Sees every press before Qt moves the focus for it.
    qApp->installEventFilter(this);
}

std::string MoneyEdit::FieldText() const {
    return model_.FieldText();
}

bool MoneyEdit::MustKeepFocus() const {
    return model_.MustKeepFocus();
}

// Whatever sets the text, the model gets it in its mask's form and the field shows that form.
void MoneyEdit::KeepMaskForm(const QString& newText) {
    model_.SetText(newText.toStdU16String());
    const QString inMaskForm = QString::fromStdU16String(model_.State().text);
    if (inMaskForm != newText) {
        setText(inMaskForm);
    }
}

// QLineEdit moves the caret and selection on its own for clicks and caret keys, so the model's
// copy is refreshed before each model call.
void MoneyEdit::ReadSelection() {
    ui::ReadSelection(*this, model_);
}

void MoneyEdit::Show(const form::FieldReply& reply) {
    // A reply without a state leaves the edit as it is; a Beep goes out through inputRejected to
    // the beep connected in the constructor.
    if (reply.show) {
        ShowState(*this, *reply.show);
    }
    if (reply.signal == form::FieldSignal::Beep) {
        RejectInput();
    }
}

void MoneyEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Escape and Undo go to the model's Escape rather than to QLineEdit's undo history.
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
        Delete();
    } else if (key == Qt::Key_Backspace && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier) {
        Backspace();
    } else if (IsTyping(*event)) {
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

void MoneyEdit::inputMethodEvent(QInputMethodEvent* event) {
    for (const QChar character : event->commitString()) {
        TypeCharacter(character);
    }
    event->accept();
}

void MoneyEdit::mouseReleaseEvent(QMouseEvent* event) {
    // A middle-button paste of the primary selection goes through the model instead of through
    // QLineEdit's own insert.
    if (event->button() != Qt::MiddleButton) {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && rect().contains(event->position().toPoint())) {
        Paste(clipboard->text(QClipboard::Selection));
    }
    event->accept();
}

void MoneyEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    const auto add = [&menu](const QString& text, QKeySequence::StandardKey key, bool enabled,
                             auto&& triggered) {
        const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
        QAction* action = menu.addAction(shortcut.isEmpty() ? text : text + u'\t' + shortcut);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, &menu, triggered);
    };
    const bool selected = hasSelectedText();
    // Undo is offered only while the model reports an edit.
    add(QLineEdit::tr("&Undo"), QKeySequence::Undo, model_.Edited(), [this] { AbandonChanges(); });
    menu.addSeparator();
    add(QLineEdit::tr("Cu&t"), QKeySequence::Cut, selected, [this] { Cut(); });
    add(QLineEdit::tr("&Copy"), QKeySequence::Copy, selected, [this] { copy(); });
    add(QLineEdit::tr("&Paste"), QKeySequence::Paste,
        !QGuiApplication::clipboard()->text().isEmpty(),
        [this] { Paste(QGuiApplication::clipboard()->text()); });
    add(QLineEdit::tr("Delete"), QKeySequence::UnknownKey, selected, [this] { Delete(); });
    menu.addSeparator();
    add(QLineEdit::tr("Select All"), QKeySequence::SelectAll, true, [this] { selectAll(); });
    menu.exec(event->globalPos());
}

void MoneyEdit::TypeCharacter(QChar character) {
    ReadSelection();
    Show(model_.Type(character.unicode()));
}

void MoneyEdit::Paste(const QString& pasted) {
    ReadSelection();
    Show(model_.Paste(pasted.toStdU16String()));
}

void MoneyEdit::Cut() {
    ReadSelection();
    // Only a selection is copied; the model's Cut runs either way, and its reply decides what
    // changes.
    if (hasSelectedText()) {
        copy();
    }
    Show(model_.Cut());
}

void MoneyEdit::Delete() {
    ReadSelection();
    Show(model_.Delete());
}

void MoneyEdit::Backspace() {
    ReadSelection();
    Show(model_.Backspace());
}

void MoneyEdit::AbandonChanges() {
    ReadSelection();
    Show(model_.Escape());
}

void MoneyEdit::RejectInput() {
    emit inputRejected();
}

void MoneyEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Coming back from a menu, a message box or another window is no new editing.
    if (event->reason() == Qt::PopupFocusReason) {
        return;
    }
    // The model is told whether a click brought the focus, and its reply sets what the edit shows
    // on entering.
    Show(model_.Enter(event->reason() == Qt::MouseFocusReason));
}

void MoneyEdit::focusOutEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    QLineEdit::focusOutEvent(event);
    // Focus going to a popup or to another window is not leaving, so the model is not told.
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) {
        return;
    }
    ReadSelection();
    // Leave comes after the focus has already gone; any reply but MaskError lets it go.
    const form::FieldReply reply = model_.Leave();
    if (reply.signal != form::FieldSignal::MaskError) {
        return;
    }
    // The focus went without being vetted: a press sent straight to a widget, or code. Take it
    // back; a press on its way to the new focus widget is dropped when it arrives.
    KeepFocus(reply);
    if (reason == Qt::MouseFocusReason) {
        dropPressInFlight_ = true;
        // The flag is cleared on the next turn of the event loop, so only the press already under
        // way is dropped.
        QTimer::singleShot(0, this, [this] { dropPressInFlight_ = false; });
    }
}

bool MoneyEdit::focusNextPrevChild(bool next) {
    // Returning true without moving marks the Tab as handled, so the focus stays here.
    if (!MayLeave()) {
        return true;
    }
    return QLineEdit::focusNextPrevChild(next);
}

bool MoneyEdit::MayLeave() {
    ReadSelection();
    // Unlike Leave, AskToLeave comes while the focus is still here: from Enter, from Tab or from a
    // vetted press.
    const form::FieldReply reply = model_.AskToLeave();
    if (reply.signal != form::FieldSignal::MaskError) {
        return true;
    }
    KeepFocus(reply);
    return false;
}

void MoneyEdit::KeepFocus(const form::FieldReply& maskError) {
    // Showing the reply first marks the unfilled place while the error is up.
    Show(maskError);
    // ValidateEdit throws form::MaskError, inside ReportErrors, whenever the model must keep the
    // focus.
    ReportErrors([this] { ValidateEdit(); });
    // A press or code may have moved the window's focus already; it is taken back here.
    if (window()->focusWidget() != this) {
        setFocus(Qt::OtherFocusReason);
    }
    // The box and the focus coming back may have moved the selection.
    Show(maskError);
}

void MoneyEdit::ValidateEdit() const {
    if (model_.MustKeepFocus()) {
        throw form::MaskError();
    }
}

bool MoneyEdit::eventFilter(QObject* watched, QEvent* event) {
    // As an application-wide filter, this sees the mouse events of every object, QWindow objects
    // included; all other events pass untouched.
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
bool MoneyEdit::VetMouseEvent(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // After a refused press, moves and releases while buttons stay down are eaten, as are double
    // clicks and the context menu; the last release is eaten too.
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
        return type == QEvent::MouseButtonRelease;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) {
        return false;
    }
    swallowingGesture_ = false;
    // The press that took the focus before focusOutEvent took it back is eaten as it reaches a
    // widget of this window.
    if (dropPressInFlight_ && watched->isWidgetType() && BelongsToMyWindow(watched)) {
        dropPressInFlight_ = false;
        swallowingGesture_ = true;
        return true;
    }
    QWidget* const myWindow = window();
    // Only a press that reaches this window's QWindow, before any widget has it, is vetted. This
    // happens only while this field holds the focus and must keep it, with no popup or mouse grab
    // in the way.
    if (watched != myWindow->windowHandle() || myWindow->focusWidget() != this ||
        !MustKeepFocus() || QApplication::activePopupWidget() != nullptr ||
        QWidget::mouseGrabber() != nullptr) {
        return false;
    }
    const QPoint position = static_cast<QMouseEvent*>(event)->position().toPoint();
    QWidget* target = myWindow->childAt(position);
    // A press on no child counts as one on the window; a press that moves no focus, or that lands
    // on this field, goes through.
    const QWidget* taker = FocusTakerOfPress(target != nullptr ? target : myWindow);
    if (taker == nullptr || taker == this) {
        return false;
    }
    // A press that would take the focus raises the error instead, and it is eaten together with
    // the rest of its gesture.
    MayLeave();
    swallowingGesture_ = true;
    return true;
}

bool MoneyEdit::BelongsToMyWindow(QObject* object) const {
    // A QWindow is matched to this window's handle and a widget by its top-level widget, so a
    // message box's own events are not swallowed.
    if (object->isWindowType()) {
        return object == window()->windowHandle();
    }
    return object->isWidgetType() && static_cast<QWidget*>(object)->window() == window();
}

}  // namespace ui
