#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

namespace ui {

// A horizontal bar chart of probabilities, one row per level, with one bar per series in each
// row. Every bar carries its value as text at its end, so a probability too small to give the bar
// any length still reads.
class OddsChart : public QWidget {
  public:
    struct Bar {
        double probability = 0;  // 0 to 1
        QString label;
    };
    struct Row {
        QString name;
        std::vector<Bar> bars;  // one per series, in the order of the series
    };
    struct Series {
        QString name;
        QColor colour;
    };

    // Where a bar and its label are drawn; a bar of probability 0 has no width.
    struct BarPlace {
        QRect bar;
        QRect label;
    };

    explicit OddsChart(QWidget* parent = nullptr);

    // Every row holds one bar per series.
    void SetData(std::vector<Series> series, std::vector<Row> rows);

    const std::vector<Series>& series() const { return series_; }
    const std::vector<Row>& rows() const { return rows_; }

    // Row by row, series by series, for the widget's current size.
    std::vector<BarPlace> BarPlaces() const;
    // The legend's entries, one per series: its colour swatch and its name.
    std::vector<BarPlace> LegendPlaces() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int RowHeight() const;
    int BarThickness() const;
    int NameColumnWidth() const;
    int WidestLabel() const;
    int PlotTop() const;
    int LegendWidth() const;

    std::vector<Series> series_;
    std::vector<Row> rows_;
};

}  // namespace ui
