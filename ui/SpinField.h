#pragma once

#include <QSpinBox>

namespace ui {

// A spin field: steps by 1 within its range; reads as the number its text holds, or 1.
class SpinField : public QSpinBox {
public:
    SpinField(int minimum, int maximum, int initial, bool editorEnabled, int maxLength,
              QWidget* parent = nullptr);

    // The number the text holds, or 1 when the text is empty or not a number.
    int Value() const;
};

}  // namespace ui
