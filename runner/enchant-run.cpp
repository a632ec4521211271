// enchant-run: one START of the calculator without its window, its exact odds, or the plan of
// what an item at a target level costs. The settings
// come from the command line; the log goes to standard output line by line as the run appends
// it, or the run's JSON document goes there whole once the run has succeeded.

#include <cerrno>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "BudgetPlan.h"
#include "BufferedOutput.h"
#include "CommandLine.h"
#include "EnchantRun.h"
#include "ExactOdds.h"
#include "ExactOddsText.h"
#include "NumberText.h"
#include "RandomSource.h"
#include "RunJson.h"
#include "RunLog.h"
#include "Settings.h"
#include "StandardStreams.h"
#include "TargetPlan.h"
#include "TargetPlanText.h"
#include "UserLocale.h"

namespace {

constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;

// The command line's settings, handed out as the run asks for them.
class OptionSettings final : public calc::SettingsSource {
  public:
    explicit OptionSettings(const runner::Settings& settings) : settings_(settings) {}

    std::string MoneyFieldText(calc::MoneyField field) const override {
        switch (field) {
            case calc::MoneyField::ItemPrice:
                return settings_.itemPrice;
            case calc::MoneyField::ScrollPrice:
                return settings_.scrollPrice;
            case calc::MoneyField::BlessedScrollPrice:
                return settings_.blessedPrice;
            case calc::MoneyField::CrystalsPerItem:
                return settings_.crystals;
            case calc::MoneyField::CrystalPrice:
                return settings_.crystalPrice;
        }
        return {};
    }
    std::int32_t CountValue(calc::CountField field) const override {
        switch (field) {
            case calc::CountField::ItemCount:
                return settings_.items;
            case calc::CountField::ChancePercent:
                return settings_.chance;
            case calc::CountField::Experiments:
                return settings_.experiments;
            case calc::CountField::KeepCount:
                return settings_.keepCount;
        }
        return 1;
    }
    bool BlessedAfterPlus3() const override { return settings_.blessed; }

  private:
    const runner::Settings& settings_;
};

// Writes the log line by line as the run appends it.
class WrittenLog final : public calc::RunLog {
  public:
    explicit WrittenLog(runner::BufferedOutput& output) : output_(output) {}

    void Clear() override {
        // The run clears its log before the first line; a written line cannot be taken back.
        if (linesWritten_) {
            throw std::logic_error("the log was cleared after it was written");
        }
    }
    void AppendLine(std::string_view line) override {
        output_.WriteLine(line);
        linesWritten_ = true;
    }

  private:
    runner::BufferedOutput& output_;
    bool linesWritten_ = false;
};

// Keeps each experiment's numbers for the JSON document instead of writing the log.
class JsonLog final : public calc::RunLog {
  public:
    explicit JsonLog(runner::SamplingJson& document) : document_(document) {}

    void Clear() override {}
    void AppendLine(std::string_view) override {}
    void ExperimentEnded(const calc::ExperimentRecord& record) override {
        document_.AddExperiment(record);
    }
    bool WantsRoundSigns() const override { return true; }

  private:
    runner::SamplingJson& document_;
};

// Written without allocating, so that it works when memory has run out.
void WriteErrorLine(std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts) {
        while (!part.empty()) {
            const std::ptrdiff_t written =
                runner::WriteSome(kStandardError, part.data(), part.size());
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                return;
            }
            part.remove_prefix(static_cast<std::size_t>(written));
        }
    }
}

void ReportFailure(std::string_view message) {
    WriteErrorLine({"enchant-run: ", message, "\n"});
}

std::string DecimalSeparator(const runner::Settings& settings) {
    return settings.decimalSeparator ? *settings.decimalSeparator
                                     : runner::LocaleDecimalSeparator();
}

// The message as the run raised it, without the runner's name, as scripts read it.
int ReportConversionFailure(const calc::ConversionError& error) {
    WriteErrorLine({error.what(), "\n"});
    return runner::kConversionFailed;
}

void WriteDocument(const runner::Json& document) {
    const std::string text = runner::DocumentText(document);
    runner::BufferedOutput output(kStandardOutput, "the JSON document");
    output.Write(text);
    output.Close();
}

int ComputeOdds(const runner::Settings& settings) {
    calc::ExactOdds odds;
    try {
        odds = calc::ComputeExactOdds(calc::ReadExactOddsSettings(OptionSettings(settings)));
    } catch (const calc::ConversionError& error) {
        return ReportConversionFailure(error);
    }
    if (settings.format == runner::OutputFormat::Json) {
        WriteDocument(runner::ExactOddsJson(settings, odds));
        return runner::kDone;
    }
    runner::BufferedOutput output(kStandardOutput, "the odds");
    for (const std::string& line : calc::ExactOddsLines(odds, DecimalSeparator(settings))) {
        output.WriteLine(line);
    }
    output.Close();
    return runner::kDone;
}

int ComputePlan(const runner::Settings& settings) {
    calc::Plan plan;
    try {
        plan.settings = {.chancePercent = settings.chance,
                         .keepCount = settings.keepCount,
                         .money = calc::ReadMoneySettings(OptionSettings(settings))};
    } catch (const calc::ConversionError& error) {
        return ReportConversionFailure(error);
    }
    if (settings.targetLevel) {
        plan.targets.push_back(calc::ComputeTargetPlan(plan.settings, *settings.targetLevel));
    } else {
        plan = calc::ComputePlan(plan.settings);
    }
    std::optional<std::vector<calc::BudgetTarget>> budgets;
    if (settings.budget) {
        budgets = calc::ComputeBudgetPlan(plan, *settings.budget);
    }
    const std::vector<calc::BudgetTarget>* withinBudget = budgets ? &*budgets : nullptr;
    if (settings.format == runner::OutputFormat::Json) {
        WriteDocument(runner::PlanJson(settings, plan, withinBudget));
        return runner::kDone;
    }
    runner::BufferedOutput output(kStandardOutput, "the plan");
    for (const std::string& line :
         calc::PlanLines(plan, DecimalSeparator(settings), withinBudget)) {
        output.WriteLine(line);
    }
    output.Close();
    return runner::kDone;
}

// The document is written only once the run has succeeded, so a failure leaves no part of it.
int SampleToJson(const runner::Settings& settings, std::uint64_t seed) {
    runner::SamplingJson document(settings, seed);
    JsonLog log(document);
    calc::SeededRandom random(seed);
    calc::RunTally tally;
    try {
        // The log's lines are not written, so their separator is never shown.
        tally = calc::Run(OptionSettings(settings), log, random, ".");
    } catch (const calc::ConversionError& error) {
        return ReportConversionFailure(error);
    }
    WriteDocument(document.Finish(tally));
    return runner::kDone;
}

int Sample(const runner::Settings& settings) {
    const std::uint64_t seed = settings.seed ? *settings.seed : calc::ClockSeed();
    if (settings.format == runner::OutputFormat::Json) {
        return SampleToJson(settings, seed);
    }
    runner::BufferedOutput output(kStandardOutput, "the log");
    WrittenLog log(output);
    calc::SeededRandom random(seed);
    const std::string decimalSeparator = DecimalSeparator(settings);
    try {
        calc::Run(OptionSettings(settings), log, random, decimalSeparator);
    } catch (const calc::ConversionError& error) {
        // The lines before the failure are part of what the user is shown.
        output.Close();
        return ReportConversionFailure(error);
    }
    output.Close();
    return runner::kDone;
}

int RunOnce(int argc, const char* const* argv) {
    const runner::CommandLine commandLine = runner::ParseCommandLine(argc, argv);
    if (commandLine.action != runner::CommandLine::Action::Run) {
        runner::BufferedOutput output(kStandardOutput, "to standard output");
        output.Write(commandLine.text);
        output.Close();
        return runner::kDone;
    }
    const runner::Settings& settings = commandLine.settings;
    if (settings.plan) {
        return ComputePlan(settings);
    }
    return settings.exact ? ComputeOdds(settings) : Sample(settings);
}

}  // namespace

int main(int argc, char** argv) {
    runner::PrepareStandardStreams();
    try {
        const runner::Arguments arguments(argc, argv);
        return RunOnce(arguments.Count(), arguments.Values());
    } catch (const runner::UsageError& error) {
        ReportFailure(error.what());
        return runner::kMalformedCommandLine;
    } catch (const runner::WriteError& error) {
        ReportFailure(error.what());
        return runner::kOutputFailed;
    } catch (const std::bad_alloc&) {
        ReportFailure("not enough memory");
    } catch (const std::exception& error) {
        ReportFailure(error.what());
    } catch (...) {
        ReportFailure("unexpected failure");
    }
    return runner::kOtherFailure;
}
