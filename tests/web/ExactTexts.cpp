// The exact odds and the plan of a table of settings, as compiled here, each block headed by
// the runner's options that ask for the same: same-exact-texts.sh sets them against the Linux
// runner, line by line.

#include <cstdio>
#include <string>
#include <vector>

#include "ExactOdds.h"
#include "ExactOddsText.h"
#include "TargetPlan.h"
#include "TargetPlanText.h"

namespace {

// One row of prices. Each value goes into the plan's money and into the odds' header; the odds
// themselves take the blessed price only when blessed, and the crystals only when not.
struct Prices {
    int item;
    int scroll;
    int blessed;
    int crystals;
    int crystal;
};

// From none to the largest, the README's examples among them.
constexpr Prices kPrices[] = {
    {0, 0, 0, 0, 0},
    {1'000'000, 25'000, 0, 10, 300},
    {50'000, 1'500, 7'000, 12, 300},
    {1, 7, 13, 2, 3},
    {123'456'789, 98'765, 4'321'000, 77, 65'432},
    {2'147'483'647, 1, 2'147'483'647, 0, 1},
    {300, 50'000, 0, 0, 300},
    {2'147'483'647, 2'147'483'647, 2'147'483'647, 2'147'483'647, 2'147'483'647},
};
// Chances from the lowest to the highest, both ends included.
constexpr int kChances[] = {1, 13, 40, 70, 98, 100};
// Item counts from one up to thirty.
constexpr int kItemCounts[] = {1, 2, 15, 30};
// Every block is printed once with each separator, so number texts are compared with both a comma
// and a dot.
const char* const kSeparators[] = {",", "."};

void Print(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        std::printf("%s\n", line.c_str());
    }
}

// Each option starts with a space, so the result can follow another option directly. For example
// {1, 7, 13, 2, 3} gives " --item-price 1 --scroll-price 7 --blessed-price 13 --crystals 2
// --crystal-price 3".
std::string MoneyOptions(const Prices& prices) {
    return " --item-price " + std::to_string(prices.item) + " --scroll-price " +
           std::to_string(prices.scroll) + " --blessed-price " + std::to_string(prices.blessed) +
           " --crystals " + std::to_string(prices.crystals) + " --crystal-price " +
           std::to_string(prices.crystal);
}

}  // namespace

// 8 price rows × 6 chances × 2 separators gives 96 plan blocks. Each is followed by 4 item counts
// × 2 scroll kinds = 8 odds blocks, for 864 blocks in all.
int main() {
    for (const Prices& prices : kPrices) {
        for (const int chance : kChances) {
            for (const char* separator : kSeparators) {
                const std::string common = MoneyOptions(prices) + " --chance " +
                                           std::to_string(chance) + " --decimal-separator " +
                                           separator;
                calc::PlanSettings plan;
                plan.chancePercent = chance;
                plan.money.itemPrice = prices.item;
                plan.money.scrollPrice = prices.scroll;
                plan.money.blessedScrollPrice = prices.blessed;
                plan.money.crystalsPerItem = prices.crystals;
                plan.money.crystalPrice = prices.crystal;
                std::printf("# --plan%s\n", common.c_str());
                Print(calc::PlanLines(calc::ComputePlan(plan), separator));
                for (const int items : kItemCounts) {
                    for (const bool blessed : {false, true}) {
                        calc::ExactOddsSettings odds;
                        odds.itemCount = items;
                        odds.chancePercent = chance;
                        odds.blessedAfterPlus3 = blessed;
                        odds.money.itemPrice = prices.item;
                        odds.money.scrollPrice = prices.scroll;
                        // The odds get only the money their mode uses, blessed price or crystals,
                        // while the header still lists all five prices from common.
                        odds.money.blessedScrollPrice = blessed ? prices.blessed : 0;
                        odds.money.crystalsPerItem = blessed ? 0 : prices.crystals;
                        odds.money.crystalPrice = blessed ? 0 : prices.crystal;
                        std::printf("# --exact --items %d%s%s\n", items,
                                    blessed ? " --blessed" : "", common.c_str());
                        Print(calc::ExactOddsLines(calc::ComputeExactOdds(odds), separator));
                    }
                }
            }
        }
    }
    // Gives status 1 when any write to stdout failed, so cut-off output is not taken as a full
    // run.
    return std::ferror(stdout) ? 1 : 0;
}
