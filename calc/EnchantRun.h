#pragma once

// The START run. A view makes an EnchantRun over the window's settings and log and calls Step
// until it returns false, handling its pending input between two calls (Run does exactly that);
// each step reads the settings it needs, runs one experiment (Experiment.h) and writes its log
// lines and the next progress caption.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "Experiment.h"
#include "LogLine.h"
#include "RandomSource.h"
#include "RunLog.h"
#include "Settings.h"

namespace calc {

// What the six summary lines of one experiment say.
struct ExperimentRecord {
    std::int64_t itemsCost = 0;
    std::int64_t scrollsToPlus3Cost = 0;
    std::int64_t moneyNeeded = 0;
    ExperimentResult result;
};

// The tally lines of a finished run: how many of its experiments ended at each level.
struct RunTally {
    std::int32_t experiments = 0;
    std::array<std::int32_t, kMaxLevel + 1> experimentsEndedAt{};  // index = level
};

class EnchantRun {
  public:
    // The sources must outlive the run.
    EnchantRun(const SettingsSource& settings, RunLog& log, RandomSource& random,
               std::string_view decimalSeparator);

    // The first call clears the log, writes its start line and hides it; each later call runs
    // one experiment, and the last writes the tally and shows the log again. Returns whether the
    // run goes on. Throws ConversionError when a money field that an experiment reads does not
    // convert: the lines appended until then stay in the log, the log stays hidden, and the run
    // is over.
    bool Step();

    const RunTally& Tally() const { return tally_; }

  private:
    void Begin();
    void RunNextExperiment();
    void Finish();
    void SetCaption(std::int32_t experiment);

    const SettingsSource& settings_;
    RunLog& log_;
    RandomSource& random_;
    std::string decimalSeparator_;
    RunTally tally_;
    std::int32_t experimentsDone_ = -1;  // -1 before the first step
    bool over_ = false;
    LogLine line_;
    LogLine caption_;
};

// One whole run: every step, with the window's pending input handled between two.
RunTally Run(const SettingsSource& settings, RunLog& log, RandomSource& random,
             std::string_view decimalSeparator,
             const std::function<void()>& processPendingMessages = {});

// "Идет расчет (эксперимент 3 из 4)", as the run sets it.
std::string ProgressCaption(std::int32_t experiment, std::int32_t experiments);

}  // namespace calc
