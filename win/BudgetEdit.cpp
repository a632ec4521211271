/*
 * An edit control on which every keystroke, clipboard action and outside text change goes through
 * a form::BudgetFieldModel. The model's reply is copied back to the control, and the changed_
 * callback runs when the text may be new.
 */
#include "BudgetEdit.h"

#include <commctrl.h>

#include <utility>

#include "WideText.h"

namespace win {

BudgetEdit::BudgetEdit(HWND dialog, int id, std::function<void()> changed)
    : ModelEdit(
          CreateChild(dialog, id, WC_EDITW, "", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE)),
      changed_(std::move(changed)) {
    // Called last, so that no message reaches HandleMessage before model_ and changed_ exist.
    Subclass();
}

LRESULT BudgetEdit::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CHAR:
            if (Character(static_cast<wchar_t>(wParam))) {
                return 0;
            }
            break;
        case WM_KEYDOWN:
            if (ClipboardKey(wParam)) {
                return 0;
            }
            if (wParam == VK_DELETE) {
                // Delete goes through the model after the control's selection is read, since the
                // edit control's own deletion would bypass the model's rules.
                ReadSelection(model_);
                Edited(model_.Delete());
                return 0;
            }
            break;
        case WM_PASTE:
            Paste();
            return 0;
        case WM_CUT:
            Cut();
            return 0;
        case WM_CLEAR:
            ReadSelection(model_);
            Edited(model_.Delete());
            return 0;
        case WM_UNDO:
        case EM_UNDO:
            // The model keeps no history for the edit control to go back through.
            return FALSE;
        case WM_SETTEXT: {
            const wchar_t* text = reinterpret_cast<const wchar_t*>(lParam);
            // Text set from outside replaces the model's text, which ShowState then writes back
            // past this handler; changed_ runs here whatever the new text is.
            model_.SetText(U16(text != nullptr ? text : L""));
            ShowState(model_.State());
            changed_();
            return TRUE;
        }
        default:
            break;
    }
    return Default(message, wParam, lParam);
}

bool BudgetEdit::Character(wchar_t character) {
    if (character == L'\b') {
        ReadSelection(model_);
        Edited(model_.Backspace());
        return true;
    }
    if (const std::optional<bool> taken = ControlCharacter(character)) {
        return *taken;
    }
    ReadSelection(model_);
    Edited(model_.Type(std::u16string(1, static_cast<char16_t>(character))));
    return true;
}

void BudgetEdit::Paste() {
    Edited(PasteThrough(model_));
}

void BudgetEdit::Cut() {
    Edited(CutThrough(model_));
}

void BudgetEdit::Edited(const form::FieldReply& reply) {
    Show(reply);
    // A reply with no state, such as a refused key that only beeps, changed nothing, so no
    // callback runs.
    if (reply.show) {
        changed_();
    }
}

}  // namespace win
