#pragma once

// The chart of the "Точный расчет" dialog as a Win32 child window: one row per level, one
// horizontal bar per series in each row with its value as text at its end, and the legend above.
// It draws form's chart rows and keeps no numbers of its own.

#include <windows.h>

#include "ExactOddsContents.h"

namespace win {

class OddsChart {
  public:
    // The window's text is the chart in words, which a screen reader reads as its name.
    OddsChart(HWND parent, const form::ExactOddsContents& contents);
    OddsChart(const OddsChart&) = delete;
    OddsChart& operator=(const OddsChart&) = delete;

    HWND hwnd() const { return hwnd_; }

    // The text's font (not owned) and the screen's dots per inch, which scale the margins.
    void SetFont(HFONT font, int dpi);
    // All rows and labels with a plot of a comfortable width; the smallest width keeps a narrow
    // plot and every label whole.
    SIZE PreferredSize() const;
    int MinimumWidth() const;

  private:
    struct Metrics {
        int lineHeight = 0;
        int nameColumnWidth = 0;
        int widestLabel = 0;
        int legendWidth = 0;
    };

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    Metrics Measure(HDC dc) const;
    Metrics MeasureWithFont() const;
    int BesideBars(const Metrics& metrics) const;  // all of a row's width but the plot
    int Scaled(int pixelsAt96Dpi) const;
    int PlotTop(const Metrics& metrics) const;
    int RowHeight(const Metrics& metrics) const;
    void Paint(HDC dc, const RECT& client) const;

    const form::ExactOddsContents& contents_;
    HWND hwnd_ = nullptr;
    HFONT font_ = nullptr;
    int dpi_ = USER_DEFAULT_SCREEN_DPI;
};

}  // namespace win
