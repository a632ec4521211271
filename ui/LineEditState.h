#pragma once

#include <QLineEdit>
#include <QString>

#include "FieldState.h"

namespace ui {

// Tells a field model where the user left a line edit's caret and selection.
template <typename Model>
void ReadSelection(const QLineEdit& edit, Model& model) {
    const int caret = edit.cursorPosition();
    int anchor = caret;
    if (edit.hasSelectedText()) {
        anchor = caret == edit.selectionStart() ? edit.selectionEnd() : edit.selectionStart();
    }
    model.Select(anchor, caret);
}

// Shows a field model's state in a line edit; the text is set only when it changed.
inline void ShowState(QLineEdit& edit, const form::FieldState& state) {
    const QString shown = QString::fromStdU16String(state.text);
    if (shown != edit.text()) {
        edit.setText(shown);
    }
    if (state.HasSelection()) {
        edit.setSelection(state.anchor, state.caret - state.anchor);
    } else {
        edit.setCursorPosition(state.caret);
    }
}

}  // namespace ui
