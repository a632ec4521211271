/*
 * Holds the page's copy of the window's money fields, count spinners, blessed flag and run seed,
 * and converts them to and from LinkSettings. The constructor fills the money texts from the
 * form's creation texts and builds one spin model per count field. Settings reads the fields out
 * as a link carries them, and Apply writes a link's values back in. Apply also arms TakeStartSeed,
 * so the next start after a link reuses that link's seed.
 */
#include "PageFields.h"

#include <algorithm>
#include <string>

#include "FormDescription.h"
#include "NumberText.h"
#include "RandomSource.h"

namespace page {

namespace {

constexpr calc::MoneyField kMoneyFields[] = {
    calc::MoneyField::ItemPrice, calc::MoneyField::ScrollPrice,
    calc::MoneyField::BlessedScrollPrice, calc::MoneyField::CrystalsPerItem,
    calc::MoneyField::CrystalPrice};
// The constructor appends one spin model per entry in this order, and Count indexes counts_ by
// enum value, so this list must follow the enum's order.
constexpr calc::CountField kCountFields[] = {
    calc::CountField::ItemCount, calc::CountField::ChancePercent, calc::CountField::Experiments,
    calc::CountField::KeepCount};

// Each byte becomes one code unit, so only ASCII text comes through unchanged.
std::u16string Utf16(std::string_view ascii) {
    return {ascii.begin(), ascii.end()};
}

}  // namespace

PageFields::PageFields() {
    for (const form::CreationText& creation : form::CreationTexts()) {
        // Creation texts for controls that are no money field are skipped; count fields take their
        // start values from the spin settings below.
        if (form::MoneyFieldModel* field = MoneyFieldOf(creation.control)) {
            field->SetText(Utf16(creation.text));
        }
    }
    for (const calc::CountField field : kCountFields) {
        const form::SpinSettings& spin = form::ControlOf(field).spin;
        counts_.emplace_back(spin.minimum, spin.maximum, spin.initial, spin.editorEnabled,
                             spin.maxLength);
    }
}

form::MoneyFieldModel* PageFields::MoneyFieldOf(std::string_view control) {
    for (const calc::MoneyField field : kMoneyFields) {
        if (form::ControlOf(field).name == control) {
            return &Money(field);
        }
    }
    return nullptr;
}

form::SpinFieldModel* PageFields::SpinFieldOf(std::string_view control) {
    for (const calc::CountField field : kCountFields) {
        if (form::ControlOf(field).name == control) {
            return &Count(field);
        }
    }
    return nullptr;
}

form::MoneyFieldModel& PageFields::Money(calc::MoneyField field) {
    return money_[static_cast<std::size_t>(field)];
}

const form::MoneyFieldModel& PageFields::Money(calc::MoneyField field) const {
    return money_[static_cast<std::size_t>(field)];
}

form::SpinFieldModel& PageFields::Count(calc::CountField field) {
    return counts_[static_cast<std::size_t>(field)];
}

const form::SpinFieldModel& PageFields::Count(calc::CountField field) const {
    return counts_[static_cast<std::size_t>(field)];
}

LinkSettings PageFields::Settings() const {
    LinkSettings settings;
    for (const calc::MoneyField field : kMoneyFields) {
        // Only the digits of the text count, and a field with none gives 0.
        const std::string digits = calc::DigitsOnly(Money(field).FieldText());
        settings.Money(field) = digits.empty() ? 0 : std::stoull(digits);
    }
    for (const calc::CountField field : kCountFields) {
        const form::SpinFieldModel& count = Count(field);
        // The value is clamped in case it lies outside the spinner's range, e.g. 150 in a 1 to 100
        // field gives 100.
        settings.Count(field) = std::clamp(count.Value(), count.Minimum(), count.Maximum());
    }
    settings.blessed = blessed;
    settings.seed = seed;
    return settings;
}

void PageFields::Apply(const LinkSettings& settings) {
    for (const calc::MoneyField field : kMoneyFields) {
        Money(field).SetText(Utf16(MoneyFieldText(settings.Money(field))));
    }
    for (const calc::CountField field : kCountFields) {
        Count(field).SetText(Utf16(calc::IntText(settings.Count(field))));
    }
    blessed = settings.blessed;
    seed = settings.seed;
    // Only a link that carries a seed makes the next start use it.
    startTakesSeed_ = seed.has_value();
}

std::uint64_t PageFields::TakeStartSeed() {
    // After Apply with seed 42, the first call returns 42 and clears the flag, so the next call
    // draws from the clock; that seed is stored, so a link made afterwards repeats the latest run.
    if (!startTakesSeed_ || !seed) {
        seed = calc::ClockSeed();
    }
    startTakesSeed_ = false;
    return *seed;
}

}  // namespace page
