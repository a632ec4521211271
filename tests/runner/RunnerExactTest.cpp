// enchant-run --exact: its text and its JSON document hold what the library computes for the
// same settings.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "ExactOdds.h"
#include "ExactOddsText.h"
#include "RunnerProcess.h"

namespace {

using runner_test::Lines;
using runner_test::Outcome;
using runner_test::RunRunner;
using Json = nlohmann::json;

// One command line and the settings the library is to be given for it.
struct Batch {
    // The flags passed to the runner; each one here has its counterpart set in the settings below.
    std::vector<std::string> arguments;
    // Settings fields left unset keep the defaults of ExactOddsSettings, which the runner is
    // expected to match when a flag is omitted.
    calc::ExactOddsSettings settings;
};

// Two batches. The first has thirty items at even odds with crystal prices set; the second has
// nine blessed items with a keep-count of 2 and no crystal flags. Each flag's value is also
// written into the matching settings field, so a change to one must be made to the other.
std::vector<Batch> Batches() {
    Batch large;
    large.arguments = {"--items",        "30",    "--chance",   "50", "--item-price",    "1000000",
                       "--scroll-price", "25000", "--crystals", "10", "--crystal-price", "300"};
    large.settings.itemCount = 30;
    large.settings.chancePercent = 50;
    large.settings.money.itemPrice = 1'000'000;
    large.settings.money.scrollPrice = 25'000;
    large.settings.money.crystalsPerItem = 10;
    large.settings.money.crystalPrice = 300;

    Batch blessedKept;
    blessedKept.arguments = {
        "--items",      "9",    "--chance",       "35", "--keep-count",    "2",     "--blessed",
        "--item-price", "5000", "--scroll-price", "40", "--blessed-price", "100000"};
    blessedKept.settings.itemCount = 9;
    blessedKept.settings.chancePercent = 35;
    blessedKept.settings.keepCount = 2;
    blessedKept.settings.blessedAfterPlus3 = true;
    blessedKept.settings.money.itemPrice = 5'000;
    blessedKept.settings.money.scrollPrice = 40;
    blessedKept.settings.money.blessedScrollPrice = 100'000;
    return {large, blessedKept};
}

// The arguments are taken by copy, so the caller's batch keeps its own flags; --exact goes first
// and the extra flags go last.
std::vector<std::string> Exact(std::vector<std::string> arguments,
                               std::initializer_list<std::string> more) {
    arguments.insert(arguments.begin(), "--exact");
    arguments.insert(arguments.end(), more);
    return arguments;
}

// A bad status or a non-empty standard error is reported without stopping, so the parse still
// runs, and output that is not JSON fails the test there.
Json ExactJson(const std::vector<std::string>& arguments) {
    const Outcome outcome = RunRunner(Exact(arguments, {"--format", "json"}));
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    return Json::parse(outcome.out);
}

// Every value with a probability above 0, in order, as the library has it; they sum to 1.
void ExpectDistribution(const Json& distribution, const char* key,
                        const std::vector<double>& probabilities) {
    // The JSON lists only the nonzero values, so listed walks the JSON entries while value walks
    // the library's vector. For {0, 0.25, 0.75} the JSON must be [{key: 1, probability: 0.25},
    // {key: 2, probability: 0.75}], and each entry has exactly these two keys.
    std::size_t listed = 0;
    double sum = 0;
    for (std::size_t value = 0; value < probabilities.size(); ++value) {
        if (probabilities[value] == 0) {
            continue;
        }
        ASSERT_LT(listed, distribution.size()) << key << " " << value;
        const Json& entry = distribution[listed++];
        EXPECT_EQ(entry.size(), 2u);
        EXPECT_EQ(entry.at(key).get<std::size_t>(), value) << key;
        EXPECT_EQ(entry.at("probability").get<double>(), probabilities[value]) << key << value;
        EXPECT_GT(entry.at("probability").get<double>(), 0) << key << value;
        sum += entry.at("probability").get<double>();
    }
    // No entries may follow the last nonzero value.
    EXPECT_EQ(listed, distribution.size()) << key;
    EXPECT_NEAR(sum, 1, 1e-12) << key;
}

TEST(ExactRun, WritesTheLinesOfTheLibrary) {
    for (const auto& [arguments, settings] : Batches()) {
        // The runner's text is compared with the library's own lines for ',' as the decimal
        // separator, the same separator the runner is given.
        const std::vector<std::string> expected =
            calc::ExactOddsLines(calc::ComputeExactOdds(settings), ",");
        const Outcome outcome = RunRunner(Exact(arguments, {"--decimal-separator", ","}));
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.err, "");
        // arguments[1] is the item count in both batches, so it labels a failure.
        EXPECT_EQ(Lines(outcome.out), expected) << arguments[1];
        // The runner's output must end in a newline.
        EXPECT_EQ(outcome.out.back(), '\n');
    }
}

TEST(ExactRun, WritesTheOddsOfTheLibraryAsJson) {
    for (const auto& [arguments, settings] : Batches()) {
        SCOPED_TRACE(arguments[1] + " items");
        const calc::ExactOdds odds = calc::ComputeExactOdds(settings);
        const Json json = ExactJson(arguments);

        const Json& given = json.at("settings");
        EXPECT_EQ(given.at("items"), settings.itemCount);
        EXPECT_EQ(given.at("chance"), settings.chancePercent);
        EXPECT_EQ(given.at("keep_count"), settings.keepCount);
        EXPECT_EQ(given.at("blessed"), settings.blessedAfterPlus3);
        EXPECT_EQ(given.at("item_price"), settings.money.itemPrice);
        EXPECT_EQ(given.at("scroll_price"), settings.money.scrollPrice);
        EXPECT_EQ(given.at("blessed_price"), settings.money.blessedScrollPrice);
        EXPECT_EQ(given.at("crystals"), settings.money.crystalsPerItem);
        EXPECT_EQ(given.at("crystal_price"), settings.money.crystalPrice);
        // An exact run samples nothing, so its settings carry neither an experiment count nor a
        // seed.
        EXPECT_FALSE(given.contains("experiments"));
        EXPECT_FALSE(given.contains("seed"));

        const Json& levels = json.at("levels");
        // Levels run from +3 to kMaxLevel in twelve entries, so +3 sits at index 0 and entry level
        // - 3 holds each level.
        ASSERT_EQ(levels.size(), 12u);
        double sum = 0;
        for (int level = 3; level <= calc::kMaxLevel; ++level) {
            const Json& entry = levels[static_cast<std::size_t>(level - 3)];
            // The library's levels vector is indexed by the level itself, not from +3.
            const calc::LevelOdds& expected = odds.levels[static_cast<std::size_t>(level)];
            EXPECT_EQ(entry.at("level"), level);
            EXPECT_EQ(entry.at("probability").get<double>(), expected.endsHere) << level;
            EXPECT_EQ(entry.at("at_least").get<double>(), expected.endsHereOrHigher) << level;
            sum += entry.at("probability").get<double>();
        }
        EXPECT_NEAR(sum, 1, 1e-12);

        EXPECT_EQ(json.at("items_left").at("mean").get<double>(), odds.meanItemsLeft);
        ExpectDistribution(json.at("items_left").at("distribution"), "items", odds.itemsLeft);
        EXPECT_EQ(json.at("scrolls_after_plus3").at("mean").get<double>(),
                  odds.meanScrollsAfterPlus3);
        ExpectDistribution(json.at("scrolls_after_plus3").at("distribution"), "scrolls",
                           odds.scrollsAfterPlus3);

        const Json& money = json.at("money_needed");
        EXPECT_EQ(money.at("mean").get<double>(), odds.moneyNeeded.mean);
        // Each quantile of money needed must be written as a JSON integer and equal the library's
        // value exactly.
        for (const auto& [key, amount] :
             {std::pair{"median", odds.moneyNeeded.median}, std::pair{"p90", odds.moneyNeeded.p90},
              std::pair{"p99", odds.moneyNeeded.p99}, std::pair{"max", odds.moneyNeeded.max}}) {
            EXPECT_TRUE(money.at(key).is_number_integer()) << key;
            EXPECT_EQ(money.at(key).get<std::int64_t>(), amount) << key;
        }
        // The library's mean crystal value is converted to double for the comparison with the JSON
        // number.
        EXPECT_EQ(json.at("crystal_value").at("mean").get<double>(),
                  static_cast<double>(odds.meanCrystalValue));
    }
}

TEST(ExactRun, EndsABatchNoLargerThanTheKeepCountAtPlus3) {
    // Whether the keep-count equals the item count or passes it, no round runs.
    for (const std::string keepCount : {"10", "99"}) {
        // Ten items with a keep-count of 10 or 99 end at +3, with all ten kept.
        const Json json = ExactJson({"--items", "10", "--keep-count", keepCount, "--item-price",
                                     "7", "--scroll-price", "2", "--crystals", "1"});
        EXPECT_EQ(json.at("levels")[0].at("probability"), 1.0) << keepCount;
        EXPECT_EQ(json.at("levels")[1].at("at_least"), 0.0) << keepCount;
        EXPECT_EQ(json.at("items_left").at("distribution"),
                  Json::parse(R"([{"items": 10, "probability": 1.0}])"));
        EXPECT_EQ(json.at("scrolls_after_plus3").at("distribution"),
                  Json::parse(R"([{"scrolls": 0, "probability": 1.0}])"));
        // The most money needed is ten items at 7 each plus 10 × 3 scrolls at 2 each: 70 + 60 =
        // 130.
        EXPECT_EQ(json.at("money_needed").at("max"), 10 * 7 + 10 * 3 * 2);
        // Nothing is broken, so no crystals come back.
        EXPECT_EQ(json.at("crystal_value").at("mean"), 0.0);
    }
}

TEST(ExactRun, KeepsMoreItemsThanTheKeepCountOnlyAtPlus14) {
    // Items left above the keep-count can only come from batches that reached +14, so their total
    // probability may not pass that of +14, allowing 1e-15 for rounding.
    const Json json = ExactJson({"--items", "10", "--chance", "70", "--keep-count", "5"});
    double moreThanKept = 0;
    for (const Json& entry : json.at("items_left").at("distribution")) {
        if (entry.at("items").get<int>() > 5) {
            moreThanKept += entry.at("probability").get<double>();
        }
    }
    EXPECT_GT(moreThanKept, 0);
    EXPECT_LE(moreThanKept, json.at("levels")[11].at("probability").get<double>() + 1e-15);
    // levels[11] is +14, the twelfth entry counted from +3.
    EXPECT_EQ(json.at("levels")[11].at("level"), 14);
}

// Summed from +14 down, "at_least" passed 1 at +4 here (1.000000000000004 while +3 was 1).
TEST(ExactRun, AtLeastNeverRisesNorPassesOne) {
    // At these high chances at_least runs close to 1. Each level's value must be no higher than
    // the one before it, starting from 1, and none may exceed 1.
    for (const std::string chance : {"92", "95", "99"}) {
        const Json json = ExactJson({"--items", "15", "--chance", chance});
        double below = 1;
        for (const Json& level : json.at("levels")) {
            const double atLeast = level.at("at_least").get<double>();
            EXPECT_LE(atLeast, below) << chance << ", +" << level.at("level");
            EXPECT_LE(atLeast, 1) << chance << ", +" << level.at("level");
            below = atLeast;
        }
    }
}

// The mean crystal value is good to about 16 digits; of its 21 the text shows the first 15.
TEST(ExactRun, WritesTheMeanCrystalValueWithOnlyTheDigitsItCarries) {
    // Thirty items at 1 percent, with crystals and their price both at 2147483647, push the mean
    // crystal value to 21 digits.
    const Outcome outcome = RunRunner({"--exact", "--items", "30", "--chance", "1", "--crystals",
                                       "2147483647", "--crystal-price", "2147483647"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::string prefix = "От сломанных предметов останеться кристаллов в среднем на сумму ";
    std::string crystalLine;
    // The last line with the prefix is kept; if none matches, crystalLine stays empty and the
    // comparison fails.
    for (const std::string& line : Lines(outcome.out)) {
        if (line.starts_with(prefix)) {
            crystalLine = line;
        }
    }
    // Of the 21 digits, the first 15 are written as they are and the last six as zeros.
    EXPECT_EQ(crystalLine, prefix + "133'738'894'409'840'000'000 аденн");
}

}  // namespace
