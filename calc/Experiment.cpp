/*
 * Runs one enchanting experiment round by round. The counts and the checkbox are read from the
 * settings source at once, and each money field is read once, when a round first needs it. Each
 * round charges every item a scroll and rolls once per attempted item. It writes the signs into
 * the log line in place and appends that line to the run log. The successes go on to the next
 * round, and the broken items add crystal value.
 */
#include "Experiment.h"

#include <algorithm>

#include "NumberText.h"

namespace calc {

// The source is held by reference, so it must outlive these settings; the money fields stay empty
// until Money asks for them.
ExperimentSettings::ExperimentSettings(const SettingsSource& source)
    : itemCount(source.CountValue(CountField::ItemCount)),
      chancePercent(source.CountValue(CountField::ChancePercent)),
      keepCount(source.CountValue(CountField::KeepCount)),
      blessedAfterPlus3(source.BlessedAfterPlus3()),
      source_(source) {}

// FieldValue throws ConversionError for a field with no digit or one past the 32-bit range; Money
// lets it through and leaves the field unconverted.
std::int32_t ExperimentSettings::Convert(MoneyField field) {
    return FieldValue(source_.MoneyFieldText(field));
}

ExperimentResult RunExperiment(ExperimentSettings& settings, RandomSource& random, RunLog& log,
                               std::int64_t startItemCount, LogLine& line) {
    const bool recordSigns = log.WantsRoundSigns();
    ExperimentResult result;
    result.itemCount = startItemCount;
    // A lone item is never attempted, so a batch of one can only stop.
    const std::int64_t keepCount = std::max(settings.keepCount, 1);
    const std::int64_t chance = settings.chancePercent;
    const MoneyField scrollField =
        settings.blessedAfterPlus3 ? MoneyField::BlessedScrollPrice : MoneyField::ScrollPrice;
    std::array<std::uint32_t, 32> draws;
    while (result.level < kMaxLevel && keepCount < result.itemCount) {
        // Every item is charged a scroll up front; a last item that is kept gets it back.
        const std::int64_t scrollPrice = settings.Money(scrollField);
        result.scrollsAfterPlus3Cost += result.itemCount * scrollPrice;

        line.Start("точим на +").Int(result.level + 1).Text(" : ");
        const std::int64_t batch = result.itemCount;
        const std::size_t signsStart = line.Size();
        // Each attempt owns three characters, and the pointer is at the middle one, so the slots
        // read " + " or " - ".
        char* const signPlaces = line.AppendSignPlaces(batch) + 1;
        std::int64_t successes = 0;
        std::int64_t attempts = 0;
        const auto attempt = [&](std::int64_t count) {
            while (count > 0) {
                const std::size_t drawn = std::min(draws.size(), static_cast<std::size_t>(count));
                random.FillBelow(100, std::span(draws.data(), drawn));
                for (std::size_t i = 0; i < drawn; ++i) {
                    // Draws are 0 to 99, so rolls run 1 to 100, and a chance of 25 succeeds on
                    // rolls 1 to 25.
                    const std::int64_t roll = std::int64_t{draws[i]} + 1;
                    const bool success = roll <= chance;
                    successes += success;
                    signPlaces[3 * attempts++] = success ? '+' : '-';
                }
                count -= static_cast<std::int64_t>(drawn);
            }
        };
        attempt(batch - 1);
        if (successes == 0) {
            // All the others broke: the last item stays at the level the batch had.
            result.scrollsAfterPlus3Cost -= scrollPrice;
            // This cancels the increment at the end of the round. With one item left the loop then
            // stops, since keepCount is at least 1.
            --result.level;
            successes = 1;
        } else {
            attempt(1);
        }
        // Drops the sign place of the last item when it was not attempted.
        line.Truncate(signsStart + 3 * static_cast<std::size_t>(attempts));
        if (recordSigns) {
            std::string& signs = result.roundSigns.emplace_back();
            for (std::int64_t i = 0; i < attempts; ++i) {
                signs += signPlaces[3 * i];
            }
        }
        log.AppendLine(line.View());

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

}  // namespace calc
