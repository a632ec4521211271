#include "ExactOddsDialog.h"

// Stands in for the dialog until its own file is there: the window builds and F2 opens nothing.
void ShowExactOddsDialog(HWND, const form::ExactOddsContents&) {}
