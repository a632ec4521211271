/*
 * Draws the odds chart in a Win32 child window; the form library computes every size and position.
 * Measure passes the line height, the dpi and a text-width callback in the window's font to
 * form::MeasureChart. MinimumWidth, PreferredSize and Paint derive their results from those
 * measures, and Paint lays them out for the client width. The instance pointer lives in
 * GWLP_USERDATA from the constructor until WM_NCDESTROY clears it. contents_ is a reference, so
 * the contents must outlive the chart.
 */
#include "OddsChart.h"

#include <string>
#include <string_view>

#include "WideText.h"

namespace win {

namespace {

constexpr wchar_t kClassName[] = L"EnchantOddsChart";

// This is the width callback given to form::MeasureChart: the pixel width of the text in whatever
// font is selected into the device context.
int TextWidth(HDC dc, std::string_view text) {
    const std::wstring wide = Wide(text);
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    return size.cx;
}

// A form::Box holds its left, top, width and height, whereas RECT wants the right and bottom
// edges.
RECT Rect(const form::Box& box) {
    return {box.left, box.top, box.Right(), box.Bottom()};
}

// DT_VCENTER works only together with DT_SINGLELINE. DT_NOPREFIX shows an ampersand as itself, and
// DT_NOCLIP lets a label run past its box rather than being cut.
void DrawTextIn(HDC dc, const std::string& text, const form::Box& box, UINT alignment) {
    std::wstring wide = Wide(text);
    RECT place = Rect(box);
    DrawTextW(dc, wide.data(), static_cast<int>(wide.size()), &place,
              alignment | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
}

void Fill(HDC dc, const form::Box& box, COLORREF colour) {
    // A box with no area, such as a bar of length zero, is skipped before any brush is made.
    if (box.width <= 0 || box.height <= 0) {
        return;
    }
    const RECT place = Rect(box);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &place, brush);
    DeleteObject(brush);
}

COLORREF Colour(const form::Colour& colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

// The static local is initialised only by the first call, so later charts reuse the registered
// class. The system colour index plus one is the Win32 way to give a class a system-colour
// background.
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
    // The window starts with zero size; the owner sizes it later through SetWindowPos.
    hwnd_ = CreateWindowExW(0, kClassName, Wide(form::ChartDescription(contents)).c_str(),
                            WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    // Messages sent while CreateWindowExW runs arrive before this pointer is stored, which is why
    // WindowProc checks for null.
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
            // The whole client rectangle is given, not just the invalid part, so each paint lays
            // out and draws the full chart.
            chart->Paint(dc, client);
            EndPaint(hwnd, &paint);
            return 0;
        }
        case WM_GETFONT:
            // Other code can read the chart's font through WM_GETFONT, as with a standard control.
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
    // Erasing and repainting is needed because the layout depends on the font's measures.
    InvalidateRect(hwnd_, nullptr, TRUE);
}

form::ChartMeasures OddsChart::Measure(HDC dc) const {
    TEXTMETRICW text{};
    GetTextMetricsW(dc, &text);
    return form::MeasureChart(contents_.series, contents_.chartRows, text.tmHeight, dpi_,
                              [dc](std::string_view label) { return TextWidth(dc, label); });
}

form::ChartMeasures OddsChart::MeasureWithFont() const {
    // The font is selected only for the measuring and the previous one is put back before the
    // device context is released, so the window's own device context keeps its state.
    HDC dc = GetDC(hwnd_);
    HGDIOBJ previous = SelectObject(dc, font_);
    form::ChartMeasures measures = Measure(dc);
    SelectObject(dc, previous);
    ReleaseDC(hwnd_, dc);
    return measures;
}

int OddsChart::MinimumWidth() const {
    return form::MinimumChartWidth(MeasureWithFont());
}

SIZE OddsChart::PreferredSize() const {
    const form::ChartMeasures measures = MeasureWithFont();
    return {form::PreferredChartWidth(measures), form::ChartHeight(measures)};
}

void OddsChart::Paint(HDC dc, const RECT& client) const {
    HGDIOBJ previousFont = SelectObject(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    const form::ChartLayout layout = form::LayOutChart(Measure(dc), client.right - client.left);
    // Entry i of the legend and bar i of every row both take series i's colour, so the two match.
    for (std::size_t i = 0; i < contents_.series.size(); ++i) {
        Fill(dc, layout.legend[i].mark, Colour(contents_.series[i].colour));
        DrawTextIn(dc, contents_.series[i].name, layout.legend[i].text, DT_LEFT);
    }
    for (std::size_t row = 0; row < contents_.chartRows.size(); ++row) {
        const form::ChartRow& chartRow = contents_.chartRows[row];
        DrawTextIn(dc, chartRow.name, layout.rowNames[row], DT_RIGHT);
        for (std::size_t i = 0; i < chartRow.bars.size(); ++i) {
            const form::ChartLayout::Entry& bar = layout.bars[row][i];
            Fill(dc, bar.mark, Colour(contents_.series[i].colour));
            DrawTextIn(dc, chartRow.bars[i].label, bar.text, DT_LEFT);
        }
    }
    // The axis is filled after the bars, so it lies over their starting edge.
    Fill(dc, layout.axis, GetSysColor(COLOR_BTNSHADOW));
    SelectObject(dc, previousFont);
}

}  // namespace win
