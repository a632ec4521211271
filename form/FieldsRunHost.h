#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FormView.h"
#include "RunHost.h"

namespace form {

// The run's view of the window: every setting is read from its field when the run asks for it.
// The fields change only while pending input is handled, so a reading holds until the next
// ProcessPendingMessages. Lines appended while
// the log is hidden are gathered and handed to the log in one piece when it is shown again, so a
// long run fills the log once instead of once per line; shown again, the log's view is at its end.
// A view that takes the gathered lines in pieces as they come gets them so, and the buffer stays
// the size of a piece.
class FieldsRunHost final : public calc::RunHost {
  public:
    explicit FieldsRunHost(FormView& view);

    std::string MoneyFieldText(calc::MoneyField field) override;
    std::int32_t CountValue(calc::CountField field) override;
    bool BlessedAfterPlus3() override;

    void ClearLog() override;
    void AppendLogLine(std::string_view line) override;
    void SetLogVisible(bool visible) override;
    void SetProgressCaption(std::string_view caption) override;

    void ProcessPendingMessages() override;

    // Called when a run has ended, however it ended.
    void RunEnded();

    bool LogVisible() const { return logVisible_; }
    const std::string& Caption() const { return caption_; }
    // What the buffer of a hidden log's lines holds room for; it keeps it from run to run.
    std::size_t HiddenLogCapacity() const { return hiddenLines_.capacity(); }

  private:
    void ForgetReadings();
    void TakeVisibleLines();
    void ShowHiddenLines();

    FormView& view_;
    std::array<std::optional<std::string>, 5> moneyReadings_;
    std::array<std::optional<std::int32_t>, 4> countReadings_;
    std::string hiddenLines_;  // '\n' between lines
    bool hasHiddenLines_ = false;
    bool logVisible_ = true;
    std::string caption_;  // as the view shows it
};

// Reads the fields as they stand, for what is not a run (the exact odds, the settings watch);
// the log operations are faults.
class FieldsReader final : public calc::RunHost {
  public:
    explicit FieldsReader(const FormView& view) : view_(view) {}

    std::string MoneyFieldText(calc::MoneyField field) override;
    std::int32_t CountValue(calc::CountField field) override;
    bool BlessedAfterPlus3() override;
    void ClearLog() override;
    void AppendLogLine(std::string_view line) override;
    void SetLogVisible(bool visible) override;
    void SetProgressCaption(std::string_view caption) override;
    void ProcessPendingMessages() override;

  private:
    const FormView& view_;
};

}  // namespace form
