#include "WindowRunLog.h"

#include "FormDescription.h"

namespace form {

namespace {

// Many lines, so that offering them costs nothing beside writing them; small enough that a
// buffer of its size stays in the processor's cache.
constexpr std::size_t kLogPieceBytes = 64 * 1024;

}  // namespace

WindowRunLog::WindowRunLog(FormView& view)
    : view_(view), caption_(Control(kCaptionControl).text), shownCaption_(caption_) {}

void WindowRunLog::Clear() {
    hiddenLines_.clear();
    hasHiddenLines_ = false;
    viewHasHiddenLines_ = false;
    view_.ClearLog();
}

void WindowRunLog::AppendLine(std::string_view line) {
    if (visible_) {
        view_.AppendLogLine(std::string(line));
        return;
    }
    if (hasHiddenLines_) {
        hiddenLines_ += '\n';
    }
    hiddenLines_ += line;
    hasHiddenLines_ = true;
    if (hiddenLines_.size() >= kLogPieceBytes && view_.TakesHiddenLogPieces()) {
        if (viewHasHiddenLines_) {
            view_.AppendHiddenLogText(hiddenLines_);
        } else {
            view_.SetHiddenLogText(hiddenLines_);
            viewHasHiddenLines_ = true;
        }
        hiddenLines_.clear();
    }
}

void WindowRunLog::SetVisible(bool visible) {
    if (visible == visible_) {
        return;
    }
    visible_ = visible;
    if (visible) {
        ShowHiddenLines();
        // As a text control that has been appended to: the tally and the finish line in view.
        view_.ShowLog();
    } else {
        TakeVisibleLines();
        view_.HideLog();
    }
}

// Nobody sees a hidden log: its lines wait here until it is shown.
void WindowRunLog::TakeVisibleLines() {
    std::string lines = view_.LogText();
    if (lines.empty()) {
        return;
    }
    // Copied, not moved: the buffer keeps the capacity of the last run's log, and a log as long
    // again grows without reallocating onto fresh pages.
    hiddenLines_.assign(lines);
    hasHiddenLines_ = true;
    view_.ClearLog();
}

void WindowRunLog::ShowHiddenLines() {
    if (viewHasHiddenLines_) {
        view_.AppendHiddenLogText(hiddenLines_);
    } else if (hasHiddenLines_) {
        view_.SetHiddenLogText(hiddenLines_);
    }
    hiddenLines_.clear();
    hasHiddenLines_ = false;
    viewHasHiddenLines_ = false;
}

void WindowRunLog::SetProgressCaption(std::string_view caption) {
    caption_ = caption;
}

void WindowRunLog::ShowCaption() {
    if (caption_ != shownCaption_) {
        shownCaption_ = caption_;
        view_.SetCaption(shownCaption_);
    }
}

}  // namespace form
