#pragma once

// Small wrappers over the standard controls, one per kind the description names, and what the
// field kinds share: a subclassed edit control whose text and selection a field model drives.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "Clipboard.h"
#include "FieldState.h"
#include "FormDescription.h"
#include "WideText.h"

namespace win {

// Lengths of the description, at 96 pixels per inch, for the window's monitor.
struct Scale {
    int dpi = USER_DEFAULT_SCREEN_DPI;
    int operator()(int length) const { return MulDiv(length, dpi, USER_DEFAULT_SCREEN_DPI); }
};

// A child window of no place yet, with its ID, shown where the style says so.
HWND CreateChild(HWND parent, int id, const wchar_t* className, std::string_view text, DWORD style,
                 DWORD extendedStyle = 0);
// The font a control draws its text in (not owned), taken without a repaint.
void SetFont(HWND control, HFONT font);

// A child window of the description's control, with its ID, place and visibility.
HWND CreateControl(HWND parent, const form::ControlDescription& control, const wchar_t* className,
                   DWORD style, Scale scale);
void PlaceControl(HWND control, const form::ControlDescription& description, Scale scale);

HWND CreateLabel(HWND parent, const form::ControlDescription& control, Scale scale);
// The size of a text in a control's font, its lines broken at the width where one is given.
SIZE TextSize(HWND control, std::wstring_view text, int wrapWidth = 0);
// A label takes the size of its text in its font, as a label of the description does.
void FitLabelToText(HWND label);
// A label never shown, just before a control that no label names: screen readers name a control
// by the label before it.
HWND CreateNameLabel(HWND parent, std::string_view name);
HWND CreateStaticText(HWND parent, const form::ControlDescription& control, Scale scale);
// Clicked by the mouse, by Space and by Enter while it has the focus.
HWND CreateButton(HWND parent, const form::ControlDescription& control, Scale scale);
HWND CreateCheckBox(HWND parent, const form::ControlDescription& control, Scale scale);
bool IsChecked(HWND checkBox);

// Whether the message that WM_GETDLGCODE asks about (its lParam) is the key's press or its
// character.
bool AsksAboutKey(LPARAM message, WPARAM key);

// The base of the money, spin and budget fields: an EDIT subclassed for the model's rules.
class ModelEdit {
  public:
    ModelEdit(const ModelEdit&) = delete;
    ModelEdit& operator=(const ModelEdit&) = delete;
    virtual ~ModelEdit();

    HWND Handle() const { return edit_; }

  protected:
    ModelEdit(HWND parent, const form::ControlDescription& control, Scale scale, DWORD style = 0);
    // Over an edit control made elsewhere, such as a dialog's.
    explicit ModelEdit(HWND edit) : edit_(edit) {}
    // From the field's constructor, once its model exists: messages come to Handle from then on.
    void Subclass();

    // Messages the field does not take go to the edit control.
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

    // What the clipboard's keys do to the field, through its model.
    virtual void Paste() = 0;
    virtual void Cut() = 0;
    // The control characters every field takes alike: Ctrl+V and Ctrl+X through the model, Ctrl+C
    // and Ctrl+A as the edit control has them, the others ignored. Whether the character is kept
    // from the edit control, or nothing for a printable one.
    std::optional<bool> ControlCharacter(wchar_t character);
    // The other keys of the clipboard, which the edit control would take past the model:
    // Shift+Insert pastes and Shift+Delete cuts as Ctrl+V and Ctrl+X do; Ctrl+Insert copies as
    // the edit control has it. Whether the key is kept from the edit control.
    bool ClipboardKey(WPARAM key);

    // The control's selection, when the user moved it, told to the model.
    template <typename Model>
    void ReadSelection(Model& model) const;
    // The clipboard's text pasted through the model, and the selection cut through it (put on
    // the clipboard first): the model's replies, for the field to show.
    template <typename Model>
    form::FieldReply PasteThrough(Model& model);
    template <typename Model>
    form::FieldReply CutThrough(Model& model);
    // Copies the reply's state to the control and beeps where it says so.
    void Show(const form::FieldReply& reply);
    void ShowState(const form::FieldState& state);
    // Whether the focus goes to, or comes from, a control of the same window (not a box, a menu
    // or another program).
    bool WithinWindow(HWND other) const;
    std::wstring SelectedText() const;

  private:
    static LRESULT CALLBACK Procedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR, DWORD_PTR self);

    HWND edit_ = nullptr;
};

template <typename Model>
form::FieldReply ModelEdit::PasteThrough(Model& model) {
    const std::wstring pasted = ClipboardText(edit_);
    ReadSelection(model);
    return model.Paste(U16(pasted));
}

template <typename Model>
form::FieldReply ModelEdit::CutThrough(Model& model) {
    ReadSelection(model);
    if (model.State().HasSelection()) {
        PutOnClipboard(edit_, SelectedText());
    }
    return model.Cut();
}

template <typename Model>
void ModelEdit::ReadSelection(Model& model) const {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    const form::FieldState& state = model.State();
    // The edit control does not tell which end is the caret: the model's stays while the span
    // is the same.
    if (state.SelectionStart() != static_cast<int>(start) ||
        state.SelectionEnd() != static_cast<int>(end)) {
        model.Select(static_cast<int>(start), static_cast<int>(end));
    }
}

}  // namespace win
