#include "SpinField.h"

#include <QLineEdit>

namespace ui {

SpinField::SpinField(int minimum, int maximum, int initial, bool editorEnabled, int maxLength,
                     QWidget* parent)
    : QSpinBox(parent) {
    setRange(minimum, maximum);
    setValue(initial);
    lineEdit()->setReadOnly(!editorEnabled);
    lineEdit()->setMaxLength(maxLength);
}

int SpinField::Value() const {
    bool ok = false;
    const int value = lineEdit()->text().toInt(&ok);
    return ok ? value : 1;
}

}  // namespace ui
