#pragma once

#include <array>
#include <functional>

#include "FormView.h"
#include "MoneyEdit.h"
#include "SpinEdit.h"

namespace win {

// The controls a run reads and writes, in the order of calc::MoneyField and calc::CountField.
struct RunControls {
    std::array<const MoneyEdit*, 5> money{};
    std::array<const SpinEdit*, 4> counts{};
    HWND blessedAfterPlus3 = nullptr;
    HWND log = nullptr;
    HWND progressCaption = nullptr;
};

// The window as the flow sees it, over the Win32 controls.
class WindowView final : public form::FormView {
  public:
    // processPendingMessages: the window's own message pump, which knows its keys.
    WindowView(RunControls controls, std::function<void()> processPendingMessages)
        : controls_(controls), processPendingMessages_(std::move(processPendingMessages)) {}

    std::string MoneyFieldText(calc::MoneyField field) const override;
    std::int32_t CountValue(calc::CountField field) const override;
    bool BlessedAfterPlus3() const override;

    std::string LogText() const override;
    void ClearLog() override;
    void AppendLogLine(const std::string& line) override;
    void HideLog() override;
    // The edit control takes a hidden log's text in one piece, before it is shown.
    void SetHiddenLogText(std::string_view text) override;
    void AppendHiddenLogText(std::string_view text) override;
    void ShowLog() override;

    void SetCaption(const std::string& caption) override;
    // The program posts nothing to itself that a run waits for: only a frame's turn reads the
    // window system's messages.
    void ProcessPendingMessages(form::PendingMessages which) override {
        if (which == form::PendingMessages::All) {
            processPendingMessages_();
        }
    }
    std::string DecimalSeparator() const override;

  private:
    void AppendToLog(const std::wstring& text);

    RunControls controls_;
    std::function<void()> processPendingMessages_;
};

// The user's decimal separator, from the Region settings.
std::wstring UserDecimalSeparator();

}  // namespace win
