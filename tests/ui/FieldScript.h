#pragma once

// Test helpers for the money and spin fields: a compact notation of a line edit's text with its
// caret or selection, and scripts of keys and clicks played through the window, as the window
// system would deliver them. The scripts that the form tests also play on the field models are
// in tests/form/FieldScripts.h.

#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <functional>

namespace fieldtest {

// "12|3": the caret after "2"; "1[23]": "2" and "3" selected.
inline QString Describe(const QLineEdit& edit) {
    QString text = edit.text();
    if (edit.hasSelectedText()) {
        text.insert(edit.selectionEnd(), u']');
        text.insert(edit.selectionStart(), u'[');
    } else {
        text.insert(edit.cursorPosition(), u'|');
    }
    return text;
}

inline QString TextOf(QString state) {
    return state.remove(u'|').remove(u'[').remove(u']');
}

inline void PlaceCaret(QLineEdit& edit, const QString& state) {
    const auto open = state.indexOf(u'[');
    if (open >= 0) {
        edit.setSelection(open, state.indexOf(u']') - open - 1);
    } else if (state.contains(u'|')) {
        edit.setCursorPosition(state.indexOf(u'|'));
    }
}

struct NamedKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

inline constexpr NamedKey kNamedKeys[] = {
    {"Del", Qt::Key_Delete, Qt::NoModifier},       {"BS", Qt::Key_Backspace, Qt::NoModifier},
    {"Esc", Qt::Key_Escape, Qt::NoModifier},       {"Enter", Qt::Key_Return, Qt::NoModifier},
    {"Tab", Qt::Key_Tab, Qt::NoModifier},          {"BackTab", Qt::Key_Backtab, Qt::ShiftModifier},
    {"Space", Qt::Key_Space, Qt::NoModifier},      {"Left", Qt::Key_Left, Qt::NoModifier},
    {"Right", Qt::Key_Right, Qt::NoModifier},      {"Home", Qt::Key_Home, Qt::NoModifier},
    {"End", Qt::Key_End, Qt::NoModifier},          {"Up", Qt::Key_Up, Qt::NoModifier},
    {"Down", Qt::Key_Down, Qt::NoModifier},        {"S-Left", Qt::Key_Left, Qt::ShiftModifier},
    {"S-Right", Qt::Key_Right, Qt::ShiftModifier}, {"C-v", Qt::Key_V, Qt::ControlModifier},
    {"C-x", Qt::Key_X, Qt::ControlModifier},       {"C-z", Qt::Key_Z, Qt::ControlModifier},
    {"C-a", Qt::Key_A, Qt::ControlModifier},
};

using WidgetFinder = std::function<QWidget*(const QString& name)>;

// Plays a script of space-separated tokens on the window: "<Del>" and the other named keys,
// "<click:NAME>" for a click on the centre of a widget through the window, "<click:NAME@X>" for
// one X pixels from its left edge, "<wclick:NAME>" for a click sent straight to the widget, and
// any other token for typing its characters. Returns false on a token it does not know.
inline bool Play(QWidget& window, const QString& script, const WidgetFinder& widgetNamed = {}) {
    QWindow* const handle = window.windowHandle();
    for (const QString& token : script.split(u' ', Qt::SkipEmptyParts)) {
        if (token.size() < 3 || !token.startsWith(u'<') || !token.endsWith(u'>')) {
            for (const QChar character : token) {
                QTest::keyClick(handle, character.toLatin1());
            }
            continue;
        }
        const QString name = token.mid(1, token.size() - 2);
        const bool viaWindow = name.startsWith(QLatin1String("click:"));
        if (viaWindow || name.startsWith(QLatin1String("wclick:"))) {
            const QStringList target = name.section(u':', 1).split(u'@');
            QWidget* const widget = widgetNamed ? widgetNamed(target.front()) : nullptr;
            if (widget == nullptr) {
                return false;
            }
            QPoint point = widget->rect().center();
            if (target.size() > 1) {
                point.setX(target[1].toInt());
            }
            if (viaWindow) {
                QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier,
                                  widget->mapTo(&window, point));
            } else {
                QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, point);
            }
            continue;
        }
        const NamedKey* found = nullptr;
        for (const NamedKey& key : kNamedKeys) {
            if (name == QLatin1String(key.name)) {
                found = &key;
            }
        }
        if (found == nullptr) {
            return false;
        }
        QTest::keyClick(handle, found->key, found->modifiers);
    }
    return true;
}

// Shows the window and makes it the active one, so that focus and key events work as on a
// desktop.
inline bool ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

}  // namespace fieldtest
