/*
 * Turns the runner's finished results into ordered JSON documents. ExactOddsJson and PlanJson each
 * build a whole document in one call. SamplingJson is filled one experiment at a time through
 * AddExperiment, and Finish then moves its settings and experiments in beside the tally, so Finish
 * comes after the last experiment. Money fields are written as the integers their digits make,
 * amounts as integers while they fit the signed 64-bit range, and mean amounts as doubles or,
 * beyond a double's range, as text.
 */
#include "RunJson.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "NumberText.h"
#include "TargetPlanText.h"
#include "UInt128.h"

namespace runner {

namespace {

// A money field's text as the command line gave it: at most twelve digits, so it always fits.
std::int64_t MoneyFieldNumber(const std::string& fieldText) {
    const std::string digits = calc::DigitsOnly(fieldText);
    std::int64_t number = 0;
    // A text with no digits makes from_chars fail without writing to number, so the field is
    // written as 0.
    std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return number;
}

Json AmountJson(calc::UInt128 amount) {
    // Up to 9223372036854775807 the amount stays a JSON integer; one more and it becomes the text
    // DecimalText makes of it.
    if (amount <= calc::UInt128(std::numeric_limits<std::int64_t>::max())) {
        return static_cast<std::int64_t>(amount.low);
    }
    return calc::DecimalText(amount);
}

// A mean amount as a JSON number; beyond a double's range (money per item where the chance is
// below about 10^-300), the digits of the text, without grouping marks, as a string.
Json MeanAmountJson(long double amount) {
    const double number = static_cast<double>(amount);
    // A long double beyond the largest double becomes infinity when narrowed, which JSON cannot
    // hold as a number, so the narrowed value is what is tested.
    if (std::isfinite(number)) {
        return number;
    }
    // The "." is passed as separator so the string reads as a decimal number whatever the user's
    // locale.
    std::string digits = calc::SignedMeanAmountText(amount, ".");
    std::erase(digits, '\'');
    return digits;
}

// Everything that shaped the result, money fields as the numbers they hold.
Json SettingsJson(const Settings& settings) {
    Json json;
    json["items"] = settings.items;
    json["chance"] = settings.chance;
    json["keep_count"] = settings.keepCount;
    json["blessed"] = settings.blessed;
    json["item_price"] = MoneyFieldNumber(settings.itemPrice);
    json["scroll_price"] = MoneyFieldNumber(settings.scrollPrice);
    json["blessed_price"] = MoneyFieldNumber(settings.blessedPrice);
    json["crystals"] = MoneyFieldNumber(settings.crystals);
    json["crystal_price"] = MoneyFieldNumber(settings.crystalPrice);
    return json;
}

// Every value with a probability above 0, under the key that names what is counted.
Json DistributionJson(const char* key, const std::vector<double>& probabilities) {
    // Starting from an empty array means a vector with no positive entry is written as [] rather
    // than null.
    Json distribution = Json::array();
    // The index is the value counted: for {0, 0.25, 0.75} under "items" the result is
    // [{"items":1,"probability":0.25},{"items":2,"probability":0.75}], with value 0 left out.
    for (std::size_t value = 0; value < probabilities.size(); ++value) {
        // Only strictly positive entries pass; a NaN fails the comparison as well.
        if (probabilities[value] > 0) {
            distribution.push_back({{key, value}, {"probability", probabilities[value]}});
        }
    }
    return distribution;
}

}  // namespace

Json ExactOddsJson(const Settings& settings, const calc::ExactOdds& odds) {
    Json json;
    json["settings"] = SettingsJson(settings);
    // levels refers into json's storage and is used only before another key is added, since adding
    // a key to an ordered object may move the values it holds.
    Json& levels = json["levels"] = Json::array();
    // Entries run from level 3 to kMaxLevel, each read from odds.levels at the index of its own
    // level.
    for (int level = 3; level <= calc::kMaxLevel; ++level) {
        const calc::LevelOdds& levelOdds = odds.levels[static_cast<std::size_t>(level)];
        levels.push_back({{"level", level},
                          {"probability", levelOdds.endsHere},
                          {"at_least", levelOdds.endsHereOrHigher}});
    }
    json["items_left"] = {{"mean", odds.meanItemsLeft},
                          {"distribution", DistributionJson("items", odds.itemsLeft)}};
    json["scrolls_after_plus3"] = {
        {"mean", odds.meanScrollsAfterPlus3},
        {"distribution", DistributionJson("scrolls", odds.scrollsAfterPlus3)}};
    const calc::MoneyNeededOdds& money = odds.moneyNeeded;
    json["money_needed"] = {{"mean", money.mean},
                            {"median", money.median},
                            {"p90", money.p90},
                            {"p99", money.p99},
                            {"max", money.max}};
    json["crystal_value"] = {{"mean", static_cast<double>(odds.meanCrystalValue)}};
    return json;
}

Json PlanJson(const Settings& settings, const calc::Plan& plan,
              const std::vector<calc::BudgetTarget>* budgets) {
    // Only the settings a plan uses are written; target_level and budget appear only when given,
    // so a missing key means that option was absent.
    Json given;
    given["chance"] = settings.chance;
    given["keep_count"] = settings.keepCount;
    given["item_price"] = MoneyFieldNumber(settings.itemPrice);
    given["scroll_price"] = MoneyFieldNumber(settings.scrollPrice);
    given["blessed_price"] = MoneyFieldNumber(settings.blessedPrice);
    given["crystals"] = MoneyFieldNumber(settings.crystals);
    given["crystal_price"] = MoneyFieldNumber(settings.crystalPrice);
    if (settings.targetLevel) {
        given["target_level"] = *settings.targetLevel;
    }
    if (settings.budget) {
        given["budget"] = *settings.budget;
    }
    // A money figure with no value, as for a choice whose probability is 0, is written as null
    // rather than left out, so every choice has the same keys.
    const auto money = [](const std::optional<long double>& amount) {
        return amount ? MeanAmountJson(*amount) : Json(nullptr);
    };
    Json json;
    json["settings"] = std::move(given);
    Json& targets = json["targets"] = Json::array();
    for (std::size_t index = 0; index < plan.targets.size(); ++index) {
        const calc::TargetPlan& target = plan.targets[index];
        // With budgets given, each target must have its BudgetTarget at the same index; at throws
        // std::out_of_range when the list is shorter.
        const calc::BudgetTarget* budget = budgets != nullptr ? &budgets->at(index) : nullptr;
        Json choices = Json::array();
        for (std::size_t row = 0; row < target.choices.size(); ++row) {
            const calc::PlanChoice& choice = target.choices[row];
            Json written;
            written["items"] = choice.itemCount;
            written["blessed"] = choice.blessed;
            written["probability"] = choice.probability;
            if (budget != nullptr) {
                // probabilities holds one entry per row of the choices, in their order; at throws
                // on a shorter list.
                written["probability_within_budget"] = budget->probabilities.at(row);
            }
            written["mean_money"] = static_cast<double>(choice.meanMoney);
            written["mean_crystal_value"] = static_cast<double>(choice.meanCrystalValue);
            written["mean_items_at_target"] = choice.meanItemsAtTarget;
            written["money_per_success"] = money(choice.moneyPerSuccess);
            written["money_per_item_at_target"] = money(choice.moneyPerItemAtTarget);
            // The name of the money per success before it had one of its own.
            written["money_per_item"] = written["money_per_success"];
            choices.push_back(std::move(written));
        }
        Json best = nullptr;
        if (target.best.index) {
            // best.index counts rows of target.choices, so the best entry repeats that row's
            // numbers.
            const calc::PlanChoice& choice = target.choices[*target.best.index];
            best = {{"items", choice.itemCount},
                    {"blessed", choice.blessed},
                    {"crystals_pay", target.best.kind == calc::BestChoiceKind::CrystalsPay},
                    {"money_per_success", money(choice.moneyPerSuccess)},
                    {"money_per_item_at_target", money(choice.moneyPerItemAtTarget)},
                    {"money_per_item", money(choice.moneyPerSuccess)}};
        }
        Json written{{"target_level", target.targetLevel},
                     {"choices", std::move(choices)},
                     {"best", std::move(best)}};
        // best_within_budget exists only when budgets were given, and is null when the budget
        // names no best row.
        if (budget != nullptr) {
            Json bestWithinBudget = nullptr;
            if (budget->best) {
                const calc::PlanChoice& choice = target.choices[*budget->best];
                bestWithinBudget = {
                    {"items", choice.itemCount},
                    {"blessed", choice.blessed},
                    {"probability_within_budget", budget->probabilities.at(*budget->best)}};
            }
            written["best_within_budget"] = std::move(bestWithinBudget);
        }
        targets.push_back(std::move(written));
    }
    return json;
}

// Starts from the same settings as the other documents, then adds experiments and seed in that
// order.
SamplingJson::SamplingJson(const Settings& settings, std::uint64_t seed)
    : settings_(SettingsJson(settings)) {
    settings_["experiments"] = settings.experiments;
    settings_["seed"] = seed;
}

// Each call appends one object, so experiments appear in the order the run ended them.
void SamplingJson::AddExperiment(const calc::ExperimentRecord& record) {
    const calc::ExperimentResult& result = record.result;
    Json experiment;
    experiment["rounds"] = result.roundSigns;
    experiment["final_level"] = result.level;
    experiment["items_left"] = result.itemCount;
    experiment["items_cost"] = record.itemsCost;
    experiment["scrolls_to_plus3_cost"] = record.scrollsToPlus3Cost;
    experiment["scrolls_after_plus3_cost"] = result.scrollsAfterPlus3Cost;
    experiment["money_needed"] = record.moneyNeeded;
    // The crystal value is the one amount that can pass the signed 64-bit range, so it goes
    // through AmountJson.
    experiment["crystal_value"] = AmountJson(result.crystalValue);
    experiments_.push_back(std::move(experiment));
}

Json SamplingJson::Finish(const calc::RunTally& tally) {
    Json json;
    json["settings"] = std::move(settings_);
    json["experiments"] = std::move(experiments_);
    Json& levels = json["tally"] = Json::array();
    for (int level = 4; level <= calc::kMaxLevel; ++level) {
        const std::int32_t count = tally.experimentsEndedAt[static_cast<std::size_t>(level)];
        // For example, 250 of 1000 experiments ending at level 5 give 0.25; with no experiments
        // the share is 0 instead of a division by zero.
        const double share =
            tally.experiments > 0 ? static_cast<double>(count) / tally.experiments : 0.0;
        levels.push_back({{"level", level}, {"count", count}, {"share", share}});
    }
    return json;
}

std::string DocumentText(const Json& document) {
    // dump throws nlohmann's type_error when a string holds invalid UTF-8, and that exception
    // reaches the caller.
    return document.dump(2) + "\n";
}

}  // namespace runner
