#pragma once

#include <string>

#include "Controls.h"
#include "SpinFieldModel.h"

namespace win {

// A spin field: an EDIT driven by form::SpinFieldModel with an up-down control beside it, whose
// steps the model makes.
class SpinEdit final : public ModelEdit {
  public:
    // decimalSeparator: what the view reads from the user's locale.
    SpinEdit(HWND parent, const form::ControlDescription& control, Scale scale,
             std::u16string decimalSeparator);

    int Value() const { return model_.Value(); }
    HWND UpDown() const { return upDown_; }
    void Place(const form::ControlDescription& control, Scale scale);
    // The up-down control's arrows and the arrow keys.
    void Step(int steps);

  private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool Character(wchar_t character);
    void Paste() override;
    void Cut() override;

    form::SpinFieldModel model_;
    std::u16string decimalSeparator_;
    HWND upDown_ = nullptr;
};

}  // namespace win
