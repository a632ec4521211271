/*
 * Converts between LinkSettings and the key=value text of a page link, with '&' between pairs.
 * ReadLink splits a fragment on '&' and hands each part to a Reader, which matches the key against
 * the money, count, blessed and seed tables. A valid value is stored; otherwise a refusal quoting
 * the part is recorded. So a reading keeps every acceptable setting and lists what it left alone,
 * and RequireAccepted turns any refusals into one LinkError. LinkFragment writes the same keys
 * back.
 */
#include "SettingsLink.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "FormDescription.h"
#include "NumberText.h"

namespace page {

namespace {

using calc::CountField;
using calc::MoneyField;

// MoneyFieldText pads to this width and ReadMoney refuses longer values, which keeps any accepted
// value far below the uint64 limit.
constexpr std::size_t kMostMoneyDigits = 12;
// Of the user's text, a refusal quotes this many characters at most.
constexpr std::size_t kMostQuotedCharacters = 60;

struct MoneyKey {
    std::string_view name;
    MoneyField field;
};

struct CountKey {
    std::string_view name;
    CountField field;
};

// The runner's option names. The keep-count has no place in the window, so none in a link.
constexpr MoneyKey kMoneyKeys[] = {
    {"item-price", MoneyField::ItemPrice},
    {"scroll-price", MoneyField::ScrollPrice},
    {"blessed-price", MoneyField::BlessedScrollPrice},
    {"crystals", MoneyField::CrystalsPerItem},
    {"crystal-price", MoneyField::CrystalPrice},
};
constexpr CountKey kCountKeys[] = {
    {"items", CountField::ItemCount},
    {"chance", CountField::ChancePercent},
    {"experiments", CountField::Experiments},
};
constexpr std::string_view kBlessedKey = "blessed";
constexpr std::string_view kSeedKey = "seed";

// Refuses empty text and any sign or space before from_chars sees it.
bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

template <typename Number>
std::optional<Number> WholeNumber(std::string_view text) {
    Number number{};
    if (!AllDigits(text)) {
        return std::nullopt;
    }
    // Digits alone may still overflow Number, e.g. 3000000000 as int32; from_chars then reports an
    // error and the result is none.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return number;
}

bool StartsCharacter(char byte) {
    // True for every byte that is not a UTF-8 continuation byte, so counting these counts
    // characters.
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// The part as the address shows it, control characters escaped; cut short, the last of its
// characters then an ellipsis.
std::string Quoted(std::string_view part) {
    const auto characterCount = std::count_if(part.begin(), part.end(), StartsCharacter);
    // A part of 61 characters is cut: when the 60th character starts, the ellipsis takes its
    // place, so 59 characters and the ellipsis show. A part of 60 or fewer is quoted whole.
    const bool cut = static_cast<std::size_t>(characterCount) > kMostQuotedCharacters;
    std::string quoted;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < part.size(); ++i) {
        const auto byte = static_cast<unsigned char>(part[i]);
        if (StartsCharacter(part[i]) && cut && ++characters == kMostQuotedCharacters) {
            quoted += "…";
            break;
        }
        // Control bytes and DEL become \x and two lowercase hex digits, e.g. a tab becomes \x09.
        if (byte < 0x20 || byte == 0x7F) {
            constexpr char kHex[] = "0123456789abcdef";
            quoted += "\\x";
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 0xF];
        } else {
            quoted += part[i];
        }
    }
    return "«" + quoted + "»";
}

std::string Refusal(std::string_view part, std::string_view why) {
    return calc::Joined({"Ссылка: ", Quoted(part), " — ", why});
}

class Reader {
  public:
    explicit Reader(LinkReading& reading) : reading_(reading) {}

    void Read(std::string_view part) {
        if (part.empty()) {
            return;  // "a=1&&b=2", or a fragment that ends in '&'
        }
        // The part splits at the first '='; any later '=' stays in the value and then fails its
        // value check.
        const auto equals = part.find('=');
        if (equals == std::string_view::npos) {
            Refuse(part, "нет значения после «=»");
            return;
        }
        const std::string_view key = part.substr(0, equals);
        const std::string_view value = part.substr(equals + 1);
        // A key counts as given once recognised, even when its value was refused, so a second
        // appearance is refused as a duplicate rather than read.
        if (std::find(given_.begin(), given_.end(), key) != given_.end()) {
            Refuse(part, calc::Joined({std::string(key), " уже задано раньше"}));
            return;
        }
        // At most one reader recognises a key; each returns true for its own key whether or not it
        // accepted the value.
        if (ReadMoney(part, key, value) || ReadCount(part, key, value) ||
            ReadBlessed(part, key, value) || ReadSeed(part, key, value)) {
            given_.push_back(key);
            return;
        }
        Refuse(part, "такой настройки нет");
    }

  private:
    bool ReadMoney(std::string_view part, std::string_view key, std::string_view value) {
        for (const MoneyKey& money : kMoneyKeys) {
            if (key != money.name) {
                continue;
            }
            const std::string_view label = form::AccessibleName(form::ControlOf(money.field));
            std::uint64_t& setting = reading_.settings.Money(money.field);
            // Twelve digits always fit in uint64, so the dereference below always has a value. For
            // example, 1500 stores 1500, while 13 digits or an empty value keep the earlier
            // setting, which the refusal shows padded and grouped.
            if (value.size() <= kMostMoneyDigits && AllDigits(value)) {
                setting = *WholeNumber<std::uint64_t>(value);
            } else {
                Refuse(part, calc::Joined({label, ": от 1 до 12 цифр; оставлено ",
                                           MoneyFieldText(setting)}));
            }
            return true;
        }
        return false;
    }

    bool ReadCount(std::string_view part, std::string_view key, std::string_view value) {
        for (const CountKey& count : kCountKeys) {
            if (key != count.name) {
                continue;
            }
            const form::ControlDescription& control = form::ControlOf(count.field);
            std::int32_t& setting = reading_.settings.Count(count.field);
            const std::optional<std::int32_t> number = WholeNumber<std::int32_t>(value);
            // The value must parse as int32 and lie within the spinner's range; otherwise the
            // earlier setting stays and the refusal states the range.
            if (number && *number >= control.spin.minimum && *number <= control.spin.maximum) {
                setting = *number;
            } else {
                Refuse(part, calc::Joined({form::AccessibleName(control), ": целое число от ",
                                           calc::IntText(control.spin.minimum), " до ",
                                           calc::IntText(control.spin.maximum), "; оставлено ",
                                           calc::IntText(setting)}));
            }
            return true;
        }
        return false;
    }

    bool ReadBlessed(std::string_view part, std::string_view key, std::string_view value) {
        if (key != kBlessedKey) {
            return false;
        }
        // Only the exact texts 0 and 1 are accepted; values such as true or 01 are refused.
        if (value == "0" || value == "1") {
            reading_.settings.blessed = value == "1";
        } else {
            Refuse(part,
                   calc::Joined({form::AccessibleName(form::Control(form::kBlessedControl)),
                                 ": 0 или 1; оставлено ", reading_.settings.blessed ? "1" : "0"}));
        }
        return true;
    }

    bool ReadSeed(std::string_view part, std::string_view key, std::string_view value) {
        if (key != kSeedKey) {
            return false;
        }
        // Any digits that fit in uint64 make a seed; a refused seed is not stored.
        if (const std::optional<std::uint64_t> seed = WholeNumber<std::uint64_t>(value)) {
            reading_.settings.seed = seed;
        } else {
            Refuse(part, calc::Joined({"зерно случайных чисел: целое число от 0 до ",
                                       std::to_string(std::numeric_limits<std::uint64_t>::max()),
                                       "; первый расчет возьмет зерно от часов"}));
        }
        return true;
    }

    void Refuse(std::string_view part, std::string_view why) {
        reading_.refusals.push_back(Refusal(part, why));
    }

    LinkReading& reading_;
    std::vector<std::string_view> given_;
};

}  // namespace

// Only the counts are set here, from their spin defaults; money, blessed and seed keep what
// LinkSettings' own initializers give.
LinkSettings LinkSettings::Initial() {
    LinkSettings settings;
    for (const CountKey& count : kCountKeys) {
        settings.Count(count.field) = form::ControlOf(count.field).spin.initial;
    }
    settings.Count(CountField::KeepCount) = form::ControlOf(CountField::KeepCount).spin.initial;
    return settings;
}

std::uint64_t& LinkSettings::Money(calc::MoneyField field) {
    return money[static_cast<std::size_t>(field)];
}

std::uint64_t LinkSettings::Money(calc::MoneyField field) const {
    return money[static_cast<std::size_t>(field)];
}

std::int32_t& LinkSettings::Count(calc::CountField field) {
    return counts[static_cast<std::size_t>(field)];
}

std::int32_t LinkSettings::Count(calc::CountField field) const {
    return counts[static_cast<std::size_t>(field)];
}

void LinkReading::RequireAccepted() const {
    if (refusals.empty()) {
        return;
    }
    std::string message;
    for (const std::string& refusal : refusals) {
        // Refusals are joined one per line, in the order their parts appear in the link.
        message += message.empty() ? "" : "\n";
        message += refusal;
    }
    throw LinkError(message);
}

std::string MoneyFieldText(std::uint64_t digits) {
    std::string text = std::to_string(digits);
    // Short numbers are padded with zeros to twelve digits before grouping, e.g. 1500 becomes
    // 000000001500; the min leaves a longer number unpadded.
    text.insert(0, kMostMoneyDigits - std::min(text.size(), kMostMoneyDigits), '0');
    return calc::GroupThousands(text);
}

LinkReading ReadLink(std::string_view fragment) {
    LinkReading reading;
    Reader reader(reading);
    while (!fragment.empty()) {
        const auto ampersand = fragment.find('&');
        // For the last part, find gives npos and substr takes the rest. A trailing '&' leaves
        // nothing more to read, and '&&' gives an empty part that Read skips.
        reader.Read(fragment.substr(0, ampersand));
        fragment = ampersand == std::string_view::npos ? std::string_view{}
                                                       : fragment.substr(ampersand + 1);
    }
    return reading;
}

std::string LinkFragment(const LinkSettings& settings) {
    std::string fragment;
    const auto add = [&fragment](std::string_view key, const std::string& value) {
        fragment += calc::Joined({fragment.empty() ? "" : "&", key, "=", value});
    };
    for (const MoneyKey& money : kMoneyKeys) {
        // Money is written as plain digits, without the padding and grouping the fields show;
        // ReadMoney reads these back.
        add(money.name, std::to_string(settings.Money(money.field)));
    }
    for (const CountKey& count : kCountKeys) {
        add(count.name, calc::IntText(settings.Count(count.field)));
    }
    add(kBlessedKey, settings.blessed ? "1" : "0");
    // Without a seed the key is left out, so a page that opens this link takes its first seed from
    // the clock.
    if (settings.seed) {
        add(kSeedKey, std::to_string(*settings.seed));
    }
    return fragment;
}

}  // namespace page
