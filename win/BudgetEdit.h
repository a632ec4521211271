#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>

#include "BudgetFieldModel.h"
#include "Controls.h"

namespace win {

// The budget field of the plan's page: an EDIT driven by form::BudgetFieldModel, which tells
// after every edit that the budget may have changed.
class BudgetEdit final : public ModelEdit {
  public:
    BudgetEdit(HWND dialog, int id, std::function<void()> changed);

    std::optional<std::int64_t> Budget() const { return model_.Budget(); }

  private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool Character(wchar_t character);
    void Paste() override;
    void Cut() override;
    // Shows the reply and tells of a new text.
    void Edited(const form::FieldReply& reply);

    form::BudgetFieldModel model_;
    std::function<void()> changed_;
};

}  // namespace win
