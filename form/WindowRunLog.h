#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "FormView.h"
#include "RunLog.h"

namespace form {

// The run's log as the window shows it. Lines appended while the log is hidden are gathered and
// handed to the view when it is shown again, or in pieces as they come to a view that takes them,
// so a long run fills the log once instead of once per line; shown again, the log's view is at
// its end. The progress caption is kept as the run sets it and shown when the flow says.
class WindowRunLog final : public calc::RunLog {
  public:
    explicit WindowRunLog(FormView& view);

    void Clear() override;
    void AppendLine(std::string_view line) override;
    void SetVisible(bool visible) override;
    void SetProgressCaption(std::string_view caption) override;

    // The caption as the run set it last, on the screen at the next repaint.
    void ShowCaption();

    bool Visible() const { return visible_; }
    const std::string& Caption() const { return caption_; }
    // What the buffer of a hidden log's lines holds room for; it keeps it from run to run.
    std::size_t HiddenLogCapacity() const { return hiddenLines_.capacity(); }

  private:
    void TakeVisibleLines();
    void ShowHiddenLines();

    FormView& view_;
    std::string hiddenLines_;  // '\n' between lines
    bool hasHiddenLines_ = false;
    // Whether the view has been given some of the hidden log's lines.
    bool viewHasHiddenLines_ = false;
    bool visible_ = true;
    std::string caption_;
    std::string shownCaption_;
};

}  // namespace form
