#include "ExactOdds.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "NumberText.h"

namespace calc {

namespace {

constexpr int kRounds = kMaxLevel - 3;

// Probabilities of one item's attempt; both are formed directly so that neither is 1 - x.
struct AttemptOdds {
    double success;
    double failure;
};

AttemptOdds OddsOfChance(std::int32_t chancePercent) {
    // The roll is 1 to 100 and succeeds when it does not exceed the chance.
    const int chance = std::clamp(chancePercent, 0, 100);
    return {chance / 100.0, (100 - chance) / 100.0};
}

// The outcome of a round that starts with n items: the chance that the round keeps the last item
// untried and ends the experiment, and the chance of each number of items that go on.
struct RoundStep {
    double keepsLast = 0;
    std::vector<double> goOn;  // index = items at the next level, 1 to n
};

std::vector<RoundStep> RoundSteps(int itemCount, AttemptOdds odds) {
    std::vector<double> successPower(itemCount + 1, 1.0);
    std::vector<double> failurePower(itemCount + 1, 1.0);
    for (int i = 1; i <= itemCount; ++i) {
        successPower[i] = successPower[i - 1] * odds.success;
        failurePower[i] = failurePower[i - 1] * odds.failure;
    }
    std::vector<RoundStep> steps(itemCount + 1);
    std::vector<double> choose(itemCount + 1, 0.0);  // row tried - 1 of Pascal's triangle
    for (int n = 2; n <= itemCount; ++n) {
        const int tried = n - 1;  // before the last item
        choose.assign(itemCount + 1, 0.0);
        choose[0] = 1;
        for (int j = 1; j <= tried; ++j) {
            choose[j] = choose[j - 1] * (tried - j + 1) / j;  // exact: C(29, 14) < 2^53
        }
        RoundStep& step = steps[n];
        step.keepsLast = failurePower[tried];
        step.goOn.assign(n + 1, 0.0);
        for (int j = 1; j <= tried; ++j) {
            const double firstTried = choose[j] * successPower[j] * failurePower[tried - j];
            step.goOn[j + 1] += firstTried * odds.success;
            step.goOn[j] += firstTried * odds.failure;
        }
    }
    return steps;
}

// Probabilities over (items, scrolls spent after +3) at one level, with the span of scrolls that
// each item count can have, so that a round touches only reachable states.
class LevelStates {
  public:
    LevelStates(int itemCount, int maxScrolls)
        : width_(maxScrolls + 1),
          chance_(static_cast<std::size_t>(itemCount + 1) * width_, 0.0),
          first_(itemCount + 1, width_),
          last_(itemCount + 1, -1) {}

    double* Row(int items) { return chance_.data() + static_cast<std::size_t>(items) * width_; }
    int First(int items) const { return first_[items]; }
    int Last(int items) const { return last_[items]; }
    bool Empty(int items) const { return last_[items] < first_[items]; }

    void Widen(int items, int first, int last) {
        first_[items] = std::min(first_[items], first);
        last_[items] = std::max(last_[items], last);
    }
    void Clear() {
        std::fill(chance_.begin(), chance_.end(), 0.0);
        std::fill(first_.begin(), first_.end(), width_);
        std::fill(last_.begin(), last_.end(), -1);
    }

  private:
    int width_;
    std::vector<double> chance_;
    std::vector<int> first_;
    std::vector<int> last_;
};

void RequireFieldValue(std::int32_t value, const char* name) {
    if (value < 0) {
        throw std::invalid_argument(std::string("the ") + name + " must be 0 to 2147483647");
    }
}

// The largest number of scrolls after +3 that any experiment spends.
int MaxScrollsAfterPlus3(int itemCount, int keepCount, AttemptOdds odds) {
    if (itemCount <= keepCount) {
        return 0;
    }
    if (odds.success == 0) {
        return itemCount - 1;  // all but the last fail in the first round
    }
    return itemCount * kRounds;  // every item survives every round
}

}  // namespace

ExactOdds ComputeExactOdds(const ExactOddsSettings& settings) {
    if (settings.itemCount < 0 || settings.itemCount > kMaxExactItemCount) {
        throw std::invalid_argument("the item count must be 0 to " +
                                    std::to_string(kMaxExactItemCount));
    }
    RequireFieldValue(settings.itemPrice, "item price");
    RequireFieldValue(settings.scrollPrice, "scroll price");
    RequireFieldValue(settings.blessedScrollPrice, "blessed scroll price");
    RequireFieldValue(settings.crystalsPerItem, "crystal count per item");
    RequireFieldValue(settings.crystalPrice, "crystal price");

    const int itemCount = settings.itemCount;
    const int keepCount = std::max(settings.keepCount, 1);
    const AttemptOdds odds = OddsOfChance(settings.chancePercent);
    const int maxScrolls = MaxScrollsAfterPlus3(itemCount, keepCount, odds);
    const std::vector<RoundStep> steps = RoundSteps(itemCount, odds);

    ExactOdds result;
    result.settings = settings;
    result.itemsLeft.assign(itemCount + 1, 0.0);
    result.scrollsAfterPlus3.assign(maxScrolls + 1, 0.0);
    std::vector<double> endsWithScrolls(itemCount * kRounds + 1, 0.0);

    LevelStates current(itemCount, itemCount * kRounds);
    LevelStates next(itemCount, itemCount * kRounds);
    current.Row(itemCount)[0] = 1;
    current.Widen(itemCount, 0, 0);

    for (int level = 3; level <= kMaxLevel; ++level) {
        double endsHere = 0;
        for (int items = 0; items <= itemCount; ++items) {
            if (current.Empty(items)) {
                continue;
            }
            const double* row = current.Row(items);
            const int first = current.First(items);
            const int last = current.Last(items);
            if (items <= keepCount || level == kMaxLevel) {
                double rowTotal = 0;
                for (int scrolls = first; scrolls <= last; ++scrolls) {
                    rowTotal += row[scrolls];
                    endsWithScrolls[scrolls] += row[scrolls];
                }
                endsHere += rowTotal;
                result.itemsLeft[items] += rowTotal;
                continue;
            }
            const RoundStep& step = steps[items];
            if (step.keepsLast > 0) {
                double rowTotal = 0;
                for (int scrolls = first; scrolls <= last; ++scrolls) {
                    const double chance = row[scrolls] * step.keepsLast;
                    rowTotal += chance;
                    endsWithScrolls[scrolls + items - 1] += chance;
                }
                endsHere += rowTotal;
                result.itemsLeft[1] += rowTotal;
            }
            for (int goOn = 1; goOn <= items; ++goOn) {
                const double weight = step.goOn[goOn];
                if (weight == 0) {
                    continue;
                }
                double* target = next.Row(goOn) + items;
                for (int scrolls = first; scrolls <= last; ++scrolls) {
                    target[scrolls] += row[scrolls] * weight;
                }
                next.Widen(goOn, first + items, last + items);
            }
        }
        result.levels[level].endsHere = endsHere;
        std::swap(current, next);
        next.Clear();
    }

    double atLeast = 0;
    for (int level = kMaxLevel; level >= 3; --level) {
        atLeast += result.levels[level].endsHere;
        result.levels[level].endsHereOrHigher = atLeast;
    }
    // Certain by the model; the sum would be 1 only up to rounding, and read as 99,99...%.
    result.levels[3].endsHereOrHigher = 1;
    std::copy(endsWithScrolls.begin(), endsWithScrolls.begin() + maxScrolls + 1,
              result.scrollsAfterPlus3.begin());
    for (int items = 0; items <= itemCount; ++items) {
        result.meanItemsLeft += items * result.itemsLeft[items];
    }
    for (int scrolls = 0; scrolls <= maxScrolls; ++scrolls) {
        result.meanScrollsAfterPlus3 += scrolls * result.scrollsAfterPlus3[scrolls];
    }

    result.itemsCost = std::int64_t{settings.itemPrice} * itemCount;
    result.scrollsToPlus3Cost = std::int64_t{settings.scrollPrice} * itemCount * 3;
    result.scrollPriceAfterPlus3 =
        settings.blessedAfterPlus3 ? settings.blessedScrollPrice : settings.scrollPrice;
    result.meanScrollsAfterPlus3Cost =
        result.meanScrollsAfterPlus3 * static_cast<double>(result.scrollPriceAfterPlus3);

    MoneyNeededOdds& money = result.moneyNeeded;
    money.mean = static_cast<double>(result.itemsCost + result.scrollsToPlus3Cost) +
                 result.meanScrollsAfterPlus3Cost;
    money.median = MoneyNeededQuantile(result, 0.5);
    money.p90 = MoneyNeededQuantile(result, 0.9);
    money.p99 = MoneyNeededQuantile(result, 0.99);
    money.max = result.itemsCost + result.scrollsToPlus3Cost +
                std::int64_t{maxScrolls} * result.scrollPriceAfterPlus3;

    if (!settings.blessedAfterPlus3) {
        result.crystalValuePerLostItem =
            Multiply(static_cast<std::uint64_t>(settings.crystalsPerItem),
                     static_cast<std::uint64_t>(settings.crystalPrice));
        // Every item that is not left at the end was lost in some round.
        double meanItemsLost = 0;
        for (int items = 0; items <= itemCount; ++items) {
            meanItemsLost += (itemCount - items) * result.itemsLeft[items];
        }
        const long double perLostItem =
            std::ldexp(static_cast<long double>(result.crystalValuePerLostItem.high), 64) +
            static_cast<long double>(result.crystalValuePerLostItem.low);
        result.meanCrystalValue = meanItemsLost * perLostItem;
    }
    return result;
}

std::int64_t MoneyNeededQuantile(const ExactOdds& odds, double quantile) {
    if (!(quantile > 0 && quantile <= 1)) {
        throw std::invalid_argument("a quantile must lie above 0 and at most at 1");
    }
    constexpr double kTieTolerance = 1e-12;
    const std::int64_t fixedCost = odds.itemsCost + odds.scrollsToPlus3Cost;
    double cumulative = 0;
    int scrolls = 0;
    const int lastScrolls = static_cast<int>(odds.scrollsAfterPlus3.size()) - 1;
    for (; scrolls < lastScrolls; ++scrolls) {
        cumulative += odds.scrollsAfterPlus3[scrolls];
        if (cumulative > 0 && cumulative >= quantile - kTieTolerance) {
            break;
        }
    }
    return fixedCost + std::int64_t{std::max(scrolls, 0)} * odds.scrollPriceAfterPlus3;
}

ExactOddsSettings ReadExactOddsSettings(RunHost& host) {
    ExactOddsSettings settings;
    settings.itemCount = host.CountValue(CountField::ItemCount);
    settings.chancePercent = host.CountValue(CountField::ChancePercent);
    settings.keepCount = host.CountValue(CountField::KeepCount);
    settings.blessedAfterPlus3 = host.BlessedAfterPlus3();
    settings.itemPrice = FieldValue(host.MoneyFieldText(MoneyField::ItemPrice));
    settings.scrollPrice = FieldValue(host.MoneyFieldText(MoneyField::ScrollPrice));
    // A run reads the blessed price only with blessed scrolls and the crystal fields only
    // without them, so a field it would not read cannot fail here either.
    if (settings.blessedAfterPlus3) {
        settings.blessedScrollPrice =
            FieldValue(host.MoneyFieldText(MoneyField::BlessedScrollPrice));
    } else {
        settings.crystalPrice = FieldValue(host.MoneyFieldText(MoneyField::CrystalPrice));
        settings.crystalsPerItem = FieldValue(host.MoneyFieldText(MoneyField::CrystalsPerItem));
    }
    return settings;
}

}  // namespace calc
