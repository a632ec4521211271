/*
 * Turns a bar chart's texts and values into pixel boxes in two steps. MeasureChart measures every
 * text once through the caller's width function. LayOutChart and the width and height functions
 * then work only from those measures, so a view can lay the chart out again at another width
 * without measuring anything. The legend takes one line per series below the top margin, and the
 * plot starts a margin below it. Each row stacks one bar per series, each a line high, and leaves
 * half a line free after them. Bars are scaled against the largest value of the whole chart, so
 * that value's bar fills the plot.
 */
#include "ChartLayout.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace form {

namespace {

constexpr int kMargin = 6;
constexpr int kLabelGap = 4;   // between a bar's end and its value
constexpr int kSwatchGap = 4;  // between a legend swatch and its name
constexpr int kPreferredPlotWidth = 220;
constexpr int kMinPlotWidth = 60;

// Pixels at 96 dots per inch on the screen of the measures, rounded as Windows' MulDiv rounds.
int Scaled(const ChartMeasures& measures, int pixels) {
    // Adding half of 96 rounds to the nearest pixel: at 120 dpi the 6-pixel margin gives (720 +
    // 48) / 96 = 8, where 7.5 is exact.
    return (pixels * measures.dpi + 48) / 96;
}

int Widest(const std::vector<int>& widths) {
    // A chart without rows or series adds no room for their texts.
    return widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
}

int WidestLabel(const ChartMeasures& measures) {
    int widest = 0;
    for (const std::vector<int>& row : measures.labelWidths) {
        widest = std::max(widest, Widest(row));
    }
    return widest;
}

int SeriesCount(const ChartMeasures& measures) {
    return static_cast<int>(measures.seriesNameWidths.size());
}

int PlotLeft(const ChartMeasures& measures) {
    // A margin, the column of row names as wide as the widest name, and a margin: at 96 dpi with a
    // widest name of 30, the plot starts at 42.
    return 2 * Scaled(measures, kMargin) + Widest(measures.rowNameWidths);
}

int PlotTop(const ChartMeasures& measures) {
    // One margin above the legend and one between it and the first row: two series with lines of
    // 16 at 96 dpi give 12 + 32 = 44.
    return 2 * Scaled(measures, kMargin) + SeriesCount(measures) * measures.lineHeight;
}

int RowHeight(const ChartMeasures& measures) {
    // The max keeps a row one line high even without series; the half line is the gap before the
    // next row. Two series with lines of 16 give 32 + 8 = 40.
    return std::max(1, SeriesCount(measures)) * measures.lineHeight + measures.lineHeight / 2;
}

// Everything of a row's width but the plot: the room kept for the longest value after the
// longest bar, so that no value is ever cut off.
int BesideThePlot(const ChartMeasures& measures) {
    return PlotLeft(measures) + Scaled(measures, kLabelGap) + WidestLabel(measures) +
           Scaled(measures, kMargin);
}

Box SwatchOfLine(const ChartMeasures& measures, int top) {
    const int line = measures.lineHeight;
    // A square two pixels smaller than the line, one pixel down from the line's top, so that
    // swatches of neighbouring lines never touch.
    return {Scaled(measures, kMargin), top + 1, line - 2, line - 2};
}

int LegendWidth(const ChartMeasures& measures) {
    int widest = 0;
    for (const int nameWidth : measures.seriesNameWidths) {
        // Only the swatch's right edge is needed here, and it does not depend on the top.
        const Box swatch = SwatchOfLine(measures, 0);
        widest = std::max(widest, swatch.Right() + Scaled(measures, kSwatchGap) + nameWidth +
                                      Scaled(measures, kMargin));
    }
    return widest;
}

}  // namespace

ChartMeasures MeasureChart(const std::vector<ChartSeries>& series,
                           const std::vector<ChartRow>& rows, int lineHeight, int dpi,
                           const std::function<int(std::string_view text)>& textWidth) {
    ChartMeasures measures;
    measures.lineHeight = lineHeight;
    measures.dpi = dpi;
    for (const ChartSeries& one : series) {
        measures.seriesNameWidths.push_back(textWidth(one.name));
    }
    for (const ChartRow& row : rows) {
        // One bar per series keeps the inner vectors of values and labelWidths as long as
        // seriesNameWidths, which the layout indexes by position.
        if (row.bars.size() != series.size()) {
            throw std::invalid_argument("a chart row needs one bar per series");
        }
        measures.rowNameWidths.push_back(textWidth(row.name));
        // values and labelWidths grow in step, one inner vector per row, in the order of rows.
        std::vector<double>& values = measures.values.emplace_back();
        std::vector<int>& labelWidths = measures.labelWidths.emplace_back();
        for (const ChartBar& bar : row.bars) {
            values.push_back(bar.value);
            labelWidths.push_back(textWidth(bar.label));
        }
    }
    return measures;
}

ChartLayout LayOutChart(const ChartMeasures& measures, int width) {
    ChartLayout layout;
    const int line = measures.lineHeight;
    // One entry a line: side by side, the names would soon ask for a wider chart than the bars.
    int top = Scaled(measures, kMargin);
    for (const int nameWidth : measures.seriesNameWidths) {
        const Box swatch = SwatchOfLine(measures, top);
        layout.legend.push_back(
            {swatch, {swatch.Right() + Scaled(measures, kSwatchGap), top, nameWidth, line}});
        top += line;
    }

    // Starting from 0 keeps negative values out of the scale; with no value above 0 every bar has
    // length 0.
    double largest = 0;
    for (const std::vector<double>& row : measures.values) {
        for (const double value : row) {
            largest = std::max(largest, value);
        }
    }
    const int plotLeft = PlotLeft(measures);
    // Whatever the fixed parts leave, but never less than the minimum plot: with BesideThePlot at
    // 120, a width of 300 gives 180 and a width of 100 gives 60.
    const int plotWidth =
        std::max(Scaled(measures, kMinPlotWidth), width - BesideThePlot(measures));
    const int rowHeight = RowHeight(measures);
    // The row without its trailing half line, so that the name box and the axis cover the bars
    // only.
    const int barsHeight = rowHeight - line / 2;
    const int margin = Scaled(measures, kMargin);
    top = PlotTop(measures);
    for (std::size_t row = 0; row < measures.values.size(); ++row) {
        // Runs from one margin to a margin before the plot, so its width is that of the widest row
        // name.
        layout.rowNames.push_back({margin, top, plotLeft - 2 * margin, barsHeight});
        std::vector<ChartLayout::Entry>& bars = layout.bars.emplace_back();
        int barTop = top;
        for (std::size_t bar = 0; bar < measures.values[row].size(); ++bar) {
            const int length = BarLength(measures.values[row][bar], largest, plotWidth);
            // The value starts a gap after the bar's end, which puts it just past the axis for a
            // bar of length 0.
            bars.push_back({{plotLeft, barTop, length, line},
                            {plotLeft + length + Scaled(measures, kLabelGap), barTop,
                             measures.labelWidths.at(row).at(bar), line}});
            barTop += line;
        }
        top += rowHeight;
    }
    if (!measures.values.empty()) {
        const int axisTop = PlotTop(measures);
        // After the loop top is one row past the last row, so taking off a row and adding the
        // bars' height ends the axis at the last bar: three rows of 40 with bars of 32 give 120 -
        // 40 + 32 = 112.
        layout.axis = {plotLeft - 1, axisTop, 1, top - rowHeight + barsHeight - axisTop};
    }
    return layout;
}

int MinimumChartWidth(const ChartMeasures& measures) {
    return std::max(BesideThePlot(measures) + Scaled(measures, kMinPlotWidth),
                    LegendWidth(measures));
}

int PreferredChartWidth(const ChartMeasures& measures) {
    return std::max(BesideThePlot(measures) + Scaled(measures, kPreferredPlotWidth),
                    LegendWidth(measures));
}

int ChartHeight(const ChartMeasures& measures) {
    // The last row's half-line gap stays in, before the bottom margin.
    return PlotTop(measures) + static_cast<int>(measures.values.size()) * RowHeight(measures) +
           Scaled(measures, kMargin);
}

int BarLength(double value, double largest, int plotWidth) {
    // The negated comparisons also send NaN to 0.
    if (!(value > 0) || !(largest > 0) || plotWidth < 1) {
        return 0;
    }
    const auto length = static_cast<int>(std::lround(value / largest * plotWidth));
    // The lower bound keeps a tiny value visible: 0.001 against 0.5 in a plot of 200 rounds to 0
    // and becomes 1.
    return std::clamp(length, 1, plotWidth);
}

}  // namespace form
