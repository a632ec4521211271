#pragma once

#include <QRect>
#include <QWidget>
#include <vector>

#include "ChartLayout.h"

namespace ui {

// The exact odds' bar chart, laid out by form's chart layout in the widget's font: it only
// measures the texts and fills and writes what the layout gives.
class OddsChart : public QWidget {
  public:
    explicit OddsChart(QWidget* parent = nullptr);

    // Every row holds one bar per series.
    void SetData(std::vector<form::ChartSeries> series, std::vector<form::ChartRow> rows);

    const std::vector<form::ChartSeries>& series() const { return series_; }
    const std::vector<form::ChartRow>& rows() const { return rows_; }

    // Where everything is drawn at the widget's current size.
    form::ChartLayout Layout() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    form::ChartMeasures Measures() const;

    std::vector<form::ChartSeries> series_;
    std::vector<form::ChartRow> rows_;
};

QRect Rect(const form::Box& box);

}  // namespace ui
