#include "MaskedMoneyEdit.h"

namespace ui {

MaskedMoneyEdit::MaskedMoneyEdit(QWidget* parent) : QLineEdit(parent) {
    setInputMask(QStringLiteral("000'000'000'000;_"));
}

std::string MaskedMoneyEdit::FieldText() const { return displayText().replace(u'_', u' ').toStdString(); }

}  // namespace ui
