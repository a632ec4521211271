#pragma once

#include <string>

#include "Controls.h"
#include "MoneyFieldModel.h"

namespace win {

// The masked money field: every edit goes through form::MoneyFieldModel, and a field that may not
// be left shows the mask error and keeps the focus.
class MoneyEdit final : public ModelEdit {
  public:
    MoneyEdit(HWND parent, const form::ControlDescription& control, Scale scale);

    std::string FieldText() const { return model_.FieldText(); }
    bool MustKeepFocus() const { return model_.MustKeepFocus(); }
    // Enter, Tab and the exact-odds command ask the field to let the focus go; false when it
    // showed the mask error instead.
    bool MayLeave();

  private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool Character(wchar_t character);
    bool KeyDown(WPARAM key);
    void Paste() override;
    void Cut() override;
    // The mask error in the error box, then the focus and the first unfilled position back.
    void KeepFocus(const form::FieldReply& maskError);

    form::MoneyFieldModel model_;
    form::FieldReply refusedLeave_;
};

}  // namespace win
