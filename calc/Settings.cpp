/*
 * Turns the money fields' texts into values, each through FieldValue, and checks such values,
 * naming the first field whose value is below 0 in a std::invalid_argument.
 */
#include "Settings.h"

#include <stdexcept>

#include "NumberText.h"

namespace calc {

namespace {

void RequireFieldValue(std::int32_t value, const char* name) {
    // An int32 never exceeds kLargestFieldValue, so below 0 is the only value out of range.
    if (value < 0) {
        throw std::invalid_argument(std::string("the ") + name + " must be 0 to " +
                                    std::to_string(kLargestFieldValue));
    }
}

}  // namespace

void RequireMoneySettings(const MoneySettings& money) {
    RequireFieldValue(money.itemPrice, "item price");
    RequireFieldValue(money.scrollPrice, "scroll price");
    RequireFieldValue(money.blessedScrollPrice, "blessed scroll price");
    RequireFieldValue(money.crystalsPerItem, "crystal count per item");
    RequireFieldValue(money.crystalPrice, "crystal price");
}

MoneySettings ReadMoneySettings(const SettingsSource& source) {
    const auto read = [&source](MoneyField field) {
        return FieldValue(source.MoneyFieldText(field));
    };
    MoneySettings money;
    money.itemPrice = read(MoneyField::ItemPrice);
    money.scrollPrice = read(MoneyField::ScrollPrice);
    money.blessedScrollPrice = read(MoneyField::BlessedScrollPrice);
    // Read before the crystal count: where both fail, the price's ConversionError is thrown.
    money.crystalPrice = read(MoneyField::CrystalPrice);
    money.crystalsPerItem = read(MoneyField::CrystalsPerItem);
    return money;
}

}  // namespace calc
