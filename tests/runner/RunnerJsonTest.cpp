// enchant-run --format json of a sampling run: the same experiments as the log of the same seed,
// and nothing at all on standard output when the run fails.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "RunnerProcess.h"

namespace {

using runner_test::Lines;
using runner_test::Outcome;
using runner_test::RunRunner;
using Json = nlohmann::json;

// The numbers of a log line in their order, each as its digits without the apostrophes.
std::vector<std::string> Numbers(const std::string& line) {
    // A space is read past the line's end, so a number that ends the line is flushed by the same
    // branch as any other. An apostrophe is skipped only when digits stand on both sides of it, so
    // "a 1'234 b 5'" yields 1234 and 5, with the trailing apostrophe ending the 5.
    std::vector<std::string> numbers;
    std::string digits;
    for (std::size_t at = 0; at <= line.size(); ++at) {
        const char c = at < line.size() ? line[at] : ' ';
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits += c;
        } else if (c == '\'' && !digits.empty() && at + 1 < line.size() &&
                   std::isdigit(static_cast<unsigned char>(line[at + 1]))) {
            continue;
        } else if (!digits.empty()) {
            numbers.push_back(digits);
            digits.clear();
        }
    }
    return numbers;
}

struct LoggedExperiment {
    std::vector<std::string> rounds;   // "+-+" for "точим на +4 :  +  -  + "
    std::vector<std::string> amounts;  // the last number of each of the five amount lines
    // Items left and the final level are kept as digits, to be compared with the dump of the JSON
    // numbers.
    std::string itemsLeft;
    std::string finalLevel;
};

// The experiments in log order, and the tally counts from the totals block.
struct Log {
    std::vector<LoggedExperiment> experiments;
    std::vector<std::string> tallyCounts;  // +4 to +14
};

// Reads the text log as a start line followed, for each experiment, by its "точим на +" round
// lines, five amount lines, one line giving items left and final level, and a blank line. This
// repeats until the "-------------Итого" line, after which the tally lines run up to
// "-------------Финиш".
Log ReadLog(const std::string& text) {
    const std::vector<std::string> lines = Lines(text);
    Log log;
    std::size_t at = 1;  // past the start line
    while (at < lines.size() && !lines[at].starts_with("-------------Итого")) {
        LoggedExperiment& experiment = log.experiments.emplace_back();
        // at() makes a log that is cut short throw out of the test instead of reading past the
        // end.
        for (; lines.at(at).starts_with("точим на +"); ++at) {
            std::string signs;
            // Only the + and - marks after the " : " are kept.
            for (const char c : lines[at].substr(lines[at].find(" : ") + 3)) {
                if (c == '+' || c == '-') {
                    signs += c;
                }
            }
            experiment.rounds.push_back(signs);
        }
        for (int amountLine = 0; amountLine < 5; ++amountLine) {
            // The last number on each amount line is the amount itself, with its apostrophes
            // removed.
            experiment.amounts.push_back(Numbers(lines.at(at++)).back());
        }
        const std::vector<std::string> itemsAndLevel = Numbers(lines.at(at++));
        experiment.itemsLeft = itemsAndLevel.at(0);
        experiment.finalLevel = itemsAndLevel.at(1);
        EXPECT_EQ(lines.at(at++), "");
    }
    // The ++at steps over the Итого line itself; each line after it up to Финиш gives its second
    // number as a count.
    for (++at; at < lines.size() && !lines[at].starts_with("-------------Финиш"); ++at) {
        log.tallyCounts.push_back(Numbers(lines[at]).at(1));
    }
    return log;
}

// An amount as the log writes it, without the apostrophes.
std::string AmountDigits(const Json& amount) {
    return amount.is_string() ? amount.get<std::string>() : amount.dump();
}

// A bad status or a non-empty standard error is reported without stopping, and the output is
// parsed whatever they are.
Json JsonOf(std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), {"--format", "json"});
    const Outcome outcome = RunRunner(arguments);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    return Json::parse(outcome.out);
}

// Thirty items at 1 percent over three experiments, with crystals and their price at 2147483647,
// so the crystal values pass the signed 64-bit range.
const std::vector<std::string> kHugeCrystals{
    "--crystals", "2147483647", "--crystal-price", "2147483647", "--items", "30",
    "--chance",   "1",          "--experiments",   "3",          "--seed",  "1"};

TEST(SamplingJson, AgreesLineForLineWithTheLogOfTheSameSeed) {
    const std::vector<std::vector<std::string>> runs{
        {"--items", "12", "--chance", "45", "--experiments", "25", "--seed", "5", "--item-price",
         "1000", "--scroll-price", "25", "--crystals", "4", "--crystal-price", "300"},
        {"--items", "10", "--chance", "60", "--keep-count", "3", "--blessed", "--blessed-price",
         "700", "--scroll-price", "30", "--item-price", "2147483647", "--crystals", "999999999999",
         "--experiments", "15", "--seed", "77"},
        kHugeCrystals,
    };
    for (const auto& arguments : runs) {
        SCOPED_TRACE(arguments[1] + " items");
        // Without --format the runner writes its text log, which is read here and compared with
        // the JSON for the same arguments.
        const Log log = ReadLog(RunRunner(arguments).out);
        const Json json = JsonOf(arguments);
        const Json& experiments = json.at("experiments");
        ASSERT_EQ(experiments.size(), log.experiments.size());
        // Counts experiments by final level, indexed 0 to 14, so the tally can be checked against
        // the experiments themselves.
        std::vector<int> endedAt(15, 0);
        for (std::size_t index = 0; index < experiments.size(); ++index) {
            const Json& experiment = experiments[index];
            const LoggedExperiment& logged = log.experiments[index];
            EXPECT_EQ(experiment.at("rounds").get<std::vector<std::string>>(), logged.rounds);
            EXPECT_EQ(experiment.at("final_level").dump(), logged.finalLevel);
            EXPECT_EQ(experiment.at("items_left").dump(), logged.itemsLeft);
            // The keys follow the order of the five amount lines in the log.
            const char* keys[] = {"items_cost", "scrolls_to_plus3_cost", "scrolls_after_plus3_cost",
                                  "money_needed", "crystal_value"};
            for (int key = 0; key < 5; ++key) {
                EXPECT_EQ(AmountDigits(experiment.at(keys[key])), logged.amounts[key])
                    << keys[key] << " of experiment " << index + 1;
            }
            ++endedAt.at(experiment.at("final_level").get<std::size_t>());
        }

        const Json& tally = json.at("tally");
        // The tally covers +4 to +14, eleven levels, in both the JSON and the log.
        ASSERT_EQ(tally.size(), 11u);
        ASSERT_EQ(log.tallyCounts.size(), 11u);
        const int experimentCount = json.at("settings").at("experiments").get<int>();
        EXPECT_EQ(static_cast<std::size_t>(experimentCount), experiments.size());
        for (int level = 4; level <= 14; ++level) {
            const Json& entry = tally[static_cast<std::size_t>(level - 4)];
            EXPECT_EQ(entry.at("level"), level);
            EXPECT_EQ(entry.at("count").dump(), log.tallyCounts[level - 4]) << level;
            EXPECT_EQ(entry.at("count"), endedAt[level]) << level;
            // The share is the count divided by the experiment count in double precision, for
            // example 5 of 25 gives 0.2, and it must match exactly.
            EXPECT_EQ(entry.at("share").get<double>(),
                      static_cast<double>(endedAt[level]) / experimentCount)
                << level;
        }
    }
}

TEST(SamplingJson, HoldsEverySettingThatShapedTheRun) {
    // The crystal fields are not read with blessed scrolls, so any twelve digits go.
    std::vector<std::string> arguments;
    // The words are split on whitespace into separate arguments; the seed given is the largest
    // 64-bit value.
    std::istringstream words(
        "--items 4 --chance 55 --keep-count 2 --blessed --item-price 2147483647 --scroll-price 1 "
        "--blessed-price 22 --crystals 999999999999 --crystal-price 4444 --experiments 6 "
        "--seed 18446744073709551615");
    for (std::string word; words >> word;) {
        arguments.push_back(word);
    }
    const Json json = JsonOf(arguments);
    // Every flag shows in the settings with the value given, including the twelve-digit crystal
    // count and the largest 64-bit seed.
    EXPECT_EQ(json.at("settings"), Json::parse(R"({
        "items": 4, "chance": 55, "keep_count": 2, "blessed": true,
        "item_price": 2147483647, "scroll_price": 1, "blessed_price": 22,
        "crystals": 999999999999, "crystal_price": 4444,
        "experiments": 6, "seed": 18446744073709551615})"));
    EXPECT_EQ(json.at("settings").at("seed").get<std::uint64_t>(),
              std::numeric_limits<std::uint64_t>::max());
}

// With no --seed the seed is read from the clock and written out; passing it back must reproduce
// the whole JSON document.
TEST(SamplingJson, RecordsTheSeedReadFromTheClock) {
    const std::vector<std::string> arguments{"--items", "8", "--experiments", "5"};
    const Json first = JsonOf(arguments);
    const Json& seed = first.at("settings").at("seed");
    ASSERT_TRUE(seed.is_number_unsigned());
    std::vector<std::string> again = arguments;
    again.insert(again.end(), {"--seed", seed.dump()});
    EXPECT_EQ(JsonOf(again), first);
    // Below 2^53, so that a reader of JSON numbers as doubles (JavaScript, jq 1.6) reads the
    // very seed, and makes the same run with it.
    const std::uint64_t value = seed.get<std::uint64_t>();
    EXPECT_LT(value, std::uint64_t{1} << 53);
    EXPECT_EQ(static_cast<std::uint64_t>(
                  Json::parse(first.dump()).at("settings").at("seed").get<double>()),
              value);
}

TEST(SamplingJson, WritesACrystalValueBeyondTheSignedRangeAsItsDigits) {
    // Three or more lost items of 2147483647 crystals at 2147483647 each pass 2^63 - 1; two stay
    // under it. An experiment ending below +14 with one item has lost all the others.
    const Json huge = JsonOf(kHugeCrystals);
    for (const Json& experiment : huge.at("experiments")) {
        const Json& value = experiment.at("crystal_value");
        ASSERT_TRUE(value.is_string());
        // More than 19 digits puts the value past 2^63 - 1, so it is written as a string, while
        // money_needed stays an integer.
        EXPECT_GT(value.get<std::string>().size(), 19u);
        EXPECT_TRUE(experiment.at("money_needed").is_number_integer());
    }
    // Of 3 items at most 2 are lost, the third being kept untried when both fail.
    // Of 3 items at most 2 are lost, the third being kept untried when both others fail.
    const Json twoLost = JsonOf({"--items", "3", "--experiments", "5", "--seed", "4", "--crystals",
                                 "2147483647", "--crystal-price", "2147483647"});
    for (const Json& experiment : twoLost.at("experiments")) {
        const Json& value = experiment.at("crystal_value");
        ASSERT_TRUE(value.is_number_integer()) << value;
        // Two lost items give 2 × 2147483647² = 2^63 - 2^33 + 2, just under 2^63 - 1, so this
        // value stays a JSON integer.
        EXPECT_EQ(value.get<std::uint64_t>(), 2 * 2147483647ull * 2147483647ull);
    }
}

TEST(SamplingJson, EndsEveryExperimentAtTheKeepCountOrAtPlus14) {
    struct Case {
        std::vector<std::string> arguments;
        int keepCount;
    };
    const Case cases[] = {
        {{"--items", "10", "--chance", "50", "--keep-count", "5", "--experiments", "200", "--seed",
          "3"},
         5},
        {{"--items", "30", "--chance", "70", "--keep-count", "12", "--experiments", "50", "--seed",
          "8"},
         12},
    };
    // Every experiment must end with items left at or below the keep-count, or at +14.
    for (const auto& [arguments, keepCount] : cases) {
        const Json json = JsonOf(arguments);
        int endedAboveOne = 0;
        for (const Json& experiment : json.at("experiments")) {
            const int itemsLeft = experiment.at("items_left").get<int>();
            const int finalLevel = experiment.at("final_level").get<int>();
            EXPECT_TRUE(itemsLeft <= keepCount || finalLevel == 14) << experiment.dump();
            // Counts experiments that stopped on the keep-count with more than one item left, so
            // the stopping rule is seen to act and not only single survivors.
            endedAboveOne += itemsLeft > 1 && itemsLeft <= keepCount;
        }
        // arguments[5] is the keep-count, so it labels a failure.
        EXPECT_GT(endedAboveOne, 0) << arguments[5];
    }
    // With every attempt a success the batch is never small enough to stop before +14.
    const Json allSucceed =
        JsonOf({"--items", "10", "--chance", "100", "--keep-count", "5", "--experiments", "2"});
    for (const Json& experiment : allSucceed.at("experiments")) {
        EXPECT_EQ(experiment.at("final_level"), 14);
        EXPECT_EQ(experiment.at("items_left"), 10);
    }
    // A batch no larger than the keep-count is never enchanted.
    const Json kept =
        JsonOf({"--items", "10", "--keep-count", "10", "--experiments", "4", "--seed", "1"});
    // No rounds run: every experiment stays at +3 with all ten items, and every tally count below
    // is 0.
    for (const Json& experiment : kept.at("experiments")) {
        EXPECT_EQ(experiment.at("rounds"), Json::array());
        EXPECT_EQ(experiment.at("final_level"), 3);
        EXPECT_EQ(experiment.at("items_left"), 10);
    }
    for (const Json& entry : kept.at("tally")) {
        EXPECT_EQ(entry.at("count"), 0);
    }
}

// A field that does not convert makes the runner exit with 1, write the message to standard error
// and write nothing to standard output, in sampling and exact runs alike.
TEST(SamplingJson, LeavesStandardOutputEmptyWhenAFieldDoesNotConvert) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // The messages show a value given for a price padded to twelve digits, so 2147483648 reads as
    // 002147483648.
    const Case cases[] = {
        // After one round has run: the log would hold two lines by then.
        {{"--format", "json", "--crystal-price", "999999999999", "--items", "2", "--seed", "1"},
         "'999999999999' is not a valid integer value\n"},
        {{"--format", "json", "--item-price", "2147483648", "--seed", "1"},
         "'002147483648' is not a valid integer value\n"},
        {{"--exact", "--format", "json", "--item-price", "2147483648"},
         "'002147483648' is not a valid integer value\n"},
        {{"--exact", "--format", "json", "--blessed", "--blessed-price", "2147483648"},
         "'002147483648' is not a valid integer value\n"},
        {{"--exact", "--crystals", "999999999999"},
         "'999999999999' is not a valid integer value\n"},
    };
    for (const auto& [arguments, message] : cases) {
        const Outcome outcome = RunRunner(arguments);
        EXPECT_EQ(outcome.status, 1) << message;
        EXPECT_EQ(outcome.out, "") << message;
        EXPECT_EQ(outcome.err, message);
    }
}

}  // namespace
