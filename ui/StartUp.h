#pragma once

#include <QApplication>

namespace ui {

// What the program sets up before it makes its window: its names, the icon of its windows and
// Qt's translations for the user's locale.
void SetUpApplication(QApplication& application);

}  // namespace ui
