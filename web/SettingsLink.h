#pragma once

// The page's address after '#': the settings, and the seed of the first START, as the runner's
// long options without their dashes, "item-price=50000&items=30&chance=70&blessed=1&seed=7".
// A player sends it to show another the same calculation.

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Settings.h"

namespace page {

// Everything a link can say; what it leaves out stays at the window's initial value.
struct LinkSettings {
    // The digits of each money field as a number of at most twelve digits, in the order of
    // calc::MoneyField.
    std::array<std::uint64_t, 5> money{};
    // The spin fields' values, in the order of calc::CountField.
    std::array<std::int32_t, 4> counts{};
    bool blessed = false;
    std::optional<std::uint64_t> seed;

    // The initial values of the window's description, without a seed.
    static LinkSettings Initial();

    std::uint64_t& Money(calc::MoneyField field);
    std::uint64_t Money(calc::MoneyField field) const;
    std::int32_t& Count(calc::CountField field);
    std::int32_t Count(calc::CountField field) const;
    friend bool operator==(const LinkSettings&, const LinkSettings&) = default;
};

// A link's value that the page refuses, which leaves the setting as it was.
class LinkError : public std::runtime_error {
  public:
    explicit LinkError(const std::string& message) : std::runtime_error(message) {}
};

// What a link read: the settings it gives, every other one initial, and a line for each part
// that was refused.
struct LinkReading {
    LinkSettings settings = LinkSettings::Initial();
    std::vector<std::string> refusals;

    // Throws LinkError with the refusals, one a line, when there are any.
    void RequireAccepted() const;
};

// The money field's text of a number of at most twelve digits: 50000 is "000'000'050'000".
std::string MoneyFieldText(std::uint64_t digits);

// The fragment without its '#'.
LinkReading ReadLink(std::string_view fragment);
// Every setting, and the seed when there is one.
std::string LinkFragment(const LinkSettings& settings);

}  // namespace page
