#pragma once

#include <QLineEdit>
#include <string>

namespace ui {

// A money field: twelve digit positions in four groups, "000'000'000'000".
class MaskedMoneyEdit : public QLineEdit {
public:
    explicit MaskedMoneyEdit(QWidget* parent = nullptr);

    // The text the run reads: fifteen characters, apostrophes in their places, a space for an
    // unfilled position.
    std::string FieldText() const;
};

}  // namespace ui
