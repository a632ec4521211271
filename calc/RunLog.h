#pragma once

#include <string_view>

namespace calc {

struct ExperimentRecord;

// What a run writes: the log's lines, and in a window the log's visibility and the progress
// caption, which a log without a window has no use for.
class RunLog {
  public:
    virtual ~RunLog() = default;

    virtual void Clear() = 0;
    // The text is the run's buffer and holds only during the call: a log that keeps it copies it.
    virtual void AppendLine(std::string_view line) = 0;
    // The run hides the log while it writes it and shows it once it has finished.
    virtual void SetVisible(bool /*visible*/) {}
    // "Идет расчет (эксперимент 3 из 4)", before each experiment.
    virtual void SetProgressCaption(std::string_view /*caption*/) {}

    // The amounts of an experiment whose summary lines were just appended, for a log that wants
    // them as numbers rather than text.
    virtual void ExperimentEnded(const ExperimentRecord& /*record*/) {}
    // Whether those records carry the signs of every round; building them costs a run time.
    virtual bool WantsRoundSigns() const { return false; }
};

}  // namespace calc
