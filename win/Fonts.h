#pragma once

#include <windows.h>

#include "FormDescription.h"

namespace win {

// The font of its size in points at the dpi, as Windows makes a font: Tahoma's text grows faster
// than the dpi where its height is rounded up (8 points are 16 pixels at 144 dpi, not 16.5 made
// 17), and the labels would run into the fields beside them. The caller deletes it.
HFONT NewFont(const form::FontDescription& font, int dpi);

}  // namespace win
