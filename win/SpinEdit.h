#pragma once

#include <string>

#include "Controls.h"
#include "SpinFieldModel.h"

namespace win {

// A spin field: an EDIT driven by form::SpinFieldModel with an up-down control inside its frame,
// at the right of its text, whose steps the model makes. A held arrow steps again after the
// model's delay, then at its interval.
class SpinEdit final : public ModelEdit {
  public:
    // decimalSeparator: what the view reads from the user's locale.
    SpinEdit(HWND parent, const form::ControlDescription& control, Scale scale,
             std::u16string decimalSeparator);
    ~SpinEdit() override;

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
    // The arrows inside the edit's frame, the text clear of them.
    void PlaceUpDown();

    static LRESULT CALLBACK UpDownProcedure(HWND upDown, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR, DWORD_PTR self);
    LRESULT HandleUpDownMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void RepeatStep();

    form::SpinFieldModel model_;
    std::u16string decimalSeparator_;
    Scale scale_;
    HWND upDown_ = nullptr;
    int heldSteps_ = 0;  // +1 or -1 while an arrow is held
    bool repeating_ = false;
};

}  // namespace win
