#pragma once

#include <QFont>

namespace ui {

// Tahoma at the pixel size given, as the window's layout expects it: 11 pixels make a text line
// 13 pixels high. Where the system has no Tahoma, the copy that Wine ships is loaded; where
// there is neither, a sans font with Cyrillic stands in.
QFont TahomaFont(int pixelSize, bool bold = false);

}  // namespace ui
