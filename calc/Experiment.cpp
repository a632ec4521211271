#include "Experiment.h"

#include <algorithm>

#include "NumberText.h"

namespace calc {

ExperimentSettings::ExperimentSettings(RunHost& host)
    : itemCount(host.CountValue(CountField::ItemCount)),
      chancePercent(host.CountValue(CountField::ChancePercent)),
      keepCount(host.CountValue(CountField::KeepCount)),
      blessedAfterPlus3(host.BlessedAfterPlus3()),
      host_(host) {}

std::int32_t ExperimentSettings::Convert(MoneyField field) {
    return FieldValue(host_.MoneyFieldText(field));
}

namespace {

template <typename Random>
ExperimentResult Enchant(ExperimentSettings& settings, Random& random, std::int64_t startItemCount,
                         LogLine& line, bool recordSigns) {
    RunHost& host = settings.Host();
    ExperimentResult result;
    result.itemCount = startItemCount;
    // A lone item is never attempted, so a batch of one can only stop.
    const std::int64_t keepCount = std::max(settings.keepCount, 1);
    const std::int64_t chance = settings.chancePercent;
    const MoneyField scrollField =
        settings.blessedAfterPlus3 ? MoneyField::BlessedScrollPrice : MoneyField::ScrollPrice;
    while (result.level < kMaxLevel && keepCount < result.itemCount) {
        // Every item is charged a scroll up front; a last item that is kept gets it back.
        const std::int64_t scrollPrice = settings.Money(scrollField);
        result.scrollsAfterPlus3Cost += result.itemCount * scrollPrice;

        line.Start("точим на +").Int(result.level + 1).Text(" : ");
        const std::int64_t batch = result.itemCount;
        const std::size_t signsStart = line.Size();
        char* const signPlaces = line.AppendSignPlaces(batch) + 1;
        std::int64_t successes = 0;
        std::int64_t attempts = 0;
        const auto attempt = [&] {
            const std::int64_t roll = std::int64_t{random.Below(100)} + 1;
            const bool success = roll <= chance;
            successes += success;
            signPlaces[3 * attempts++] = success ? '+' : '-';
        };
        while (attempts < batch - 1) {
            attempt();
        }
        if (successes == 0) {
            // All the others broke: the last item stays at the level the batch had.
            result.scrollsAfterPlus3Cost -= scrollPrice;
            --result.level;
            successes = 1;
        } else {
            attempt();
        }
        line.Truncate(signsStart + 3 * static_cast<std::size_t>(attempts));
        if (recordSigns) {
            std::string& signs = result.roundSigns.emplace_back();
            for (std::int64_t i = 0; i < attempts; ++i) {
                signs += signPlaces[3 * i];
            }
        }
        host.AppendLogLine(line.View());

        if (!settings.blessedAfterPlus3) {
            const std::int32_t crystalPrice = settings.Money(MoneyField::CrystalPrice);
            const std::int32_t crystalsPerItem = settings.Money(MoneyField::CrystalsPerItem);
            const auto brokenCrystals =
                static_cast<std::uint64_t>((result.itemCount - successes) * crystalsPerItem);
            result.crystalValue +=
                Multiply(brokenCrystals, static_cast<std::uint64_t>(crystalPrice));
        }
        result.itemCount = successes;
        ++result.level;
    }
    return result;
}

}  // namespace

ExperimentResult RunExperiment(ExperimentSettings& settings, SeededRandom& random,
                               std::int64_t startItemCount, LogLine& line, bool recordSigns) {
    return Enchant(settings, random, startItemCount, line, recordSigns);
}

ExperimentResult RunExperiment(ExperimentSettings& settings, RandomSource& random,
                               std::int64_t startItemCount, LogLine& line, bool recordSigns) {
    return Enchant(settings, random, startItemCount, line, recordSigns);
}

ExperimentResult RunExperiment(RunHost& host, RandomSource& random, std::int64_t startItemCount) {
    ExperimentSettings settings(host);
    LogLine line;
    return RunExperiment(settings, random, startItemCount, line, host.WantsRoundSigns());
}

}  // namespace calc
