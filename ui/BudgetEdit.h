#pragma once

#include <QLineEdit>
#include <cstdint>
#include <optional>

#include "BudgetFieldModel.h"

namespace ui {

// The budget field of the plan's page over form::BudgetFieldModel, which holds its rules. Keys,
// paste and cut become the model's operations; the line edit makes the edits the model takes,
// keeping its own undo history, and beeps where the model refuses one.
class BudgetEdit : public QLineEdit {
  public:
    explicit BudgetEdit(QWidget* parent = nullptr);

    // None while the field is empty.
    std::optional<std::int64_t> Budget() const { return model_.Budget(); }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void ReadSelection();
    void Paste(int mode);
    void Cut();
    // The line edit puts in place of the selection what the model takes of the typed or pasted
    // text.
    void Insert(const QString& text, bool pasted);

    form::BudgetFieldModel model_;
};

}  // namespace ui
