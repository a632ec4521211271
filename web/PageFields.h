#pragma once

// The window's fields as the page holds them: a model for every money and spin field of the
// window's description, and the check box. The page's controls hand their events to these
// models and show what they answer.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "MoneyFieldModel.h"
#include "Settings.h"
#include "SettingsLink.h"
#include "SpinFieldModel.h"

namespace page {

class PageFields {
  public:
    // Each field as FormCreate leaves it.
    PageFields();

    // None for a name that is no field of that kind.
    form::MoneyFieldModel* MoneyFieldOf(std::string_view control);
    form::SpinFieldModel* SpinFieldOf(std::string_view control);
    form::MoneyFieldModel& Money(calc::MoneyField field);
    form::SpinFieldModel& Count(calc::CountField field);

    bool blessed = false;
    // Taken by the first START after a link gave it; until then a link copied carries it on.
    std::optional<std::uint64_t> seed;

    // The settings as a link says them: a money field's digits as the run reads them, a spin
    // field's value brought into its range as leaving it would.
    LinkSettings Settings() const;
    // Every field takes the link's value as a text set by the program; the seed too.
    void Apply(const LinkSettings& settings);

  private:
    std::array<form::MoneyFieldModel, 5> money_;  // in the order of calc::MoneyField
    std::vector<form::SpinFieldModel> counts_;    // in the order of calc::CountField
};

}  // namespace page
