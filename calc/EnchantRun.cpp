/*
 * Runs the START experiments one step at a time. Step calls Begin on its first call, then
 * RunNextExperiment once per experiment, then Finish after the last one. Each experiment writes
 * its costs and outcome to the log as summary lines, passes a record to the RunLog, and adds one
 * to the tally for the level it ended at. Run calls Step in a loop and runs the pending-message
 * callback between steps. ProgressCaption builds the same caption text that a run sets.
 */
#include "EnchantRun.h"

#include <algorithm>
#include <stdexcept>

#include "NumberText.h"

namespace calc {

namespace {

// SetCaption and ProgressCaption both use this, so their caption text is the same. It fills the
// caller's LogLine and returns it so the caller can take its View.
LogLine& BuildCaption(LogLine& caption, std::int32_t experiment, std::int32_t experiments) {
    return caption.Start("Идет расчет (эксперимент ")
        .Int(experiment)
        .Text(" из ")
        .Int(experiments)
        .Text(")");
}

}  // namespace

EnchantRun::EnchantRun(const SettingsSource& settings, RunLog& log, RandomSource& random,
                       std::string_view decimalSeparator)
    : settings_(settings), log_(log), random_(random), decimalSeparator_(decimalSeparator) {}

bool EnchantRun::Step() {
    if (over_) {
        throw std::logic_error("the run is over");
    }
    // A step that throws ends the run.
    over_ = true;
    // experimentsDone_ is -1 only before the first call, so that call does no experiment; it just
    // sets up the run, and the caption then shows experiment 1.
    if (experimentsDone_ < 0) {
        Begin();
    } else {
        RunNextExperiment();
        // The count rises only after the experiment returns, so an experiment that throws is not
        // counted.
        ++experimentsDone_;
    }
    // With 4 experiments, calls 1 to 4 return true and call 5 runs the last experiment, then
    // finishes and returns false. With 0 experiments, the first call finishes at once.
    if (experimentsDone_ < tally_.experiments) {
        SetCaption(experimentsDone_ + 1);
        over_ = false;
        return true;
    }
    Finish();
    return false;
}

void EnchantRun::Begin() {
    log_.Clear();
    log_.AppendLine("-------------Старт-------------");
    log_.SetVisible(false);
    // Read once: the caption's total and the shares use the number of experiments performed.
    tally_.experiments = std::max(settings_.CountValue(CountField::Experiments), 0);
    experimentsDone_ = 0;
}

void EnchantRun::SetCaption(std::int32_t experiment) {
    log_.SetProgressCaption(BuildCaption(caption_, experiment, tally_.experiments).View());
}

void EnchantRun::RunNextExperiment() {
    // The settings are built again for each experiment, so field changes made while pending input
    // is handled apply to the next experiment.
    ExperimentSettings settings(settings_);
    // The summary names the batch that was bought, as the item count field says now.
    const std::int32_t boughtItems = settings.itemCount;
    ExperimentRecord record;
    // The price is widened to 64 bits before multiplying, so price times items times 3 stays in
    // range.
    record.itemsCost = std::int64_t{settings.Money(MoneyField::ItemPrice)} * boughtItems;
    record.scrollsToPlus3Cost =
        std::int64_t{settings.Money(MoneyField::ScrollPrice)} * boughtItems * 3;
    record.result = RunExperiment(settings, random_, log_, boughtItems, line_);
    const ExperimentResult& result = record.result;
    // result.level indexes the tally directly, so it must lie within 0 to kMaxLevel.
    ++tally_.experimentsEndedAt[static_cast<std::size_t>(result.level)];
    // Example: 2 items at 100 with scrolls at 10 need 200 + 60 plus whatever the scrolls after +3
    // cost.
    record.moneyNeeded =
        record.itemsCost + record.scrollsToPlus3Cost + result.scrollsAfterPlus3Cost;

    LogLine& line = line_;
    log_.AppendLine(line.Start("На покупку ")
                        .Grouped(boughtItems)
                        .Text(" предмета(ов) по ")
                        .Grouped(settings.Money(MoneyField::ItemPrice))
                        .Text(" адден нужно ")
                        .Grouped(record.itemsCost)
                        .Text(" адден")
                        .View());
    log_.AppendLine(line.Start("На покупку ")
                        .Grouped(std::int64_t{boughtItems} * 3)
                        .Text(" скролов для заточки ")
                        .Grouped(boughtItems)
                        .Text(" предметов до уровня +3 нужно ")
                        .Grouped(record.scrollsToPlus3Cost)
                        .Text(" адден")
                        .View());
    log_.AppendLine(line.Start("На покупку скролов для заточки предметов после уровня +3 нужно ")
                        .Grouped(result.scrollsAfterPlus3Cost)
                        .Text(" адден")
                        .View());
    log_.AppendLine(line.Start("Для начала заточки необходимо иметь ")
                        .Grouped(record.moneyNeeded)
                        .Text(" адден")
                        .View());
    log_.AppendLine(line.Start("От сломанных предметов останеться кристаллов на сумму ")
                        .Grouped(result.crystalValue)
                        .Text(" аденн")
                        .View());
    log_.AppendLine(line.Start("У нас остался ")
                        .Int(result.itemCount)
                        .Text(" предмет заточенный на +")
                        .Int(result.level)
                        .View());
    log_.AppendLine("");
    // The record goes out only after all six summary lines are in the log.
    log_.ExperimentEnded(record);
}

void EnchantRun::Finish() {
    log_.AppendLine("-------------Итого-------------");
    const std::int32_t experiments = tally_.experiments;
    // Only levels 4 and up are printed; experiments ending at +3 are counted but get no line.
    for (int level = 4; level <= kMaxLevel; ++level) {
        const std::int32_t counter = tally_.experimentsEndedAt[static_cast<std::size_t>(level)];
        log_.AppendLine(line_.Start("+")
                            .Int(level)
                            .Text(" : ")
                            .Int(counter)
                            .Text(" (")
                            .Text(ShareText(counter, experiments, decimalSeparator_))
                            .Text("%)")
                            .View());
    }
    log_.AppendLine("-------------Финиш-------------");
    // The log is shown only here, so a step that throws leaves it hidden.
    log_.SetVisible(true);
}

RunTally Run(const SettingsSource& settings, RunLog& log, RandomSource& random,
             std::string_view decimalSeparator,
             const std::function<void()>& processPendingMessages) {
    EnchantRun run(settings, log, random, decimalSeparator);
    // The callback runs only between steps that continue, never after the final one, and an
    // exception from Step leaves Run uncaught.
    while (run.Step()) {
        if (processPendingMessages) {
            processPendingMessages();
        }
    }
    return run.Tally();
}

std::string ProgressCaption(std::int32_t experiment, std::int32_t experiments) {
    LogLine caption;
    return std::string(BuildCaption(caption, experiment, experiments).View());
}

}  // namespace calc
