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
    const form::MoneyFieldModel& Money(calc::MoneyField field) const;
    form::SpinFieldModel& Count(calc::CountField field);
    const form::SpinFieldModel& Count(calc::CountField field) const;

    bool blessed = false;
    // The seed a link copied now carries: the opened link's, then that of the last START.
    std::optional<std::uint64_t> seed;
    // The seed of a START, kept in seed: the opened link's, the first time after it gave one, and
    // otherwise one from the clock.
    std::uint64_t TakeStartSeed();

    // The settings as a link says them: a money field's digits as the run reads them, a spin
    // field's value brought into its range as leaving it would.
    LinkSettings Settings() const;
    // Every field takes the link's value as a text set by the program; the seed too.
    void Apply(const LinkSettings& settings);

  private:
    std::array<form::MoneyFieldModel, 5> money_;  // in the order of calc::MoneyField
    std::vector<form::SpinFieldModel> counts_;    // in the order of calc::CountField
    bool startTakesSeed_ = false;
};

}  // namespace page
