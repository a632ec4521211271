/*
 * Creates the GDI fonts the window's controls use.
 */
#include "Fonts.h"

#include "WideText.h"

namespace win {

HFONT NewFont(const form::FontDescription& font, int dpi) {
    constexpr int kPointsPerInch = 72;
    // A negative height asks for character height in pixels; 8 points at 144 dpi gives MulDiv(8,
    // 144, 72) = 16, so −16.
    return CreateFontW(-MulDiv(font.points, dpi, kPointsPerInch), 0, 0, 0,
                       font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, Wide(font.family).c_str());
}

}  // namespace win
