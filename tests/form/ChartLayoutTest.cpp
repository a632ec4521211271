// The chart's layout: each value after its own bar and clear of every other bar and value, every
// text inside a chart at least as wide as its narrowest, rows one under the other, the legend above
// them, all of it scaled with the screen's dots per inch.

#include "ChartLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using form::Box;
using form::ChartLayout;
using form::ChartMeasures;

// Zero-width boxes never overlap anything, and strict comparisons let boxes that only share an
// edge pass.
bool Overlap(const Box& a, const Box& b) {
    return a.width > 0 && b.width > 0 && a.left < b.Right() && b.left < a.Right() &&
           a.top < b.Bottom() && b.top < a.Bottom();
}

bool Inside(const Box& inner, int width, int height) {
    return inner.left >= 0 && inner.top >= 0 && inner.Right() <= width && inner.Bottom() <= height;
}

struct LayoutCase {
    const char* name;
    int dpi;
    int lineHeight;
    std::vector<int> seriesNameWidths;
    std::vector<std::vector<double>> values;
    int labelWidth;
    int extraWidth;  // beyond the narrowest chart
};

// Every value in a row gets the same label width, and row names are 14 wide for the first 7 rows
// and 20 after.
ChartMeasures MeasuresOf(const LayoutCase& c) {
    ChartMeasures measures;
    measures.lineHeight = c.lineHeight;
    measures.dpi = c.dpi;
    measures.seriesNameWidths = c.seriesNameWidths;
    for (std::size_t row = 0; row < c.values.size(); ++row) {
        measures.rowNameWidths.push_back(row < 7 ? 14 : 20);  // "+3" to "+9", then "+10"...
        measures.values.push_back(c.values[row]);
        measures.labelWidths.emplace_back(c.values[row].size(), c.labelWidth);
    }
    return measures;
}

class ChartLayoutCases : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ChartLayoutCases, KeepsEveryTextWholeAndClear) {
    const LayoutCase& c = GetParam();
    const ChartMeasures measures = MeasuresOf(c);
    const int width = form::MinimumChartWidth(measures) + c.extraWidth;
    const int height = form::ChartHeight(measures);
    const ChartLayout layout = form::LayOutChart(measures, width);
    // The margin is 6 pixels at 96 dpi, scaled and rounded to nearest: at 144 dpi it is (864 + 48)
    // / 96 = 9.
    const int margin = (6 * c.dpi + 48) / 96;

    ASSERT_EQ(layout.legend.size(), c.seriesNameWidths.size());
    int legendBottom = margin;
    for (std::size_t i = 0; i < layout.legend.size(); ++i) {
        const ChartLayout::Entry& entry = layout.legend[i];
        // Legend lines stack one lineHeight apart from the top margin.
        EXPECT_EQ(entry.text.top, margin + static_cast<int>(i) * c.lineHeight);
        EXPECT_GT(entry.text.left, entry.mark.Right());
        EXPECT_EQ(entry.text.width, c.seriesNameWidths[i]);
        EXPECT_TRUE(Inside(entry.text, width, height));
        legendBottom = entry.text.Bottom();
    }

    ASSERT_EQ(layout.bars.size(), c.values.size());
    std::vector<Box> all;
    double largest = 0;
    for (const auto& row : c.values) {
        largest = std::max(largest, *std::max_element(row.begin(), row.end()));
    }
    int previousRowBottom = legendBottom;
    int longest = 0;
    for (std::size_t row = 0; row < layout.bars.size(); ++row) {
        const Box& name = layout.rowNames[row];
        EXPECT_GE(name.top, previousRowBottom);
        EXPECT_LE(name.Right(), layout.axis.left);
        EXPECT_GE(name.width, measures.rowNameWidths[row]);
        ASSERT_EQ(layout.bars[row].size(), c.values[row].size());
        for (std::size_t i = 0; i < layout.bars[row].size(); ++i) {
            const ChartLayout::Entry& bar = layout.bars[row][i];
            const double value = c.values[row][i];
            EXPECT_EQ(bar.mark.left, layout.axis.Right());
            // A bar has width exactly when its value is above 0, however small.
            EXPECT_EQ(bar.mark.width > 0, value > 0) << c.name << " row " << row;
            EXPECT_GT(bar.text.left, bar.mark.Right());
            EXPECT_EQ(bar.text.width, c.labelWidth);
            EXPECT_EQ(bar.text.top, bar.mark.top);
            EXPECT_TRUE(Inside(bar.text, width, height)) << c.name << " row " << row;
            EXPECT_GE(bar.mark.top, name.top);
            EXPECT_LE(bar.mark.Bottom(), name.Bottom());
            longest = std::max(longest, bar.mark.width);
            // longest is the running maximum, so the largest value's bar must be at least as long
            // as every bar before it.
            if (value == largest) {
                EXPECT_EQ(bar.mark.width, longest);
            }
            all.push_back(bar.mark);
            all.push_back(bar.text);
        }
        previousRowBottom = name.Bottom();
    }
    // No bar or label may overlap any other, across rows and series alike.
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            EXPECT_FALSE(Overlap(all[i], all[j])) << c.name << ": boxes " << i << " and " << j;
        }
    }
    // The axis runs from the first row's bars to the last one's, just before them.
    EXPECT_EQ(layout.axis.width, 1);
    EXPECT_EQ(layout.axis.top, layout.rowNames.front().top);
    EXPECT_EQ(layout.axis.Bottom(), layout.rowNames.back().Bottom());
    // The height ends half a line and one margin below the last row.
    EXPECT_EQ(height, layout.rowNames.back().top + layout.rowNames.back().height +
                          c.lineHeight / 2 + margin);
    // A wider chart gives the room to the plot.
    const ChartLayout wider = form::LayOutChart(measures, width + 50);
    int widerLongest = 0;
    for (const auto& row : wider.bars) {
        for (const ChartLayout::Entry& bar : row) {
            widerLongest = std::max(widerLongest, bar.mark.width);
        }
    }
    EXPECT_EQ(widerLongest, longest + 50);
}

// The value 1e-9 must still show a bar; the zeros must show none.
const std::vector<double> kOneSeries[] = {{0.0}, {0.12}, {0.45}, {0.31}, {0.09}, {1e-9}, {0.0}};
// Twelve rows, so rows from the 8th on have the wider row names, and several rows have only zero
// bars.
const std::vector<std::vector<double>> kTwoSeries = {
    {0.0008, 0.001}, {0.12, 0.118}, {0.45, 0.46}, {0.31, 0.3}, {0.09, 0.081}, {1e-7, 0},
    {0.0, 0.0},      {0.0, 0.0},    {0.0, 0.0},   {0.0, 0.0},  {0.0, 0.0},    {4e-7, 0}};

// The 144 dpi case scales the 96 dpi widths by 1.5: 30 → 45, 190 → 285, 52 → 78.
INSTANTIATE_TEST_SUITE_P(
    Charts, ChartLayoutCases,
    ::testing::Values(LayoutCase{"OneSeriesNarrowest",
                                 96,
                                 13,
                                 {30},
                                 {std::begin(kOneSeries), std::end(kOneSeries)},
                                 48,
                                 0},
                      LayoutCase{"TwoSeriesComfortable", 96, 13, {30, 190}, kTwoSeries, 52, 160},
                      LayoutCase{"TwoSeriesAt144Dpi", 144, 20, {45, 285}, kTwoSeries, 78, 0},
                      LayoutCase{"ALegendWiderThanTheBars", 96, 13, {30, 600}, kTwoSeries, 52, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The comfortable plot is 220 pixels at 96 dots per inch and the narrowest 60, scaled with the
// screen; a legend wider than that sets the width.
TEST(ChartLayout, WidthsFollowThePlotUnlessTheLegendIsWider) {
    ChartMeasures measures;
    measures.lineHeight = 13;
    measures.seriesNameWidths = {30};
    measures.rowNameWidths = {14};
    measures.values = {{0.5}};
    measures.labelWidths = {{40}};
    // Fixed widths beside the plot at 96 dpi sum to 76, so the narrowest chart is 76 + 60 and the
    // comfortable one 76 + 220.
    const int besideThePlot = 6 + 14 + 6 + 4 + 40 + 6;
    EXPECT_EQ(form::MinimumChartWidth(measures), besideThePlot + 60);
    EXPECT_EQ(form::PreferredChartWidth(measures), besideThePlot + 220);
    measures.dpi = 192;
    // At 192 dpi the fixed gaps and the plot double, but measured text keeps its width: 2·22 + 14
    // + 40 + 120 = 218.
    EXPECT_EQ(form::MinimumChartWidth(measures), 2 * (6 + 6 + 4 + 6) + 14 + 40 + 120);
    measures.dpi = 96;
    measures.seriesNameWidths = {400};
    const int legend = 6 + 11 + 4 + 400 + 6;
    EXPECT_EQ(form::MinimumChartWidth(measures), legend);
    EXPECT_EQ(form::PreferredChartWidth(measures), legend);
}

TEST(ChartLayout, MeasuresEveryTextAndRefusesARowWithoutABarPerSeries) {
    const std::vector<form::ChartSeries> series{{"Точно", {}}, {"Последний", {}}};
    std::vector<form::ChartRow> rows{{"+3", {{0.5, "50%"}, {0.25, "25,5%"}}}};
    // Width here is the byte count: "Точно" is 5 Cyrillic letters, or 10 bytes in UTF-8, and
    // "Последний" is 18.
    const auto width = [](std::string_view text) { return static_cast<int>(text.size()); };
    const ChartMeasures measures = form::MeasureChart(series, rows, 13, 120, width);
    EXPECT_EQ(measures.seriesNameWidths, (std::vector<int>{10, 18}));
    EXPECT_EQ(measures.rowNameWidths, std::vector<int>{2});
    EXPECT_EQ(measures.values, (std::vector<std::vector<double>>{{0.5, 0.25}}));
    EXPECT_EQ(measures.labelWidths, (std::vector<std::vector<int>>{{3, 5}}));
    EXPECT_EQ(measures.dpi, 120);
    rows.push_back({"+4", {{0.5, "50%"}}});
    // The second row has one bar for two series, so MeasureChart throws.
    EXPECT_THROW(form::MeasureChart(series, rows, 13, 96, width), std::invalid_argument);
}

// Cases show a bar length in proportion to the largest value, with positive values kept at least
// 1: 0.49999 of 0.5 in 200 rounds to 200.
TEST(ChartLayout, BarLengths) {
    struct Case {
        double value;
        double largest;
        int plotWidth;
        int length;
    } const cases[] = {
        {0.5, 0.5, 200, 200},   // the largest fills the plot
        {0.25, 0.5, 200, 100},  // the others in proportion
        {1e-9, 0.5, 200, 1},    // not 0: seen
        {0, 0.5, 200, 0},       // 0: nothing
        {0, 0, 200, 0},         // an empty chart
        {0.3, 0.5, 0, 0},       // no room at all
        {0.49999, 0.5, 200, 200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(form::BarLength(c.value, c.largest, c.plotWidth), c.length)
            << c.value << " of " << c.largest << " in " << c.plotWidth;
    }
}

}  // namespace
