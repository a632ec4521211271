#include "ExactOdds.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "NumberText.h"
#include "RoundOutcomes.h"

namespace calc {

namespace {

constexpr int kRounds = kMaxLevel - 3;

using detail::AttemptOdds;
using detail::OddsOfChance;
using detail::RoundSteps;

// Probabilities over (items, scrolls spent after +3) at the current level. Batches only shrink,
// so n items at +L have spent n(L - 3) to itemCount(L - 3) scrolls: a row keeps scrolls beyond
// n(L - 3) in 11(itemCount - n) + 1 places, and only the span a row has reached is ever touched.
// A round rewrites the states in place, as a fresh process meets every page it touches.
class BatchStates {
  public:
    explicit BatchStates(int itemCount) : base_(itemCount + 2, 0), span_(itemCount + 1) {
        for (int items = 0; items <= itemCount; ++items) {
            base_[items + 1] = base_[items] + kRounds * (itemCount - items) + 1;
        }
        // Default-initialised, as only the spans are ever read: no page is touched up front.
        chance_.reset(new double[static_cast<std::size_t>(base_[itemCount + 1])]);
    }

    struct Span {
        int first = 0;
        int last = -1;
        bool Empty() const { return last < first; }
    };

    double* Row(int items) { return chance_.get() + base_[items]; }
    Span RowSpan(int items) const { return span_[items]; }
    void ClearRow(int items) { span_[items] = Span{}; }

    // Extends the row's span to cover first..last, zeroing the places it gains.
    void Widen(int items, int first, int last) {
        Span& span = span_[items];
        double* row = Row(items);
        if (span.Empty()) {
            std::fill(row + first, row + last + 1, 0.0);
            span = {first, last};
            return;
        }
        if (first < span.first) {
            std::fill(row + first, row + span.first, 0.0);
            span.first = first;
        }
        if (last > span.last) {
            std::fill(row + span.last + 1, row + last + 1, 0.0);
            span.last = last;
        }
    }

  private:
    std::vector<int> base_;
    std::vector<Span> span_;
    std::unique_ptr<double[]> chance_;
};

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

// "Here or higher" as the share of the total from each level up, so that +3 is exactly 1 and no
// level passes the one below it or 1 by rounding. A level with any chance of ending below it
// stays under 1, and no level falls under its own chance of ending there.
void SetEndsHereOrHigher(std::array<LevelOdds, kMaxLevel + 1>& levels) {
    std::array<double, kMaxLevel + 2> fromHereUp{};
    for (int level = kMaxLevel; level >= 3; --level) {
        fromHereUp[level] = fromHereUp[level + 1] + levels[level].endsHere;
    }
    const double total = fromHereUp[3];
    levels[3].endsHereOrHigher = 1;
    bool endsBelow = levels[3].endsHere > 0;
    for (int level = 4; level <= kMaxLevel; ++level) {
        double share = total > 0 ? fromHereUp[level] / total : 0.0;
        if (endsBelow && share >= 1) {
            share = std::nextafter(1.0, 0.0);
        }
        levels[level].endsHereOrHigher = share;
        endsBelow = endsBelow || levels[level].endsHere > 0;
    }
    double above = 0;
    for (int level = kMaxLevel; level >= 4; --level) {
        LevelOdds& odds = levels[level];
        odds.endsHereOrHigher = std::max({odds.endsHereOrHigher, odds.endsHere, above});
        above = odds.endsHereOrHigher;
    }
}

}  // namespace

ExactOdds ComputeExactOdds(const ExactOddsSettings& settings) {
    if (settings.itemCount < 0 || settings.itemCount > kMaxExactItemCount) {
        throw std::invalid_argument("the item count must be 0 to " +
                                    std::to_string(kMaxExactItemCount));
    }
    RequireMoneySettings(settings.money);

    const int itemCount = settings.itemCount;
    const int keepCount = std::max(settings.keepCount, 1);
    const AttemptOdds odds = OddsOfChance(settings.chancePercent);
    const int maxScrolls = MaxScrollsAfterPlus3(itemCount, keepCount, odds);
    const RoundSteps steps(itemCount, odds);

    ExactOdds result;
    result.settings = settings;
    result.itemsLeft.assign(itemCount + 1, 0.0);
    result.scrollsAfterPlus3.assign(maxScrolls + 1, 0.0);
    std::vector<double> endsWithScrolls(itemCount * kRounds + 1, 0.0);

    BatchStates states(itemCount);
    states.Widen(itemCount, 0, 0);
    states.Row(itemCount)[0] = 1;
    std::vector<double> taken(itemCount * kRounds + 1);

    for (int level = 3; level <= kMaxLevel; ++level) {
        const int roundsBefore = level - 3;
        double endsHere = 0;
        // In rising item counts: a round never adds items, so the rows below the one taken
        // already hold the next level and the rows above it still hold this one.
        for (int items = 0; items <= itemCount; ++items) {
            const BatchStates::Span span = states.RowSpan(items);
            if (span.Empty()) {
                continue;
            }
            const double* row = states.Row(items);
            std::copy(row + span.first, row + span.last + 1, taken.begin() + span.first);
            states.ClearRow(items);
            const int spentBefore = items * roundsBefore;  // scrolls at the row's first place

            if (items <= keepCount || level == kMaxLevel) {
                double rowTotal = 0;
                for (int place = span.first; place <= span.last; ++place) {
                    rowTotal += taken[place];
                    endsWithScrolls[place + spentBefore] += taken[place];
                }
                endsHere += rowTotal;
                result.itemsLeft[items] += rowTotal;
                continue;
            }
            if (const double keepsLast = steps.KeepsLast(items); keepsLast > 0) {
                double rowTotal = 0;
                for (int place = span.first; place <= span.last; ++place) {
                    const double chance = taken[place] * keepsLast;
                    rowTotal += chance;
                    endsWithScrolls[place + spentBefore + items - 1] += chance;
                }
                endsHere += rowTotal;
                result.itemsLeft[1] += rowTotal;
            }
            for (int goOn = 1; goOn <= items; ++goOn) {
                const double weight = steps.GoOn(items, goOn);
                if (weight == 0) {
                    continue;
                }
                // Spent items + n(L - 3) scrolls; the next row counts from goOn(L - 2).
                const int shift = (items - goOn) * (roundsBefore + 1);
                states.Widen(goOn, span.first + shift, span.last + shift);
                double* target = states.Row(goOn) + shift;
                for (int place = span.first; place <= span.last; ++place) {
                    target[place] += taken[place] * weight;
                }
            }
        }
        result.levels[level].endsHere = endsHere;
    }

    SetEndsHereOrHigher(result.levels);
    std::copy(endsWithScrolls.begin(), endsWithScrolls.begin() + maxScrolls + 1,
              result.scrollsAfterPlus3.begin());
    for (int items = 0; items <= itemCount; ++items) {
        result.meanItemsLeft += items * result.itemsLeft[items];
    }
    for (int scrolls = 0; scrolls <= maxScrolls; ++scrolls) {
        result.meanScrollsAfterPlus3 += scrolls * result.scrollsAfterPlus3[scrolls];
    }

    result.itemsCost = std::int64_t{settings.money.itemPrice} * itemCount;
    result.scrollsToPlus3Cost = std::int64_t{settings.money.scrollPrice} * itemCount * 3;
    result.scrollPriceAfterPlus3 =
        settings.blessedAfterPlus3 ? settings.money.blessedScrollPrice : settings.money.scrollPrice;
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
            Multiply(static_cast<std::uint64_t>(settings.money.crystalsPerItem),
                     static_cast<std::uint64_t>(settings.money.crystalPrice));
        // Every item that is not left at the end was lost in some round.
        double meanItemsLost = 0;
        for (int items = 0; items <= itemCount; ++items) {
            meanItemsLost += (itemCount - items) * result.itemsLeft[items];
        }
        result.meanCrystalValue = meanItemsLost * ToDouble(result.crystalValuePerLostItem);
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

ExactOddsSettings ReadExactOddsSettings(const SettingsSource& source) {
    ExactOddsSettings settings;
    settings.itemCount = source.CountValue(CountField::ItemCount);
    settings.chancePercent = source.CountValue(CountField::ChancePercent);
    settings.keepCount = source.CountValue(CountField::KeepCount);
    settings.blessedAfterPlus3 = source.BlessedAfterPlus3();
    settings.money.itemPrice = FieldValue(source.MoneyFieldText(MoneyField::ItemPrice));
    settings.money.scrollPrice = FieldValue(source.MoneyFieldText(MoneyField::ScrollPrice));
    // A run reads the round fields only in a round, the blessed price only with blessed scrolls
    // and the crystal fields only without them, so a field it would not read cannot fail here.
    if (settings.itemCount <= std::max(settings.keepCount, 1)) {
        return settings;
    }
    if (settings.blessedAfterPlus3) {
        settings.money.blessedScrollPrice =
            FieldValue(source.MoneyFieldText(MoneyField::BlessedScrollPrice));
    } else {
        settings.money.crystalPrice = FieldValue(source.MoneyFieldText(MoneyField::CrystalPrice));
        settings.money.crystalsPerItem =
            FieldValue(source.MoneyFieldText(MoneyField::CrystalsPerItem));
    }
    return settings;
}

}  // namespace calc
