/*
 * Draws a bar chart whose geometry comes entirely from form's layout functions. SetData stores the
 * series and rows, Measures feeds them to form::MeasureChart with the widget's current font
 * metrics, and Layout fits those measures to the current width. The size hints and paintEvent each
 * recompute the measures, so no geometry is cached between calls. Painting draws each legend
 * entry, then each row's name and bars, then the axis.
 */
#include "OddsChart.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <utility>

namespace ui {

namespace {

// Builds the QString from the view's pointer and length, so the view needs no terminating null.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QColor Colour(const form::Colour& colour) {
    return {colour.red, colour.green, colour.blue};
}

}  // namespace

// Outside the unnamed namespace because the header declares it for other callers; the box's four
// fields map one to one to a QRect.
QRect Rect(const form::Box& box) {
    return {box.left, box.top, box.width, box.height};
}

OddsChart::OddsChart(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void OddsChart::SetData(std::vector<form::ChartSeries> series, std::vector<form::ChartRow> rows) {
    series_ = std::move(series);
    rows_ = std::move(rows);
    Measures();  // refuses rows without a bar per series
    // The size hints depend on the data, so the layout has to query them again.
    updateGeometry();
    update();
}

// In the font as it is now. Qt scales the whole widget to the screen, so the margins stay those of
// 96 dots per inch.
form::ChartMeasures OddsChart::Measures() const {
    const QFontMetrics metrics = fontMetrics();
    return form::MeasureChart(
        series_, rows_, metrics.height(), 96,
        [&metrics](std::string_view text) { return metrics.horizontalAdvance(Text(text)); });
}

form::ChartLayout OddsChart::Layout() const {
    return form::LayOutChart(Measures(), width());
}

QSize OddsChart::sizeHint() const {
    const form::ChartMeasures measures = Measures();
    return {form::PreferredChartWidth(measures), form::ChartHeight(measures)};
}

QSize OddsChart::minimumSizeHint() const {
    const form::ChartMeasures measures = Measures();
    return {form::MinimumChartWidth(measures), form::ChartHeight(measures)};
}

void OddsChart::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QColor textColour = palette().color(QPalette::WindowText);
    const form::ChartLayout layout = Layout();
    for (std::size_t i = 0; i < series_.size(); ++i) {
        // Legend entry i belongs to series i, so its mark takes that series' colour.
        painter.fillRect(Rect(layout.legend[i].mark), Colour(series_[i].colour));
        painter.setPen(textColour);
        painter.drawText(Rect(layout.legend[i].text), Qt::AlignLeft | Qt::AlignVCenter,
                         Text(series_[i].name));
    }
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        painter.setPen(textColour);
        painter.drawText(Rect(layout.rowNames[row]), Qt::AlignRight | Qt::AlignVCenter,
                         Text(rows_[row].name));
        for (std::size_t i = 0; i < rows_[row].bars.size(); ++i) {
            const form::ChartLayout::Entry& bar = layout.bars[row][i];
            // Bar i of every row is coloured like series i.
            painter.fillRect(Rect(bar.mark), Colour(series_[i].colour));
            painter.setPen(textColour);
            painter.drawText(Rect(bar.text), Qt::AlignLeft | Qt::AlignVCenter,
                             Text(rows_[row].bars[i].label));
        }
    }
    painter.fillRect(Rect(layout.axis), palette().color(QPalette::Mid));
}

}  // namespace ui
