#pragma once

// What the "Точный расчет" dialog shows, every text already written: the table of levels, the
// table of amounts, the chart's series and bars, and the text that "Копировать" copies. A view
// only lays them out.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "EnchantRun.h"
#include "ExactOdds.h"

namespace form {

inline constexpr std::string_view kExactOddsTitle = "Точный расчет";
inline constexpr std::string_view kCopyButtonText = "Копировать";
inline constexpr std::string_view kCloseButtonText = "Закрыть";  // the default button

enum class Alignment { Left, Centre, Right };

struct Table {
    std::vector<std::string> header;   // none when empty
    std::vector<Alignment> alignment;  // one per column
    std::vector<std::vector<std::string>> rows;
};

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

struct ChartSeries {
    std::string name;
    Colour colour;
};

struct ChartBar {
    double value = 0;  // a probability, 0 to 1
    std::string label;
};

struct ChartRow {
    std::string name;
    std::vector<ChartBar> bars;  // one per series, in the order of the series
};

struct ExactOddsContents {
    Table levels;   // +3 to +14: the level, ending there, ending there or higher
    Table amounts;  // a name, a number and its unit
    std::vector<ChartSeries> series;
    std::vector<ChartRow> chartRows;
};

// sampledRun: the tally of a finished run made with the settings of odds, or null; a run
// without experiments has no shares to show.
ExactOddsContents MakeExactOddsContents(const calc::ExactOdds& odds,
                                        const calc::RunTally* sampledRun,
                                        std::string_view decimalSeparator);

// Both tables as lines of tab-separated cells, a blank line between them: what "Копировать"
// puts on the clipboard, for a spreadsheet.
std::string TabSeparatedText(const ExactOddsContents& contents);

// The chart in words, one line per row, for a screen reader.
std::string ChartDescription(const ExactOddsContents& contents);

// The length of a bar in a plot of the given width, against the largest value of the chart: a
// value that is not 0 gives a bar of at least one pixel.
int BarLength(double value, double largest, int plotWidth);

}  // namespace form
