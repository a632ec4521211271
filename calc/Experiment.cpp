#include "Experiment.h"

#include <algorithm>
#include <string>

#include "NumberText.h"

namespace calc {

namespace {

std::int64_t RoundScrollPrice(RunHost& host) {
    return FieldValue(host.MoneyFieldText(host.BlessedAfterPlus3() ? MoneyField::BlessedScrollPrice
                                                                   : MoneyField::ScrollPrice));
}

}  // namespace

ExperimentResult RunExperiment(RunHost& host, RandomSource& random, std::int64_t startItemCount) {
    ExperimentResult result;
    result.itemCount = startItemCount;
    while (result.level < kMaxLevel) {
        // A lone item is never attempted, so a batch of one can only stop.
        const std::int64_t keepCount = std::max(host.CountValue(CountField::KeepCount), 1);
        if (keepCount >= result.itemCount) {
            break;
        }
        // Every item is charged a scroll up front; a last item that is kept gets it back.
        result.scrollsAfterPlus3Cost += result.itemCount * RoundScrollPrice(host);

        std::string line = "точим на +" + IntText(result.level + 1) + " : ";
        line.reserve(line.size() + 3 * static_cast<std::size_t>(result.itemCount));
        std::string& signs = result.roundSigns.emplace_back();
        std::int64_t successes = 0;
        for (std::int64_t item = 1; item <= result.itemCount; ++item) {
            if (item == result.itemCount && successes == 0) {
                // All the others broke: the last item stays at the level the batch had.
                result.scrollsAfterPlus3Cost -= RoundScrollPrice(host);
                --result.level;
                successes = 1;
                break;
            }
            const std::int64_t roll = std::int64_t{random.Below(100)} + 1;
            if (roll > host.CountValue(CountField::ChancePercent)) {
                line += " - ";
                signs += '-';
            } else {
                ++successes;
                line += " + ";
                signs += '+';
            }
        }
        host.AppendLogLine(std::move(line));

        if (!host.BlessedAfterPlus3()) {
            const std::int32_t crystalPrice =
                FieldValue(host.MoneyFieldText(MoneyField::CrystalPrice));
            const std::int32_t crystalsPerItem =
                FieldValue(host.MoneyFieldText(MoneyField::CrystalsPerItem));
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
