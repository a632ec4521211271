/*
 * Serves the flow's view queries from PageFields and forwards log and caption calls to the
 * script's PageLog. It also drives a run in steps: Start seeds a fresh random source and begins
 * the flow, and ContinueRun steps it until the browser needs a turn or the run ends.
 */
#include "PageWindow.h"

namespace page {

std::string PageView::MoneyFieldText(calc::MoneyField field) const {
    return fields_.Money(field).FieldText();
}

std::int32_t PageView::CountValue(calc::CountField field) const {
    return fields_.Count(field).Value();
}

bool PageView::BlessedAfterPlus3() const {
    return fields_.blessed;
}

std::string PageView::LogText() const {
    return log_.Text();
}

void PageView::ClearLog() {
    log_.Clear();
}

void PageView::AppendLogLine(const std::string& line) {
    log_.AppendLine(line);
}

void PageView::HideLog() {
    log_.Hide();
}

void PageView::SetHiddenLogText(std::string_view text) {
    log_.SetHiddenText(text);
}

void PageView::AppendHiddenLogText(std::string_view text) {
    log_.AppendHiddenText(text);
}

void PageView::ShowLog() {
    log_.Show();
}

void PageView::SetCaption(const std::string& caption) {
    log_.SetCaption(caption);
}

// Does nothing, because the browser handles its messages between ContinueRun calls.
void PageView::ProcessPendingMessages(form::PendingMessages /*which*/) {}

// view_ needs fields_ and flow_ needs view_; the members are declared in that order, so each
// exists before it is used.
PageWindow::PageWindow(PageLog& log) : view_(fields_, log), flow_(view_) {}

bool PageWindow::Start() {
    // The random source of a run in progress must stay as it is.
    if (flow_.State() == form::FlowState::Running) {
        return false;
    }
    // Each run gets a fresh source, seeded as TakeStartSeed decides.
    random_.emplace(fields_.TakeStartSeed());
    return flow_.BeginRun(*random_);
}

RunStep PageWindow::ContinueRun() {
    for (;;) {
        switch (flow_.StepRun()) {
            case form::AfterStep::NextStep:
                // Leaves only the switch, so the loop takes the next step.
                break;
            case form::AfterStep::HandleInput:
                return RunStep::HandleInput;
            case form::AfterStep::RunFinished:
                return RunStep::Over;
        }
    }
}

}  // namespace page
