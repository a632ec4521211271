#pragma once

// What the "Точный расчет" dialog shows, every text already written: on its first page the table
// of levels, the table of amounts and the chart's series and bars; on its second, "План", the
// plan of every item count and scroll kind for each target level; and for each page the text
// that "Копировать" copies. A view only lays them out.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ChartLayout.h"
#include "EnchantRun.h"
#include "ExactOdds.h"
#include "TargetPlan.h"

namespace form {

inline constexpr std::string_view kExactOddsTitle = "Точный расчет";
inline constexpr std::string_view kCopyButtonText = "Копировать";
inline constexpr std::string_view kCloseButtonText = "Закрыть";  // the default button
inline constexpr std::string_view kOddsPageTitle = "Шансы";
inline constexpr std::string_view kPlanPageTitle = "План";
// Before the choice of the target level, "+4" to "+14"; it names the choice for a screen reader.
inline constexpr std::string_view kTargetLevelLabel = "Заточить до:";
inline constexpr int kFirstShownTargetLevel = 10;
// Before the budget field (BudgetFieldModel); it names the field.
inline constexpr std::string_view kBudgetLabel = "Бюджет:";
// The tables' names for a screen reader; the plan's is PlanTargetContents::tableName.
inline constexpr std::string_view kLevelTableName = "Шансы по уровням";
inline constexpr std::string_view kAmountTableName = "Деньги и предметы";

enum class Alignment { Left, Centre, Right };

struct Table {
    std::vector<std::string> header;   // none when empty
    std::vector<Alignment> alignment;  // one per column
    std::vector<std::vector<std::string>> rows;
};

struct PlanTargetContents {
    int targetLevel = kFirstShownTargetLevel;
    std::string name;       // "+10"
    std::string tableName;  // "План до +10"
    // One row per item count and scroll kind, as calc::PlanTable writes them: the batch ("2
    // предмета"), the scroll kind, the chance to reach the target, the chance within the budget
    // (empty without one), the money per batch that reaches the target and per item at it ("нет"
    // where no batch gets there), the mean money, crystal value and items at the target of one
    // batch.
    Table choices;
    std::string bestChoice;    // "Дешевле всего: ..."
    std::string budgetChoice;  // "С бюджетом ..."; empty without a budget
    // The choices (the budget's column only with a budget) and the sentences as a spreadsheet
    // reads them; what "Копировать" copies while the plan shows this target.
    std::string copiedText;
};

struct PlanContents {
    std::vector<PlanTargetContents> targets;  // +4 to +14 in turn, without a budget; none when
                                              // unavailable
    // Why there is no plan: the message of a money field that does not convert.
    std::string unavailable;
    // What the targets were made from, for a budget (PlanTargetWithin).
    calc::Plan plan;
    std::string decimalSeparator;
};

struct ExactOddsContents {
    Table levels;   // +3 to +14: the level, ending there, ending there or higher
    Table amounts;  // a name, a number and its unit
    std::vector<ChartSeries> series;
    std::vector<ChartRow> chartRows;
    // Both tables as a spreadsheet reads them, with the run's shares beside the exact ones when
    // the chart shows them: what "Копировать" copies from the first page.
    std::string copiedText;
    PlanContents plan;
    std::string decimalSeparator;  // of every number above
};

// sampledRun: the tally of a finished run made with the settings of odds, or null; a run
// without experiments has no shares to show. The plan is that of the settings of odds.
ExactOddsContents MakeExactOddsContents(const calc::ExactOdds& odds,
                                        const calc::RunTally* sampledRun,
                                        std::string_view decimalSeparator);
ExactOddsContents MakeExactOddsContents(const calc::ExactOdds& odds,
                                        const calc::RunTally* sampledRun, PlanContents plan,
                                        std::string_view decimalSeparator);

PlanContents MakePlanContents(const calc::Plan& plan, std::string_view decimalSeparator);
PlanContents UnavailablePlan(std::string reason);
// The target of the plan at that level, or null.
const PlanTargetContents* PlanTarget(const PlanContents& plan, int targetLevel);
// The target of the plan at that level with the chances within the budget, as the plan's page
// shows it while a budget is typed (BudgetFieldModel::Budget); without a budget, PlanTarget's.
// Throws std::out_of_range for a level the plan does not hold.
PlanTargetContents PlanTargetWithin(const PlanContents& plan, int targetLevel,
                                    std::optional<std::int64_t> budget);

// The amounts of the first page with the widest number of the page, the largest crystal value, in
// its rows: a view lays the page out for it once, as for WidestPlanTable.
Table WidestAmountTable(std::string_view decimalSeparator);

// A table of the plan's shape whose rows hold, column by column, the widest texts the column
// takes with amounts of up to 15 significant digits: the chances and counts of every kind, every
// batch, and amounts of 13 whole digits with their sign. A view lays the plan's page out for it
// once, so that the dialog keeps its width whatever the target, the budget and the settings;
// larger amounts scroll.
Table WidestPlanTable(std::string_view decimalSeparator);

// What "Копировать" puts on the clipboard from the first page: lines of tab-separated cells, the
// levels, a blank line, the amounts. Numbers are written without grouping marks and with the
// decimal separator of the contents, percentages with their sign ("12,08%"), levels as a text
// formula (="+3"), so that a spreadsheet's import takes each as what it is.
std::string TabSeparatedText(const ExactOddsContents& contents);

// The chart in words, one line per row, for a screen reader.
std::string ChartDescription(const ExactOddsContents& contents);

}  // namespace form
