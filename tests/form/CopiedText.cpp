// Writes what "Копировать" of the exact-odds dialog copies, for the spreadsheet import check
// (spreadsheet-import.sh):
//   copied-text SEPARATOR odds|rare-odds|plan|plan-budget
// odds: the levels beside a run of 1000 experiments and the amounts; rare-odds: 30 items at 1 %,
// whose high levels are far below 0,000001 %; plan: the plan's page at +10, both scroll kinds;
// plan-budget: the same with a budget of 2'000'000, which leaves some batches a few rounds.

#include <cstdio>
#include <string>
#include <string_view>

#include "EnchantRun.h"
#include "ExactOdds.h"
#include "ExactOddsContents.h"
#include "ExactOddsFixtures.h"

namespace {

calc::ExactOddsSettings Settings(bool rare) {
    calc::ExactOddsSettings settings;
    settings.itemCount = rare ? 30 : 15;
    settings.chancePercent = rare ? 1 : 40;
    settings.money.itemPrice = 50000;
    settings.money.scrollPrice = 1500;
    settings.money.blessedScrollPrice = 7000;
    settings.money.crystalsPerItem = 12;
    settings.money.crystalPrice = 300;
    return settings;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view page = argc == 3 ? argv[2] : "";
    if (page != "odds" && page != "rare-odds" && page != "plan" && page != "plan-budget") {
        std::fputs("usage: copied-text SEPARATOR odds|rare-odds|plan|plan-budget\n", stderr);
        return 2;
    }
    const calc::ExactOdds odds = calc::ComputeExactOdds(Settings(page == "rare-odds"));
    const calc::RunTally run = ThousandExperiments();
    const form::ExactOddsContents contents =
        form::MakeExactOddsContents(odds, page == "odds" ? &run : nullptr, argv[1]);
    std::string text;
    if (page == "plan") {
        text = form::PlanTarget(contents.plan, 10)->copiedText;
    } else if (page == "plan-budget") {
        text = form::PlanTargetWithin(contents.plan, 10, 2'000'000).copiedText;
    } else {
        text = form::TabSeparatedText(contents);
    }
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
}
