#pragma once

// Settings and a finished run shared by the tests of the exact-odds dialog's contents, of the
// Qt dialog and of the copied text.

#include <cstddef>

#include "EnchantRun.h"
#include "ExactOdds.h"

inline calc::ExactOddsSettings SettingsWith(int items, int chance, bool blessed, int itemPrice,
                                            int scrollPrice, int blessedPrice, int crystals,
                                            int crystalPrice) {
    calc::ExactOddsSettings settings;
    settings.itemCount = items;
    settings.chancePercent = chance;
    settings.blessedAfterPlus3 = blessed;
    settings.money.itemPrice = itemPrice;
    settings.money.scrollPrice = scrollPrice;
    settings.money.blessedScrollPrice = blessedPrice;
    settings.money.crystalsPerItem = crystals;
    settings.money.crystalPrice = crystalPrice;
    return settings;
}

// A run of 1000 experiments as a window might have finished it.
inline calc::RunTally ThousandExperiments() {
    calc::RunTally tally;
    tally.experiments = 1000;
    const int endedAt[] = {0, 0, 0, 2, 151, 303, 287, 168, 64, 19, 5, 1, 0, 0, 0};
    for (int level = 0; level <= calc::kMaxLevel; ++level) {
        tally.experimentsEndedAt[static_cast<std::size_t>(level)] = endedAt[level];
    }
    return tally;
}
