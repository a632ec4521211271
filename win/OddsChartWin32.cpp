/*
 * Draws the odds chart in a Win32 child window and does the layout itself from text measures.
 * Measure collects the line height and the widest row name, bar label and legend entry in the
 * window's font. Scaled turns the 96-dpi constants into pixels at dpi_. PlotTop and RowHeight give
 * the vertical layout and BesideBars the horizontal layout, and PreferredSize, MinimumWidth and
 * Paint all build on them. Bar lengths come from form::BarLength, scaled against the largest value
 * shown.
 */
#include "OddsChartWin32.h"

#include <algorithm>
#include <string>

#include "WideText.h"

namespace win {

namespace {

constexpr wchar_t kClassName[] = L"EnchantOddsChart";
// At 96 dots per inch, as the Qt chart's.
constexpr int kMargin = 6;
constexpr int kLabelGap = 4;   // between a bar's end and its label
constexpr int kSwatchGap = 4;  // between a legend swatch and its name
// The plot width PreferredSize asks for; kMinPlotWidth is the floor that both MinimumWidth and
// Paint keep.
constexpr int kPreferredPlotWidth = 220;
constexpr int kMinPlotWidth = 60;

int TextWidth(HDC dc, const std::string& text) {
    const std::wstring wide = Wide(text);
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    return size.cx;
}

void DrawTextIn(HDC dc, const std::string& text, RECT place, UINT alignment) {
    std::wstring wide = Wide(text);
    DrawTextW(dc, wide.data(), static_cast<int>(wide.size()), &place,
              alignment | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
}

void Fill(HDC dc, const RECT& place, const form::Colour& colour) {
    HBRUSH brush = CreateSolidBrush(RGB(colour.red, colour.green, colour.blue));
    FillRect(dc, &place, brush);
    DeleteObject(brush);
}

void RegisterClassOnce(WNDPROC windowProc) {
    static const ATOM atom = [windowProc] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = windowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = kClassName;
        return RegisterClassExW(&windowClass);
    }();
    (void)atom;
}

}  // namespace

OddsChart::OddsChart(HWND parent, const form::ExactOddsContents& contents) : contents_(contents) {
    RegisterClassOnce(&OddsChart::WindowProc);
    hwnd_ = CreateWindowExW(0, kClassName, Wide(form::ChartDescription(contents)).c_str(),
                            WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

LRESULT CALLBACK OddsChart::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto* chart = reinterpret_cast<const OddsChart*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (chart == nullptr) {  // before the constructor has set it
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(hwnd, &paint);
            RECT client;
            GetClientRect(hwnd, &client);
            chart->Paint(dc, client);
            EndPaint(hwnd, &paint);
            return 0;
        }
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(chart->font_);
        case WM_NCDESTROY:
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void OddsChart::SetFont(HFONT font, int dpi) {
    font_ = font;
    dpi_ = dpi;
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// MulDiv multiplies and then divides without overflowing the intermediate result. At 144 dpi a
// margin of 6 becomes 6 * 144 / 96 = 9 pixels.
int OddsChart::Scaled(int pixelsAt96Dpi) const {
    return MulDiv(pixelsAt96Dpi, dpi_, USER_DEFAULT_SCREEN_DPI);
}

OddsChart::Metrics OddsChart::Measure(HDC dc) const {
    Metrics metrics;
    TEXTMETRICW text{};
    GetTextMetricsW(dc, &text);
    metrics.lineHeight = text.tmHeight;
    for (const form::ChartRow& row : contents_.chartRows) {
        metrics.nameColumnWidth = std::max(metrics.nameColumnWidth, TextWidth(dc, row.name));
        for (const form::ChartBar& bar : row.bars) {
            metrics.widestLabel = std::max(metrics.widestLabel, TextWidth(dc, bar.label));
        }
    }
    // The name column includes one margin, which is the gap between the right-aligned names and
    // the plot.
    metrics.nameColumnWidth += Scaled(kMargin);
    for (const form::ChartSeries& series : contents_.series) {
        // The swatch is a line height less 2 pixels wide, which matches the swatch Paint draws.
        const int swatchAndGap = metrics.lineHeight - 2 + Scaled(kSwatchGap);
        // A legend line is margin, swatch, gap, name and margin. With a 16-pixel line at 96 dpi
        // and a 50-pixel name, that is 6 + 14 + 4 + 50 + 6 = 80.
        metrics.legendWidth =
            std::max(metrics.legendWidth,
                     Scaled(kMargin) + swatchAndGap + TextWidth(dc, series.name) + Scaled(kMargin));
    }
    return metrics;
}

// A margin, one line for each legend entry, and a margin again. With 3 series and 16-pixel lines
// at 96 dpi, the plot starts at 6 + 48 + 6 = 60.
int OddsChart::PlotTop(const Metrics& metrics) const {
    return Scaled(kMargin) + static_cast<int>(contents_.series.size()) * metrics.lineHeight +
           Scaled(kMargin);
}

// One line per bar plus half a line between rows; it is at least one line even when there are no
// series. With 3 series and 16-pixel lines: 48 + 8 = 56.
int OddsChart::RowHeight(const Metrics& metrics) const {
    const int bars = std::max(1, static_cast<int>(contents_.series.size()));
    return bars * metrics.lineHeight + metrics.lineHeight / 2;
}

OddsChart::Metrics OddsChart::MeasureWithFont() const {
    HDC dc = GetDC(hwnd_);
    HGDIOBJ previous = SelectObject(dc, font_);
    const Metrics metrics = Measure(dc);
    SelectObject(dc, previous);
    ReleaseDC(hwnd_, dc);
    return metrics;
}

// The name column already holds its trailing margin, so the leading margin, the label gap, the
// widest label and the right margin are added to it.
int OddsChart::BesideBars(const Metrics& metrics) const {
    return Scaled(kMargin) + metrics.nameColumnWidth + Scaled(kLabelGap) + metrics.widestLabel +
           Scaled(kMargin);
}

int OddsChart::MinimumWidth() const {
    const Metrics metrics = MeasureWithFont();
    // The legend can be wider than any row, so it also sets a floor on the width.
    return std::max(BesideBars(metrics) + Scaled(kMinPlotWidth), metrics.legendWidth);
}

// The plot at its comfortable width, or wider where the legend asks for more.
SIZE OddsChart::PreferredSize() const {
    const Metrics metrics = MeasureWithFont();
    const int rows = static_cast<int>(contents_.chartRows.size());
    // With the numbers above and 2 rows, the height is 60 + 2 * 56 + 6 = 178.
    return {std::max(BesideBars(metrics) + Scaled(kPreferredPlotWidth), metrics.legendWidth),
            PlotTop(metrics) + rows * RowHeight(metrics) + Scaled(kMargin)};
}

void OddsChart::Paint(HDC dc, const RECT& client) const {
    HGDIOBJ previousFont = SelectObject(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    const Metrics metrics = Measure(dc);
    const int margin = Scaled(kMargin);
    const int line = metrics.lineHeight;

    // One legend entry a line: side by side, the names would ask for a wider chart than the bars.
    int top = margin;
    for (const form::ChartSeries& series : contents_.series) {
        // The swatch is inset by one pixel at the top and bottom, so it is a square of line height
        // less 2 pixels.
        const RECT swatch{margin, top + 1, margin + line - 2, top + line - 1};
        Fill(dc, swatch, series.colour);
        DrawTextIn(dc, series.name,
                   {swatch.right + Scaled(kSwatchGap), top, client.right, top + line}, DT_LEFT);
        top += line;
    }

    // Every bar is scaled against the largest value in any row, so bars in different rows can be
    // compared.
    double largest = 0;
    for (const form::ChartRow& row : contents_.chartRows) {
        for (const form::ChartBar& bar : row.bars) {
            largest = std::max(largest, bar.value);
        }
    }
    // The plot starts after the left margin and the name column.
    const int plotLeft = margin + metrics.nameColumnWidth;
    // Room is kept for the longest label after the longest bar, so no label is ever cut off.
    const int plotWidth =
        std::max(Scaled(kMinPlotWidth), static_cast<int>(client.right) - plotLeft -
                                            Scaled(kLabelGap) - metrics.widestLabel - margin);
    const int rowHeight = RowHeight(metrics);
    // The row's bars without the half-line gap; each row name is centred vertically in this band.
    const int barsHeight = rowHeight - line / 2;
    top = PlotTop(metrics);
    for (const form::ChartRow& row : contents_.chartRows) {
        DrawTextIn(dc, row.name, {margin, top, plotLeft - margin, top + barsHeight}, DT_RIGHT);
        int barTop = top;
        // A bar with no matching series has no colour to draw in, so it is skipped.
        for (std::size_t i = 0; i < row.bars.size() && i < contents_.series.size(); ++i) {
            const int length = form::BarLength(row.bars[i].value, largest, plotWidth);
            Fill(dc, {plotLeft, barTop, plotLeft + length, barTop + line},
                 contents_.series[i].colour);
            // Each label starts a gap after the end of its own bar, not after the longest bar.
            const int labelLeft = plotLeft + length + Scaled(kLabelGap);
            DrawTextIn(dc, row.bars[i].label, {labelLeft, barTop, client.right, barTop + line},
                       DT_LEFT);
            barTop += line;
        }
        top += rowHeight;
    }

    // With no rows there would be no bars for the axis to span.
    if (!contents_.chartRows.empty()) {
        // The axis the bars start from.
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        HGDIOBJ previousPen = SelectObject(dc, pen);
        // The line sits one pixel left of the plot, so it never covers the bars' first column of
        // pixels.
        MoveToEx(dc, plotLeft - 1, PlotTop(metrics), nullptr);
        // After the loop, top lies one row below the last row, so top minus rowHeight plus
        // barsHeight is the bottom of the last row's bars.
        LineTo(dc, plotLeft - 1, top - rowHeight + barsHeight);
        SelectObject(dc, previousPen);
        DeleteObject(pen);
    }
    SelectObject(dc, previousFont);
}

}  // namespace win
