#pragma once

// Each control of the description has a child window ID of its own, found by its name: the
// window uses it to tell its controls apart, its tests to find them.

#include <stdexcept>
#include <string_view>

#include "FormDescription.h"

namespace win {

inline constexpr int kFirstControlId = 100;

inline int ControlId(std::string_view name) {
    const auto controls = form::Controls();
    for (std::size_t index = 0; index < controls.size(); ++index) {
        if (controls[index].name == name) {
            return kFirstControlId + static_cast<int>(index);
        }
    }
    throw std::out_of_range("no control of the window has that name");
}

}  // namespace win
