#include "FieldsRunHost.h"

#include <stdexcept>
#include <utility>

#include "FormDescription.h"

namespace form {

namespace {

// Many lines, so that offering them costs nothing beside writing them; small enough that a
// buffer of its size stays in the processor's cache.
constexpr std::size_t kLogPieceBytes = 64 * 1024;

}  // namespace

FieldsRunHost::FieldsRunHost(FormView& view)
    : view_(view), caption_(Control(kCaptionControl).text) {}

std::string FieldsRunHost::MoneyFieldText(calc::MoneyField field) {
    std::optional<std::string>& reading = moneyReadings_.at(static_cast<std::size_t>(field));
    if (!reading) {
        reading = view_.MoneyFieldText(field);
    }
    return *reading;
}

std::int32_t FieldsRunHost::CountValue(calc::CountField field) {
    std::optional<std::int32_t>& reading = countReadings_.at(static_cast<std::size_t>(field));
    if (!reading) {
        reading = view_.CountValue(field);
    }
    return *reading;
}

bool FieldsRunHost::BlessedAfterPlus3() {
    return view_.BlessedAfterPlus3();
}

void FieldsRunHost::ForgetReadings() {
    moneyReadings_.fill(std::nullopt);
    countReadings_.fill(std::nullopt);
}

void FieldsRunHost::ClearLog() {
    ForgetReadings();
    hiddenLines_.clear();
    hasHiddenLines_ = false;
    view_.ClearLog();
}

void FieldsRunHost::AppendLogLine(std::string_view line) {
    if (logVisible_) {
        view_.AppendLogLine(std::string(line));
        return;
    }
    if (hasHiddenLines_) {
        hiddenLines_ += '\n';
    }
    hiddenLines_ += line;
    hasHiddenLines_ = true;
    if (hiddenLines_.size() >= kLogPieceBytes && view_.TakeHiddenLogPiece(hiddenLines_)) {
        hiddenLines_.clear();
    }
}

void FieldsRunHost::SetLogVisible(bool visible) {
    if (visible == logVisible_) {
        return;
    }
    if (visible) {
        ShowHiddenLines();
    } else {
        TakeVisibleLines();
    }
    logVisible_ = visible;
    view_.SetLogVisible(visible);
    if (visible) {
        // As a text control that has been appended to: the tally and the finish line in view.
        view_.ShowLogEnd();
    }
}

// Nobody sees a hidden log: its lines wait here until it is shown.
void FieldsRunHost::TakeVisibleLines() {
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

void FieldsRunHost::ShowHiddenLines() {
    if (!hasHiddenLines_) {
        return;
    }
    view_.SetLogText(hiddenLines_);
    hiddenLines_.clear();
    hasHiddenLines_ = false;
}

void FieldsRunHost::SetProgressCaption(std::string_view caption) {
    caption_ = caption;
    view_.SetCaption(caption_);
}

void FieldsRunHost::ProcessPendingMessages() {
    view_.ProcessPendingMessages();
    ForgetReadings();
}

void FieldsRunHost::RunEnded() {
    ForgetReadings();
    view_.RunEnded();
}

std::string FieldsReader::MoneyFieldText(calc::MoneyField field) {
    return view_.MoneyFieldText(field);
}

std::int32_t FieldsReader::CountValue(calc::CountField field) {
    return view_.CountValue(field);
}

bool FieldsReader::BlessedAfterPlus3() {
    return view_.BlessedAfterPlus3();
}

void FieldsReader::ClearLog() {
    throw std::logic_error("the fields reader has no log");
}

void FieldsReader::AppendLogLine(std::string_view /*line*/) {
    throw std::logic_error("the fields reader has no log");
}

void FieldsReader::SetLogVisible(bool /*visible*/) {
    throw std::logic_error("the fields reader has no log");
}

void FieldsReader::SetProgressCaption(std::string_view /*caption*/) {
    throw std::logic_error("the fields reader has no caption");
}

void FieldsReader::ProcessPendingMessages() {
    throw std::logic_error("the fields reader handles no input");
}

}  // namespace form
