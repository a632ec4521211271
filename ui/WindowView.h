#pragma once

#include <QString>
#include <array>
#include <string>
#include <string_view>

#include "FormView.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;

namespace ui {

class MoneyEdit;
class SpinEdit;

// The window's controls that the flow reads and writes, found by the names of the description.
struct RunControls {
    std::array<MoneyEdit*, 5> money{};  // by calc::MoneyField
    std::array<SpinEdit*, 4> counts{};  // by calc::CountField
    QCheckBox* blessedAfterPlus3 = nullptr;
    QPlainTextEdit* log = nullptr;
    QLabel* progressCaption = nullptr;
};

// The Qt window as the flow sees it.
class WindowView final : public form::FormView {
  public:
    explicit WindowView(const RunControls& controls) : controls_(controls) {}

    std::string MoneyFieldText(calc::MoneyField field) const override;
    std::int32_t CountValue(calc::CountField field) const override;
    bool BlessedAfterPlus3() const override;

    std::string LogText() const override;
    void ClearLog() override;
    void AppendLogLine(const std::string& line) override;
    void HideLog() override;
    // Puts each piece into the log at once: the run's thread has it in its cache.
    bool TakesHiddenLogPieces() const override { return true; }
    void SetHiddenLogText(std::string_view text) override;
    void AppendHiddenLogText(std::string_view text) override;
    void ShowLog() override;

    void SetCaption(const std::string& caption) override;
    void ProcessPendingMessages(form::PendingMessages which) override;
    std::string DecimalSeparator() const override;

  private:
    const QString& DecodedText(std::string_view utf8);
    void RestoreUndo();

    RunControls controls_;
    QString decoded_;
    // Whether the log holds a hidden log's text, with its undo turned off.
    bool hiddenText_ = false;
    bool undoWasEnabled_ = true;
};

}  // namespace ui
