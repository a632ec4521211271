#pragma once

#include <QKeyEvent>

namespace ui {

// A key that types its text: a printable character without Ctrl or Meta (AltGr, which some
// systems report as Ctrl+Alt, still types).
inline bool IsTyping(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.isEmpty() || !text.front().isPrint()) {
        return false;
    }
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool altGr = (modifiers & Qt::ControlModifier) && (modifiers & Qt::AltModifier);
    return altGr || !(modifiers & (Qt::ControlModifier | Qt::MetaModifier));
}

// A key that only moves the caret or the selection end.
inline bool IsCaretMovement(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
            return true;
        default:
            return false;
    }
}

}  // namespace ui
