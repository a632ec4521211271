// enchant-run --plan: its text and its JSON document hold what the library computes for the
// same settings.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "BudgetPlan.h"
#include "ExactOddsText.h"
#include "NumberText.h"
#include "RunnerProcess.h"
#include "TargetPlan.h"
#include "TargetPlanText.h"

namespace {

using runner_test::Lines;
using runner_test::Outcome;
using runner_test::RunRunner;
using Json = nlohmann::json;

// The command-line form of the settings LibraryPrices builds. The two must name the same values,
// or every comparison with the library in this file compares two different plans.
const std::vector<std::string> kPrices{"--chance",       "70",    "--item-price",    "1000000",
                                       "--scroll-price", "25000", "--blessed-price", "130000",
                                       "--crystals",     "10",    "--crystal-price", "300"};

// Only the chance and the money fields are set, and the rest keep PlanSettings' defaults. The JSON
// test shows what the runner writes for them: a keep_count of 1 in its settings.
calc::PlanSettings LibraryPrices() {
    calc::PlanSettings settings;
    settings.chancePercent = 70;
    settings.money.itemPrice = 1'000'000;
    settings.money.scrollPrice = 25'000;
    settings.money.blessedScrollPrice = 130'000;
    settings.money.crystalsPerItem = 10;
    settings.money.crystalPrice = 300;
    return settings;
}

// A money amount of the document, none for null.
std::optional<double> MoneyOf(const Json& amount) {
    // A null amount in the document stands for an empty optional in the library, so the two
    // compare as optionals with one EXPECT_EQ.
    if (amount.is_null()) {
        return std::nullopt;
    }
    // nlohmann's get<double> throws on a string, so this suits only plans whose amounts all fit a
    // double.
    return amount.get<double>();
}

// The library's amount as the document writes it, a double.
std::optional<double> AsWritten(const std::optional<long double>& amount) {
    if (!amount) {
        return std::nullopt;
    }
    // Narrowing long double to double, the same conversion the document is expected to have made,
    // so the comparison can be exact rather than approximate.
    return static_cast<double>(*amount);
}

// Builds the arguments in order: --plan, then every price of kPrices, then the case's own options.
std::vector<std::string> Plan(std::vector<std::string> more) {
    std::vector<std::string> arguments{"--plan"};
    arguments.insert(arguments.end(), kPrices.begin(), kPrices.end());
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

TEST(PlanRun, WritesTheLinesOfTheLibraryForOneTargetOrAll) {
    const calc::PlanSettings settings = LibraryPrices();
    // With --target-level 10 the library's side is a Plan holding the one TargetPlan for +10,
    // written with ',' as the decimal separator.
    const Outcome one = RunRunner(Plan({"--target-level", "10", "--decimal-separator", ","}));
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.err, "");
    EXPECT_EQ(Lines(one.out),
              calc::PlanLines(calc::Plan{settings, {calc::ComputeTargetPlan(settings, 10)}}, ","));

    // Without --target-level the runner writes every target, as ComputePlan computes them.
    const Outcome all = RunRunner(Plan({"--decimal-separator", "."}));
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(Lines(all.out), calc::PlanLines(calc::ComputePlan(settings), "."));
    // Lines drops the final line break, so the trailing newline is checked on the raw output.
    EXPECT_EQ(all.out.back(), '\n');
}

TEST(PlanRun, WritesThePlanOfTheLibraryAsJson) {
    const calc::Plan plan = calc::ComputePlan(LibraryPrices());
    const Outcome outcome = RunRunner(Plan({"--format", "json"}));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const Json json = Json::parse(outcome.out);
    // The settings object must match exactly, so it carries keep_count 1 although the command line
    // never gives it, and no target_level key when no target is given.
    EXPECT_EQ(json.at("settings"), Json::parse(R"({"chance": 70, "keep_count": 1,
        "item_price": 1000000, "scroll_price": 25000, "blessed_price": 130000, "crystals": 10,
        "crystal_price": 300})"));
    const Json& targets = json.at("targets");
    // These counts come from the library's defaults: 11 targets, each with 60 choices.
    ASSERT_EQ(targets.size(), 11u);
    for (std::size_t index = 0; index < targets.size(); ++index) {
        const Json& target = targets[index];
        const calc::TargetPlan& expected = plan.targets[index];
        EXPECT_EQ(target.at("target_level"), expected.targetLevel);
        const Json& choices = target.at("choices");
        ASSERT_EQ(choices.size(), 60u);
        for (std::size_t row = 0; row < choices.size(); ++row) {
            const Json& choice = choices[row];
            const calc::PlanChoice& library = expected.choices[row];
            // Exactly nine keys per choice, so any key added to the document fails here until this
            // count changes.
            EXPECT_EQ(choice.size(), 9u);
            EXPECT_EQ(choice.at("items"), library.itemCount);
            EXPECT_EQ(choice.at("blessed"), library.blessed);
            // Exact equality of doubles: the document has to carry the library's probability
            // without loss in its decimal text.
            EXPECT_EQ(choice.at("probability").get<double>(), library.probability);
            EXPECT_EQ(choice.at("mean_money").get<double>(),
                      static_cast<double>(library.meanMoney));
            EXPECT_EQ(choice.at("mean_crystal_value").get<double>(),
                      static_cast<double>(library.meanCrystalValue));
            EXPECT_EQ(choice.at("mean_items_at_target").get<double>(), library.meanItemsAtTarget);
            // The row index is streamed so that a failing choice can be found among the 660.
            EXPECT_EQ(MoneyOf(choice.at("money_per_success")), AsWritten(library.moneyPerSuccess))
                << row;
            EXPECT_EQ(MoneyOf(choice.at("money_per_item_at_target")),
                      AsWritten(library.moneyPerItemAtTarget))
                << row;
            // Kept for the scripts that read it: the money per success.
            EXPECT_EQ(choice.at("money_per_item"), choice.at("money_per_success")) << row;
        }
        // With these prices the library must name a best choice for every target. The document's
        // best is then that choice reduced to six keys, with money_per_item again equal to
        // money_per_success.
        ASSERT_TRUE(expected.best.index);
        const calc::PlanChoice& best = expected.choices[*expected.best.index];
        EXPECT_EQ(
            target.at("best"),
            (Json{{"items", best.itemCount},
                  {"blessed", best.blessed},
                  {"crystals_pay", false},
                  {"money_per_success", static_cast<double>(*best.moneyPerSuccess)},
                  {"money_per_item_at_target", static_cast<double>(*best.moneyPerItemAtTarget)},
                  {"money_per_item", static_cast<double>(*best.moneyPerSuccess)}}));
        // Without --budget the key is absent, not null.
        EXPECT_FALSE(target.contains("best_within_budget"));
    }
    // The first choice of all, 1 item, never reaches anything.
    EXPECT_TRUE(targets[0].at("choices")[0].at("money_per_item").is_null());
}

TEST(PlanRun, GivesNoBestWhereNoBatchCanReachTheTargetAndNoBlessedWithoutItsPrice) {
    // Keep-count 30 with only a scroll price given: no blessed price, and no batch reaches +14.
    const Outcome outcome = RunRunner({"--plan", "--target-level", "14", "--keep-count", "30",
                                       "--scroll-price", "5", "--format", "json"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const Json json = Json::parse(outcome.out);
    // Given a target level, the settings echo it.
    EXPECT_EQ(json.at("settings").at("target_level"), 14);
    const Json& target = json.at("targets").at(0);
    EXPECT_TRUE(target.at("best").is_null());
    // Here the document holds 30 choices for the one target.
    EXPECT_EQ(target.at("choices").size(), 30u);
    for (const Json& choice : target.at("choices")) {
        EXPECT_FALSE(choice.at("blessed").get<bool>());
        EXPECT_TRUE(choice.at("money_per_item").is_null());
        EXPECT_TRUE(choice.at("money_per_success").is_null());
        EXPECT_TRUE(choice.at("money_per_item_at_target").is_null());
    }
    const Outcome text = RunRunner({"--plan", "--target-level", "14", "--keep-count", "30"});
    // In the text the second-to-last line is the sentence saying that no batch reaches +14. Lines
    // is called twice on the same output.
    EXPECT_EQ(Lines(text.out).at(Lines(text.out).size() - 2), "Ни одна партия не доходит до +14");
}

// The amounts of rare chances run to hundreds of digits; written whole, as the library writes
// them, and in JSON as numbers while a double holds them.
TEST(PlanRun, WritesAmountsOfAnySize) {
    calc::PlanSettings settings;
    // A 1 % chance at +14 with seven items makes the money per success very large, while item
    // price 1 keeps it inside a double.
    settings.chancePercent = 1;
    settings.keepCount = 7;
    settings.money.itemPrice = 1;
    const calc::TargetPlan library = calc::ComputeTargetPlan(settings, 14);
    const std::vector<std::string> arguments{"--plan", "--chance",     "1", "--keep-count",
                                             "7",      "--item-price", "1", "--target-level",
                                             "14"};
    const Outcome text = RunRunner(arguments);
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.err, "");
    // The text must equal the library's lines for a Plan of this single target, with '.' as the
    // default separator.
    EXPECT_EQ(Lines(text.out), calc::PlanLines(calc::Plan{settings, {library}}, "."));

    std::vector<std::string> json = arguments;
    json.insert(json.end(), {"--format", "json"});
    const Outcome document = RunRunner(json);
    ASSERT_EQ(document.status, 0) << document.err;
    const Json parsed = Json::parse(document.out);
    const Json& last = parsed.at("targets").at(0).at("choices").back();
    ASSERT_TRUE(library.choices.back().moneyPerSuccess);
    // The last choice's amount is above 1e155 but still within a double, so the document writes it
    // as a number equal to the library's value narrowed to double.
    EXPECT_GT(*library.choices.back().moneyPerSuccess, 1e155L);
    EXPECT_EQ(last.at("money_per_success").get<double>(),
              static_cast<double>(*library.choices.back().moneyPerSuccess));
    EXPECT_EQ(last.at("money_per_item_at_target").get<double>(),
              static_cast<double>(*library.choices.back().moneyPerItemAtTarget));
}

// Below a chance of about 10^-300 the money per item passes a double's range: not null, which
// means a chance of 0, but the digits of the text as a string.
TEST(PlanRun, WritesMoneyPerItemBeyondADoubleAsItsDigits) {
    calc::PlanSettings settings;
    settings.chancePercent = 1;
    settings.keepCount = 15;
    // With the largest 32-bit item price and keep-count 15 some amounts pass a double's range;
    // beyond counts the rows where that happens.
    settings.money.itemPrice = 2'147'483'647;
    const calc::TargetPlan library = calc::ComputeTargetPlan(settings, 14);
    const Outcome outcome =
        RunRunner({"--plan", "--chance", "1", "--keep-count", "15", "--item-price", "2147483647",
                   "--target-level", "14", "--format", "json"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const Json json = Json::parse(outcome.out);
    const Json& choices = json.at("targets").at(0).at("choices");
    ASSERT_EQ(choices.size(), library.choices.size());
    int beyond = 0;
    for (std::size_t row = 0; row < choices.size(); ++row) {
        const Json& perSuccess = choices[row].at("money_per_success");
        const calc::PlanChoice& choice = library.choices[row];
        // A string is not null, so null still marks exactly the rows where the library has no
        // amount.
        ASSERT_EQ(perSuccess.is_null(), !choice.moneyPerSuccess) << row;
        EXPECT_EQ(choices[row].at("money_per_item"), perSuccess) << row;
        if (perSuccess.is_string()) {
            ++beyond;
            // A row written as digits has a chance above 0, which keeps it apart from the null of
            // a chance of 0.
            EXPECT_GT(choice.probability, 0);
            // The string holds the characters DigitsOnly keeps of the amount as the text writes it
            // with '.'.
            EXPECT_EQ(perSuccess.get<std::string>(),
                      calc::DigitsOnly(calc::MeanAmountText(*choice.moneyPerSuccess, ".")));
        }
        const Json& perItem = choices[row].at("money_per_item_at_target");
        if (perItem.is_string()) {
            EXPECT_EQ(perItem.get<std::string>(),
                      calc::DigitsOnly(calc::MeanAmountText(*choice.moneyPerItemAtTarget, ".")));
        } else if (!perItem.is_null()) {
            EXPECT_EQ(perItem.get<double>(), static_cast<double>(*choice.moneyPerItemAtTarget));
        }
    }
    // At least one row must go beyond, or the case no longer covers the string form.
    EXPECT_GT(beyond, 0);
}

// Every plan of the rarest chances and every keep-count, as text and as JSON, with the largest
// prices (the crystals outweigh the ordinary scrolls' costs: below 0).
class PlanSweep : public ::testing::TestWithParam<std::tuple<int, std::string>> {};

TEST_P(PlanSweep, WritesEveryPlanOfEveryKeepCount) {
    const auto& [chance, format] = GetParam();
    // The largest 32-bit value, given to every price including the crystals' count.
    const std::string most = "2147483647";
    // Each keep-count from 1 to 99 is a separate run of the runner, 99 per parameter pair.
    for (int keepCount = 1; keepCount <= 99; ++keepCount) {
        const Outcome outcome =
            RunRunner({"--plan", "--chance", std::to_string(chance), "--keep-count",
                       std::to_string(keepCount), "--item-price", most, "--scroll-price", most,
                       "--blessed-price", most, "--crystals", most, "--crystal-price", most,
                       "--format", format});
        ASSERT_EQ(outcome.status, 0) << keepCount << " " << outcome.err;
        ASSERT_EQ(outcome.err, "") << keepCount;
        if (format == "text") {
            const std::vector<std::string> lines = Lines(outcome.out);
            ASSERT_FALSE(lines.empty());
            // For text only the last line is checked: the whole plan was written through to its
            // closing line.
            EXPECT_EQ(lines.back(), "-------------Финиш-------------") << keepCount;
            continue;
        }
        const Json json = Json::parse(outcome.out);
        // Every run holds all 11 targets, since no target level is given.
        ASSERT_EQ(json.at("targets").size(), 11u) << keepCount;
        for (const Json& target : json.at("targets")) {
            for (const Json& choice : target.at("choices")) {
                for (const char* key :
                     {"money_per_success", "money_per_item_at_target", "money_per_item"}) {
                    const Json& money = choice.at(key);
                    // The rule for each money key: null exactly where the probability is 0.
                    // Otherwise it is a number, which may be negative here, or a string of digits.
                    EXPECT_EQ(money.is_null(), choice.at("probability").get<double>() == 0)
                        << keepCount << " " << key << " " << choice;
                    EXPECT_TRUE(money.is_null() || money.is_number() || money.is_string())
                        << choice;
                }
            }
        }
    }
}

// Three chances by two formats: six instances.
INSTANTIATE_TEST_SUITE_P(ChanceAndFormat, PlanSweep,
                         ::testing::Combine(::testing::Values(1, 2, 50),
                                            ::testing::Values("text", "json")));

// With a budget: the library's chances within it, its column and sentence in the text, and per
// choice and per target in the document.
TEST(PlanRun, WritesTheChancesWithinABudgetAsTheLibraryComputesThem) {
    // A budget of 0, two in between, and the library's largest.
    for (const std::int64_t budget :
         {std::int64_t{0}, std::int64_t{2'000'000}, std::int64_t{40'000'000}, calc::kMaxBudget}) {
        const calc::Plan plan = calc::ComputePlan(LibraryPrices());
        const std::vector<calc::BudgetTarget> library = calc::ComputeBudgetPlan(plan, budget);
        const std::string given = std::to_string(budget);
        // The text run spells the option as two words and the JSON run as --budget=, so both
        // spellings are exercised.
        const Outcome text = RunRunner(Plan({"--budget", given, "--decimal-separator", ","}));
        ASSERT_EQ(text.status, 0) << text.err;
        // Passing the library's budget targets adds the budget column and sentence to the expected
        // lines.
        EXPECT_EQ(Lines(text.out), calc::PlanLines(plan, ",", &library)) << budget;

        const Outcome outcome = RunRunner(Plan({"--budget=" + given, "--format", "json"}));
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        const Json json = Json::parse(outcome.out);
        EXPECT_EQ(json.at("settings").at("budget").get<std::int64_t>(), budget);
        const Json& targets = json.at("targets");
        ASSERT_EQ(targets.size(), library.size());
        for (std::size_t index = 0; index < targets.size(); ++index) {
            const Json& choices = targets[index].at("choices");
            const calc::BudgetTarget& within = library[index];
            // One probability within the budget per choice, compared exactly with the library's.
            ASSERT_EQ(choices.size(), within.probabilities.size());
            for (std::size_t row = 0; row < choices.size(); ++row) {
                EXPECT_EQ(choices[row].at("probability_within_budget").get<double>(),
                          within.probabilities[row])
                    << budget << ", " << index << ", " << row;
            }
            const Json& best = targets[index].at("best_within_budget");
            // The key is still present as null when the library names no best within the budget;
            // at() would throw if it were missing.
            if (!within.best) {
                EXPECT_TRUE(best.is_null()) << budget << ", " << index;
                continue;
            }
            const calc::PlanChoice& choice = plan.targets[index].choices[*within.best];
            // The best within the budget carries three keys: the items, the scroll kind and its
            // probability within the budget.
            EXPECT_EQ(best,
                      (Json{{"items", choice.itemCount},
                            {"blessed", choice.blessed},
                            {"probability_within_budget", within.probabilities[*within.best]}}))
                << budget << ", " << index;
        }
        // No budget reaches anything, and 40'000'000 is enough for 30 items at +10.
        if (budget == 0) {
            // Only the budget of 0 is checked for a null best at this index.
            EXPECT_TRUE(targets[6].at("best_within_budget").is_null());
        }
    }
    const Outcome one = RunRunner(
        Plan({"--target-level", "10", "--budget", "40000000", "--decimal-separator", ","}));
    // The third-from-last line names the choice with the most chances; the budget is written with
    // ' grouping its digits.
    EXPECT_EQ(Lines(one.out).at(Lines(one.out).size() - 3),
              "С бюджетом 40'000'000 больше всего шансов у 30 предметов, обычные скролы:");
}

// The two plans that read wrong before: a price per successful batch that read as one per item,
// and a best choice that earned money with a chance of 0,0020 %.
TEST(PlanRun, ReadsSensiblyWhereItReadWrongBefore) {
    // A sure chance: the row for two items reads 2'100.00 per batch and 2'100 / 2 = 1'050.00 per
    // item at +5.
    const Outcome sure = RunRunner({"--plan", "--target-level", "5", "--chance", "100",
                                    "--item-price", "1000", "--scroll-price", "10"});
    ASSERT_EQ(sure.status, 0) << sure.err;
    const std::vector<std::string> lines = Lines(sure.out);
    EXPECT_EQ(lines.at(4), "2 предмета   обычные  100%      2'100.00    1'050.00");
    // The closing sentence names the cheapest choice and gives both amounts rounded to whole
    // units.
    EXPECT_EQ(lines.at(lines.size() - 3), "Дешевле всего: 2 предмета, обычные скролы,");
    EXPECT_EQ(lines.at(lines.size() - 2),
              "в среднем 2'100 адден за партию до +5 и 1'050 адден за предмет +5");

    const Outcome gainful =
        RunRunner({"--plan", "--target-level", "10", "--chance", "40", "--item-price", "10000",
                   "--scroll-price", "1000", "--blessed-price", "5000", "--crystals", "100",
                   "--crystal-price", "300", "--format", "json"});
    ASSERT_EQ(gainful.status, 0) << gainful.err;
    const Json best = Json::parse(gainful.out).at("targets").at(0).at("best");
    // The best is 30 items with ordinary scrolls, flagged crystals_pay, with a money per success
    // below 0.
    EXPECT_EQ(best.at("items"), 30);
    EXPECT_EQ(best.at("blessed"), false);
    EXPECT_EQ(best.at("crystals_pay"), true);
    EXPECT_LT(best.at("money_per_success").get<double>(), 0);

    // Every price 0: no batch is named.
    const Outcome free = RunRunner({"--plan", "--target-level", "10", "--format", "json"});
    EXPECT_TRUE(Json::parse(free.out).at("targets").at(0).at("best").is_null());
}

TEST(PlanRun, FailsLikeTheWindowOnAnUnconvertibleFieldAndWritesNothing) {
    // The same failure in both formats: status 1, nothing on standard output and a single line on
    // standard error naming the value.
    for (const std::string format : {"text", "json"}) {
        const Outcome outcome =
            RunRunner({"--plan", "--crystal-price", "2147483648", "--format", format});
        EXPECT_EQ(outcome.status, 1) << format;
        EXPECT_EQ(outcome.out, "") << format;
        EXPECT_EQ(outcome.err, "'002147483648' is not a valid integer value\n") << format;
    }
}

}  // namespace
