#pragma once

#include <windows.h>

#include "ExactOddsContents.h"

// The exact odds of the settings, in a dialog modal to its owner.
void ShowExactOddsDialog(HWND owner, const form::ExactOddsContents& contents);
