#pragma once

// The chart of the "Точный расчет" dialog as a Win32 child window: form's chart rows, laid out by
// form's chart layout in the window's font. It only measures the texts and fills and writes what
// the layout gives.

#include <windows.h>

#include "ExactOddsContents.h"

namespace win {

class OddsChart {
  public:
    // The window's text is the chart in words, which a screen reader reads as its name.
    OddsChart(HWND parent, const form::ExactOddsContents& contents);
    OddsChart(const OddsChart&) = delete;
    OddsChart& operator=(const OddsChart&) = delete;

    HWND Handle() const { return hwnd_; }

    // The text's font (not owned) and the screen's dots per inch, which scale the margins.
    void SetFont(HFONT font, int dpi);
    // All rows and labels with a plot of a comfortable width; the smallest width keeps a narrow
    // plot and every label whole.
    SIZE PreferredSize() const;
    int MinimumWidth() const;

  private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The chart's texts measured in its font, selected into the device context.
    form::ChartMeasures Measure(HDC dc) const;
    form::ChartMeasures MeasureWithFont() const;
    void Paint(HDC dc, const RECT& client) const;

    const form::ExactOddsContents& contents_;
    HWND hwnd_ = nullptr;
    HFONT font_ = nullptr;
    int dpi_ = USER_DEFAULT_SCREEN_DPI;
};

}  // namespace win
