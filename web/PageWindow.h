#pragma once

// The window as the page holds it: its fields (PageFields), the flow over them, and the run that
// START begins. A page cannot handle its events inside a call, so a run goes in steps: Start
// begins it, and each ContinueRun runs experiments until the page must let the browser in (to
// show the caption and take input) or the run is over; the page's script calls it again from
// its event loop.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FormFlow.h"
#include "FormView.h"
#include "PageFields.h"
#include "RandomSource.h"

namespace page {

// What the page shows of a run: the log control and the progress caption. The page's script
// implements it over its elements.
class PageLog {
  public:
    virtual ~PageLog() = default;

    // Lines with '\n' between them.
    virtual std::string Text() const = 0;
    virtual void Clear() = 0;
    virtual void AppendLine(const std::string& line) = 0;
    // The log hidden uncovers the caption under it, and shown covers it again.
    virtual void Hide() = 0;
    // A hidden log's text as the run writes it: set, then appended to in pieces that end at the
    // end of a line.
    virtual void SetHiddenText(std::string_view text) = 0;
    virtual void AppendHiddenText(std::string_view text) = 0;
    // Shown with its end in view and the caret at the start of its last line.
    virtual void Show() = 0;
    virtual void SetCaption(const std::string& caption) = 0;
};

// The page's controls as the flow sees them.
class PageView final : public form::FormView {
  public:
    PageView(const PageFields& fields, PageLog& log) : fields_(fields), log_(log) {}

    std::string MoneyFieldText(calc::MoneyField field) const override;
    std::int32_t CountValue(calc::CountField field) const override;
    bool BlessedAfterPlus3() const override;

    std::string LogText() const override;
    void ClearLog() override;
    void AppendLogLine(const std::string& line) override;
    void HideLog() override;
    // In pieces as the run goes on: the module's buffer stays the size of a piece, and the
    // script turns each into text while the caption shows.
    bool TakesHiddenLogPieces() const override { return true; }
    void SetHiddenLogText(std::string_view text) override;
    void AppendHiddenLogText(std::string_view text) override;
    void ShowLog() override;

    void SetCaption(const std::string& caption) override;
    // Never called: the page runs in steps (PageWindow), between which the browser has its turn.
    void ProcessPendingMessages(form::PendingMessages which) override;

    // The browser's locale's, which the page's script reads.
    std::string DecimalSeparator() const override { return decimalSeparator_; }
    void SetDecimalSeparator(std::string separator) { decimalSeparator_ = std::move(separator); }

  private:
    const PageFields& fields_;
    PageLog& log_;
    std::string decimalSeparator_ = ".";
};

enum class RunStep {
    HandleInput,  // the browser's turn: the caption shows, input is taken; then ContinueRun
    Over,         // the log shows the whole run
};

class PageWindow {
  public:
    explicit PageWindow(PageLog& log);
    PageWindow(const PageWindow&) = delete;
    PageWindow& operator=(const PageWindow&) = delete;

    PageFields& Fields() { return fields_; }
    PageView& View() { return view_; }
    form::FormFlow& Flow() { return flow_; }
    const form::FormFlow& Flow() const { return flow_; }

    // START: the run begins with the seed of the link that was opened, the first time after one
    // gave it, and otherwise with one from the clock; the seed is kept for a link. During a run it
    // does nothing and returns false.
    bool Start();
    // Runs the run's steps until the browser is due its turn or the run is over. Throws as
    // FormFlow::StepRun does, which ends the run.
    RunStep ContinueRun();

  private:
    PageFields fields_;
    PageView view_;
    form::FormFlow flow_;
    std::optional<calc::SeededRandom> random_;
};

}  // namespace page
