#include "WindowView.h"

#include "WideText.h"

namespace win {

namespace {

// The edit control breaks lines at "\r\n"; the rules' lines have '\n' between them.
std::wstring WithEditLineBreaks(const std::string& text) {
    const std::wstring wide = Wide(text);
    std::wstring converted;
    converted.reserve(wide.size() + wide.size() / 16);
    for (const wchar_t character : wide) {
        if (character == L'\n') {
            converted += L'\r';
        }
        converted += character;
    }
    return converted;
}

}  // namespace

std::wstring UserDecimalSeparator() {
    wchar_t separator[LOCALE_NAME_MAX_LENGTH]{};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator,
                        LOCALE_NAME_MAX_LENGTH) <= 1) {
        return L".";
    }
    return separator;
}

std::string WindowView::MoneyFieldText(calc::MoneyField field) const {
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
    std::erase(text, L'\r');
    return Utf8(text);
}

void WindowView::SetLogText(const std::string& text) {
    SetWindowTextW(controls_.log, WithEditLineBreaks(text).c_str());
}

void WindowView::ClearLog() {
    SetWindowTextW(controls_.log, L"");
}

void WindowView::AppendLogLine(const std::string& line) {
    HWND log = controls_.log;
    const int length = GetWindowTextLengthW(log);
    const std::wstring appended = (length > 0 ? L"\r\n" : L"") + WithEditLineBreaks(line);
    SendMessageW(log, EM_SETSEL, static_cast<WPARAM>(length), length);
    SendMessageW(log, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(appended.c_str()));
}

void WindowView::SetLogVisible(bool visible) {
    ShowWindow(controls_.log, visible ? SW_SHOWNA : SW_HIDE);
}

void WindowView::ShowLogEnd() {
    HWND log = controls_.log;
    const LRESULT lastLine = SendMessageW(log, EM_GETLINECOUNT, 0, 0) - 1;
    const LRESULT lastLineStart = SendMessageW(log, EM_LINEINDEX, static_cast<WPARAM>(lastLine), 0);
    SendMessageW(log, EM_SETSEL, static_cast<WPARAM>(lastLineStart), lastLineStart);
    SendMessageW(log, EM_SCROLLCARET, 0, 0);
}

// A repaint costs far more than an experiment, and no screen shows more than one a frame.
constexpr ULONGLONG kScreenFrameMs = 16;

void WindowView::SetCaption(const std::string& caption) {
    caption_ = Wide(caption);
    const ULONGLONG now = GetTickCount64();
    if (now - captionPaintedAt_ >= kScreenFrameMs) {
        captionPaintedAt_ = now;
        PaintCaption();
    }
}

void WindowView::RunEnded() {
    PaintCaption();
    captionPaintedAt_ = 0;
}

void WindowView::PaintCaption() {
    if (caption_.empty()) {
        return;
    }
    HWND label = controls_.progressCaption;
    const bool resize = static_cast<int>(caption_.size()) != GetWindowTextLengthW(label);
    SetWindowTextW(label, caption_.c_str());
    if (resize) {
        // Grows to the right with its text.
        FitLabelToText(label);
    }
}

std::string WindowView::DecimalSeparator() const {
    return Utf8(UserDecimalSeparator());
}

}  // namespace win
