#pragma once

#include <QElapsedTimer>
#include <QString>
#include <array>
#include <string>
#include <string_view>

#include "FormView.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;

namespace ui {

class MaskedMoneyEdit;
class SpinField;

// The window's controls that the flow reads and writes, found by the names of the description.
struct RunControls {
    std::array<MaskedMoneyEdit*, 5> money{};  // by calc::MoneyField
    std::array<SpinField*, 4> counts{};       // by calc::CountField
    QCheckBox* blessedAfterPlus3 = nullptr;
    QPlainTextEdit* log = nullptr;
    QLabel* progressCaption = nullptr;
};

// The Qt window as the flow sees it. The caption's text changes once per experiment, but it is
// repainted, and the window system's input handled, at most once per screen frame.
class WindowView final : public form::FormView {
  public:
    explicit WindowView(const RunControls& controls) : controls_(controls) {}

    std::string MoneyFieldText(calc::MoneyField field) const override;
    std::int32_t CountValue(calc::CountField field) const override;
    bool BlessedAfterPlus3() const override;

    std::string LogText() const override;
    void SetLogText(const std::string& text) override;
    // Puts the piece into the log at once: the run's thread has it in its cache.
    bool TakeHiddenLogPiece(std::string_view piece) override;
    void ClearLog() override;
    void AppendLogLine(const std::string& line) override;
    void SetLogVisible(bool visible) override;
    void ShowLogEnd() override;

    void SetCaption(const std::string& caption) override;
    void RunEnded() override;
    void ProcessPendingMessages() override;
    std::string DecimalSeparator() const override;

    // Paints the caption as it stands, now: before a box covers the window in the middle of a
    // run, whose caption may lag behind by an experiment or more.
    void PaintCaption();

  private:
    const QString& DecodedText(std::string_view utf8);
    void InsertAtLogEnd(const QString& text);
    void StopTakingLogPieces();

    RunControls controls_;
    QString decoded_;
    bool takingLogPieces_ = false;
    bool undoWasEnabled_ = true;
    QElapsedTimer sinceCaptionPainted_;
    QElapsedTimer sinceMessagesProcessed_;
};

}  // namespace ui
