/*
 * Implements form::FormView over the controls in RunControls: money and count fields are read by
 * their enum position, and the log is an edit control whose text is converted between the rules'
 * '\n' lines and the edit's CR LF. Appending puts an empty selection at the end and replaces it,
 * so the text already there is not set again. The progress caption refits itself only when its
 * length changes.
 */
#include "WindowView.h"

#include "WideText.h"

namespace win {

namespace {

// The edit control breaks lines at "\r\n"; the rules' lines have '\n' between them.
std::wstring WithEditLineBreaks(std::string_view text) {
    return WithWindowsLineBreaks(Wide(text));
}

}  // namespace

std::wstring UserDecimalSeparator() {
    wchar_t separator[LOCALE_NAME_MAX_LENGTH]{};
    // A result of 0 (failure) or 1 (only the terminator) falls back to '.'.
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator,
                        LOCALE_NAME_MAX_LENGTH) <= 1) {
        return L".";
    }
    return separator;
}

std::string WindowView::MoneyFieldText(calc::MoneyField field) const {
    // at throws for a field outside the array.
    return controls_.money.at(static_cast<std::size_t>(field))->FieldText();
}

std::int32_t WindowView::CountValue(calc::CountField field) const {
    return controls_.counts.at(static_cast<std::size_t>(field))->Value();
}

bool WindowView::BlessedAfterPlus3() const {
    return IsChecked(controls_.blessedAfterPlus3);
}

std::string WindowView::LogText() const {
    std::wstring text = WindowText(controls_.log);
    // Removing every CR gives back the rules' '\n' lines.
    std::erase(text, L'\r');
    return Utf8(text);
}

void WindowView::SetHiddenLogText(std::string_view text) {
    SetWindowTextW(controls_.log, WithEditLineBreaks(text).c_str());
}

void WindowView::AppendHiddenLogText(std::string_view text) {
    AppendToLog(WithEditLineBreaks(text));
}

void WindowView::ClearLog() {
    SetWindowTextW(controls_.log, L"");
}

void WindowView::AppendToLog(const std::wstring& text) {
    HWND log = controls_.log;
    const int length = GetWindowTextLengthW(log);
    SendMessageW(log, EM_SETSEL, static_cast<WPARAM>(length), length);
    SendMessageW(log, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

void WindowView::AppendLogLine(const std::string& line) {
    const bool empty = GetWindowTextLengthW(controls_.log) == 0;
    // The CR LF goes only between lines, none before the first.
    AppendToLog((empty ? L"" : L"\r\n") + WithEditLineBreaks(line));
}

void WindowView::HideLog() {
    ShowWindow(controls_.log, SW_HIDE);
}

void WindowView::ShowLog() {
    HWND log = controls_.log;
    // Shown without activation, then the caret goes to the start of the last line and is scrolled
    // into view.
    ShowWindow(log, SW_SHOWNA);
    const LRESULT lastLine = SendMessageW(log, EM_GETLINECOUNT, 0, 0) - 1;
    const LRESULT lastLineStart = SendMessageW(log, EM_LINEINDEX, static_cast<WPARAM>(lastLine), 0);
    SendMessageW(log, EM_SETSEL, static_cast<WPARAM>(lastLineStart), lastLineStart);
    SendMessageW(log, EM_SCROLLCARET, 0, 0);
}

void WindowView::SetCaption(const std::string& caption) {
    HWND label = controls_.progressCaption;
    const std::wstring text = Wide(caption);
    // Only the length is compared: a new caption of the same length keeps the label's width.
    const bool resize = static_cast<int>(text.size()) != GetWindowTextLengthW(label);
    SetWindowTextW(label, text.c_str());
    if (resize) {
        // Grows to the right with its text.
        FitLabelToText(label);
    }
}

std::string WindowView::DecimalSeparator() const {
    return Utf8(UserDecimalSeparator());
}

}  // namespace win
