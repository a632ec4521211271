#pragma once

#include <QElapsedTimer>
#include <array>
#include <optional>
#include <string>

#include "RunHost.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;

namespace ui {

class MaskedMoneyEdit;
class SpinField;

// The window's controls that a run reads and writes.
struct RunControls {
    MaskedMoneyEdit* itemPrice;
    MaskedMoneyEdit* scrollPrice;
    MaskedMoneyEdit* blessedScrollPrice;
    MaskedMoneyEdit* crystalsPerItem;
    MaskedMoneyEdit* crystalPrice;
    SpinField* itemCount;
    SpinField* chancePercent;
    SpinField* experiments;
    SpinField* keepCount;
    QCheckBox* blessedAfterPlus3;
    QPlainTextEdit* log;
    QLabel* progressCaption;
};

// The run's view of the window: every setting is read from its control when the run asks for it.
// The controls change only while events are processed, so a reading holds until the next
// ProcessPendingMessages; the chance alone is asked for once per attempt. Lines appended while the
// log is hidden are gathered and handed to the log in one piece when it is shown again, so a long
// run fills the log once instead of once per line. The caption's text changes once per experiment,
// but it is repainted at most once per screen frame.
class WindowRunHost final : public calc::RunHost {
  public:
    explicit WindowRunHost(const RunControls& controls) : controls_(controls) {}

    std::string MoneyFieldText(calc::MoneyField field) override;
    std::int32_t CountValue(calc::CountField field) override;
    bool BlessedAfterPlus3() override;

    void ClearLog() override;
    void AppendLogLine(std::string line) override;
    void SetLogVisible(bool visible) override;
    void SetProgressCaption(std::string caption) override;

    void ProcessPendingMessages() override;

    // Paints the caption as it stands, now: before a box covers the window in the middle of a
    // run, whose caption may lag behind by an experiment or more.
    void PaintCaption();
    // Called when a run has ended, however it ended.
    void RunEnded();

  private:
    void ForgetReadings();
    void TakeVisibleLines();
    void ShowHiddenLines();
    void ShowLastLine();

    RunControls controls_;
    std::array<std::optional<std::string>, 5> moneyReadings_;
    std::array<std::optional<std::int32_t>, 4> countReadings_;
    std::string hiddenLines_;  // '\n' between lines
    bool hasHiddenLines_ = false;
    QElapsedTimer sinceCaptionPainted_;
};

}  // namespace ui
