#pragma once

// What the "Точный расчет" dialog shows, every text already written: on its first page the table
// of levels, the table of amounts and the chart's series and bars; on its second, "План", the
// plan of every item count and scroll kind for each target level; and for each page the text
// that "Копировать" copies. A view only lays them out.

#include <cstdint>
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
// Before the choice of the target level, "+4" to "+14".
inline constexpr std::string_view kTargetLevelLabel = "Заточить до:";
inline constexpr int kFirstShownTargetLevel = 10;

enum class Alignment { Left, Centre, Right };

struct Table {
    std::vector<std::string> header;   // none when empty
    std::vector<Alignment> alignment;  // one per column
    std::vector<std::vector<std::string>> rows;
};

struct PlanTargetContents {
    int targetLevel = kFirstShownTargetLevel;
    std::string name;  // "+10"
    // One row per item count and scroll kind: the batch ("2 предмета"), the scroll kind, the
    // chance to reach the target, the mean money, the mean crystal value, the mean items at the
    // target and the money per item at the target ("нет" where no batch gets there).
    Table choices;
    std::string bestChoice;  // "Дешевле всего: ..."
    // The choices and the best choice as a spreadsheet reads them; what "Копировать" copies while
    // the plan shows this target.
    std::string copiedText;
};

struct PlanContents {
    std::vector<PlanTargetContents> targets;  // +4 to +14 in turn; none when unavailable
    // Why there is no plan: the message of a money field that does not convert.
    std::string unavailable;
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

// What "Копировать" puts on the clipboard from the first page: lines of tab-separated cells, the
// levels, a blank line, the amounts. Numbers are written without grouping marks and with the
// decimal separator of the contents, percentages with their sign ("12,08%"), levels as a text
// formula (="+3"), so that a spreadsheet's import takes each as what it is.
std::string TabSeparatedText(const ExactOddsContents& contents);

// The chart in words, one line per row, for a screen reader.
std::string ChartDescription(const ExactOddsContents& contents);

}  // namespace form
