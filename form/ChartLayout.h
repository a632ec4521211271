#pragma once

// Where the exact odds' bar chart puts each thing: a legend of one line per series at the top,
// then one row per level with the level's name right-aligned before an axis and one horizontal
// bar per series after it, each followed by its value as text, so that a probability too small to
// give its bar any length still reads. Each view measures the texts in its font and fills and
// writes what this gives; the margins are pixels at 96 dots per inch, scaled to the screen's.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace form {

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

struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int Right() const { return left + width; }  // the first column past the box
    int Bottom() const { return top + height; }
    friend bool operator==(const Box&, const Box&) = default;
};

// The chart's numbers and the sizes of its texts in the view's font.
struct ChartMeasures {
    int lineHeight = 0;
    int dpi = 96;
    std::vector<int> seriesNameWidths;  // one per series
    std::vector<int> rowNameWidths;     // one per row
    // Row by row, one per series: the bar's value (0 to 1) and its text's width.
    std::vector<std::vector<double>> values;
    std::vector<std::vector<int>> labelWidths;
};

struct ChartLayout {
    struct Entry {
        Box mark;  // a legend entry's colour swatch, or a bar (of no width for a value of 0)
        Box text;  // its name, or the bar's value
    };
    std::vector<Entry> legend;             // one per series
    std::vector<Box> rowNames;             // the boxes the names are right-aligned in
    std::vector<std::vector<Entry>> bars;  // row by row, series by series
    // The axis the bars start from, one pixel wide; none without rows.
    Box axis;
};

// The measures of a chart whose texts textWidth measures in the view's font. Throws
// std::invalid_argument for a row without one bar per series.
ChartMeasures MeasureChart(const std::vector<ChartSeries>& series,
                           const std::vector<ChartRow>& rows, int lineHeight, int dpi,
                           const std::function<int(std::string_view text)>& textWidth);

// The bars for a chart of the given width; a chart narrower than MinimumChartWidth keeps the
// narrowest plot and spills out to the right.
ChartLayout LayOutChart(const ChartMeasures& measures, int width);

// The narrowest chart that keeps a narrow plot and every text whole, the width of a comfortable
// plot (or wider where the legend asks for more), and the height of every row.
int MinimumChartWidth(const ChartMeasures& measures);
int PreferredChartWidth(const ChartMeasures& measures);
int ChartHeight(const ChartMeasures& measures);

// The length of a bar in a plot of the given width, against the largest value of the chart: a
// value that is not 0 gives a bar of at least one pixel.
int BarLength(double value, double largest, int plotWidth);

}  // namespace form
