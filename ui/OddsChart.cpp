#include "OddsChart.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "ExactOddsContents.h"

namespace ui {

namespace {

constexpr int kMargin = 6;
constexpr int kLabelGap = 4;   // between a bar's end and its label
constexpr int kSwatchGap = 4;  // between a legend swatch and its name
constexpr int kPreferredPlotWidth = 220;
constexpr int kMinPlotWidth = 60;

}  // namespace

OddsChart::OddsChart(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void OddsChart::SetData(std::vector<Series> series, std::vector<Row> rows) {
    for (const Row& row : rows) {
        if (row.bars.size() != series.size()) {
            throw std::invalid_argument("a chart row needs one bar per series");
        }
    }
    series_ = std::move(series);
    rows_ = std::move(rows);
    updateGeometry();
    update();
}

int OddsChart::BarThickness() const {
    return fontMetrics().height();
}

int OddsChart::RowHeight() const {
    const int bars = std::max<int>(1, static_cast<int>(series_.size()));
    return bars * BarThickness() + BarThickness() / 2;
}

int OddsChart::NameColumnWidth() const {
    int widest = 0;
    for (const Row& row : rows_) {
        widest = std::max(widest, fontMetrics().horizontalAdvance(row.name));
    }
    return widest + kMargin;
}

int OddsChart::WidestLabel() const {
    int widest = 0;
    for (const Row& row : rows_) {
        for (const Bar& bar : row.bars) {
            widest = std::max(widest, fontMetrics().horizontalAdvance(bar.label));
        }
    }
    return widest;
}

int OddsChart::PlotTop() const {
    return kMargin + static_cast<int>(series_.size()) * fontMetrics().height() + kMargin;
}

int OddsChart::LegendWidth() const {
    int widest = 0;
    for (const BarPlace& place : LegendPlaces()) {
        widest = std::max(widest, place.label.right() + 1 + kMargin);
    }
    return widest;
}

// One entry a line: side by side, the names would soon ask for a wider chart than the bars do.
std::vector<OddsChart::BarPlace> OddsChart::LegendPlaces() const {
    std::vector<BarPlace> places;
    const int height = fontMetrics().height();
    int top = kMargin;
    for (const Series& one : series_) {
        const QRect swatch(kMargin, top + 1, height - 2, height - 2);
        const QRect name(swatch.right() + 1 + kSwatchGap, top,
                         fontMetrics().horizontalAdvance(one.name), height);
        places.push_back({swatch, name});
        top += height;
    }
    return places;
}

std::vector<OddsChart::BarPlace> OddsChart::BarPlaces() const {
    double largest = 0;
    for (const Row& row : rows_) {
        for (const Bar& bar : row.bars) {
            largest = std::max(largest, bar.probability);
        }
    }
    const int plotLeft = kMargin + NameColumnWidth();
    // Room is kept for the longest label after the longest bar, so no label is ever cut off.
    const int plotWidth =
        std::max(kMinPlotWidth, width() - plotLeft - kLabelGap - WidestLabel() - kMargin);
    const int thickness = BarThickness();

    std::vector<BarPlace> places;
    int top = PlotTop();
    for (const Row& row : rows_) {
        int barTop = top;
        for (const Bar& bar : row.bars) {
            const int length = form::BarLength(bar.probability, largest, plotWidth);
            const QRect barRect(plotLeft, barTop, length, thickness);
            const QRect labelRect(plotLeft + length + kLabelGap, barTop,
                                  fontMetrics().horizontalAdvance(bar.label), thickness);
            places.push_back({barRect, labelRect});
            barTop += thickness;
        }
        top += RowHeight();
    }
    return places;
}

QSize OddsChart::sizeHint() const {
    const QSize smallest = minimumSizeHint();
    return {std::max(smallest.width() - kMinPlotWidth + kPreferredPlotWidth, LegendWidth()),
            smallest.height()};
}

QSize OddsChart::minimumSizeHint() const {
    const int besideBars = kMargin + NameColumnWidth() + kLabelGap + WidestLabel() + kMargin;
    const int rows = static_cast<int>(rows_.size());
    return {std::max(besideBars + kMinPlotWidth, LegendWidth()),
            PlotTop() + rows * RowHeight() + kMargin};
}

void OddsChart::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QColor textColour = palette().color(QPalette::WindowText);

    const std::vector<BarPlace> legend = LegendPlaces();
    for (std::size_t i = 0; i < series_.size(); ++i) {
        painter.fillRect(legend[i].bar, series_[i].colour);
        painter.setPen(textColour);
        painter.drawText(legend[i].label, Qt::AlignLeft | Qt::AlignVCenter, series_[i].name);
    }

    const std::vector<BarPlace> bars = BarPlaces();
    const int nameRight = kMargin + NameColumnWidth() - kMargin;
    const int rowHeight = RowHeight();
    const int barsHeight = rowHeight - BarThickness() / 2;
    std::size_t place = 0;
    int top = PlotTop();
    for (const Row& row : rows_) {
        painter.setPen(textColour);
        painter.drawText(QRect(kMargin, top, nameRight - kMargin, barsHeight),
                         Qt::AlignRight | Qt::AlignVCenter, row.name);
        for (std::size_t i = 0; i < row.bars.size(); ++i, ++place) {
            painter.fillRect(bars[place].bar, series_[i].colour);
            painter.setPen(textColour);
            painter.drawText(bars[place].label, Qt::AlignLeft | Qt::AlignVCenter,
                             row.bars[i].label);
        }
        top += rowHeight;
    }

    if (rows_.empty()) {
        return;
    }
    // The axis the bars start from.
    const int axisX = kMargin + NameColumnWidth() - 1;
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(axisX, PlotTop(), axisX, top - rowHeight + barsHeight);
}

}  // namespace ui
