/*
 * Checks reading and writing of the settings link and the page fields that feed it. ReadLink
 * starts from LinkSettings::Initial and splits the fragment at "&", skipping empty parts. It
 * applies each name=value part it accepts and, for each part it refuses, keeps a message and
 * leaves that setting as it was. RequireAccepted throws a LinkError whose text is those messages
 * joined by "\n". LinkFragment writes settings in a fixed order that ReadLink reads back to equal
 * settings. PageFields applies settings to its fields and gives back what a run would read from
 * them.
 */
#include "SettingsLink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PageFields.h"

namespace page {
namespace {

using calc::CountField;
using calc::MoneyField;

// Initial settings with one change applied. The tests' lambdas capture nothing, so they convert to
// this plain function pointer.
LinkSettings Given(void (*change)(LinkSettings&)) {
    LinkSettings settings = LinkSettings::Initial();
    change(settings);
    return settings;
}

TEST(LinkSettings, StartAtTheWindowsInitialValues) {
    const LinkSettings initial = LinkSettings::Initial();
    EXPECT_EQ(initial.Count(CountField::ItemCount), 15);
    EXPECT_EQ(initial.Count(CountField::ChancePercent), 40);
    EXPECT_EQ(initial.Count(CountField::Experiments), 100);
    EXPECT_EQ(initial.Count(CountField::KeepCount), 1);
    // All five money values start at zero, and the seed starts empty rather than zero.
    EXPECT_EQ(initial.money, (std::array<std::uint64_t, 5>{}));
    EXPECT_FALSE(initial.blessed);
    EXPECT_FALSE(initial.seed);
}

// A fragment together with the exact settings it must give; the name becomes the test's name.
struct AcceptedLink {
    const char* name;
    const char* fragment;
    LinkSettings settings;
};

class ReadingAcceptedLinks : public testing::TestWithParam<AcceptedLink> {};

TEST_P(ReadingAcceptedLinks, GivesTheSettingsAndLeavesTheRestInitial) {
    const LinkReading reading = ReadLink(GetParam().fragment);
    // Compared as a vector, so a failure prints any refusals that came up.
    EXPECT_EQ(reading.refusals, std::vector<std::string>());
    EXPECT_EQ(reading.settings, GetParam().settings);
    EXPECT_NO_THROW(reading.RequireAccepted());
}

INSTANTIATE_TEST_SUITE_P(
    Links, ReadingAcceptedLinks,
    testing::Values(
        AcceptedLink{"empty", "", LinkSettings::Initial()},
        AcceptedLink{"a whole calculation with its seed",
                     "item-price=50000&scroll-price=1500&items=30&chance=70&experiments=1000&"
                     "blessed=1&seed=7",
                     Given([](LinkSettings& s) {
                         // Only the settings named in the fragment differ from Initial; the
                         // others, the rest of the money among them, stay as they were.
                         s.Money(MoneyField::ItemPrice) = 50000;
                         s.Money(MoneyField::ScrollPrice) = 1500;
                         s.Count(CountField::ItemCount) = 30;
                         s.Count(CountField::ChancePercent) = 70;
                         s.Count(CountField::Experiments) = 1000;
                         s.blessed = true;
                         s.seed = 7;
                     })},
        AcceptedLink{"every money field, twelve digits and leading zeros",
                     "blessed-price=999999999999&crystals=0012&crystal-price=2147483648",
                     Given([](LinkSettings& s) {
                         // Twelve nines is the longest money value accepted, and leading zeros are
                         // dropped, so "0012" gives 12. 2'147'483'648 is one past the largest int,
                         // so money values are wider than int.
                         s.Money(MoneyField::BlessedScrollPrice) = 999'999'999'999;
                         s.Money(MoneyField::CrystalsPerItem) = 12;
                         s.Money(MoneyField::CrystalPrice) = 2'147'483'648;
                     })},
        AcceptedLink{"the ends of the ranges", "items=1&chance=100&experiments=1&seed=0",
                     Given([](LinkSettings& s) {
                         // The lower ends of items and experiments, the upper end of chance, and
                         // seed 0, which is a set seed and not the same as no seed.
                         s.Count(CountField::ItemCount) = 1;
                         s.Count(CountField::ChancePercent) = 100;
                         s.Count(CountField::Experiments) = 1;
                         s.seed = 0;
                     })},
        AcceptedLink{"the largest seed, empty parts skipped", "&seed=18446744073709551615&&",
                     Given([](LinkSettings& s) { s.seed = 18446744073709551615u; })}),
    [](const auto& info) {
        // gtest names allow only letters, digits and underscores, so every other byte becomes "_",
        // e.g. "a sign" gives "a_sign". The cast to unsigned char keeps isalnum defined for bytes
        // above 127.
        std::string name = info.param.name;
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

// A fragment with one bad part and the exact refusal message expected for it.
struct RefusedLink {
    const char* name;
    const char* fragment;
    const char* refusal;
};

class ReadingRefusedLinks : public testing::TestWithParam<RefusedLink> {};

TEST_P(ReadingRefusedLinks, KeepTheSettingAndSayWhy) {
    const LinkReading reading = ReadLink(GetParam().fragment);
    // Each refused fragment gives exactly one message, and RequireAccepted must throw a LinkError
    // with that same text.
    ASSERT_EQ(reading.refusals.size(), 1u);
    EXPECT_EQ(reading.refusals.front(), GetParam().refusal);
    try {
        reading.RequireAccepted();
        // Reached only when RequireAccepted returned without throwing.
        ADD_FAILURE() << "accepted";
    } catch (const LinkError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().refusal);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Links, ReadingRefusedLinks,
    testing::Values(
        RefusedLink{"items below the range", "items=0",
                    "Ссылка: «items=0» — количество предметов: целое число от 1 до 30; "
                    "оставлено 15"},
        RefusedLink{"chance above the range", "chance=101",
                    "Ссылка: «chance=101» — вероятность удачной заточки: целое число от 1 до "
                    "100; оставлено 40"},
        RefusedLink{"experiments not a number", "experiments=1e3",
                    "Ссылка: «experiments=1e3» — кол-во экспериментов: целое число от 1 до 1000; "
                    "оставлено 100"},
        RefusedLink{"a sign", "items=+5",
                    "Ссылка: «items=+5» — количество предметов: целое число от 1 до 30; "
                    "оставлено 15"},
        RefusedLink{"thirteen digits", "item-price=1234567890123",
                    "Ссылка: «item-price=1234567890123» — стоимость предмета: от 1 до 12 цифр; "
                    "оставлено 000'000'000'000"},
        RefusedLink{"money with a grouping mark", "scroll-price=1'500",
                    "Ссылка: «scroll-price=1'500» — стоимость скрола: от 1 до 12 цифр; "
                    "оставлено 000'000'000'000"},
        RefusedLink{"an empty value", "crystals=",
                    "Ссылка: «crystals=» — кол-во кристаллов если сломается.: от 1 до 12 цифр; "
                    "оставлено 000'000'000'000"},
        RefusedLink{"blessed neither 0 nor 1", "blessed=yes",
                    "Ссылка: «blessed=yes» — Использовать blessed скролы после +3: 0 или 1; "
                    "оставлено 0"},
        RefusedLink{"a seed past 64 bits", "seed=18446744073709551616",
                    "Ссылка: «seed=18446744073709551616» — зерно случайных чисел: целое число от "
                    "0 до 18446744073709551615; первый расчет возьмет зерно от часов"},
        RefusedLink{"no such setting", "keep-count=2",
                    "Ссылка: «keep-count=2» — такой настройки нет"},
        RefusedLink{"no value", "blessed", "Ссылка: «blessed» — нет значения после «=»"},
        RefusedLink{"a setting given twice", "items=5&items=6",
                    "Ссылка: «items=6» — items уже задано раньше"},
        RefusedLink{"control characters escaped", "a\x1b=1",
                    "Ссылка: «a\\x1b=1» — такой настройки нет"},
        RefusedLink{"long text cut",
                    "x=1234567890123456789012345678901234567890123456789012345678901234567890",
                    "Ссылка: «x=123456789012345678901234567890123456789012345678901234567…» — "
                    "такой настройки нет"}),
    [](const auto& info) {
        // The same name cleaning as for the accepted links.
        std::string name = info.param.name;
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST(ReadLink, KeepsWhatItAcceptedBesideWhatItRefused) {
    // items=31 and blessed=2 are refused and keep their initial values, while chance and
    // item-price are still taken from the same fragment.
    const LinkReading reading = ReadLink("items=31&chance=70&blessed=2&item-price=5");
    EXPECT_EQ(reading.settings, Given([](LinkSettings& s) {
                  s.Count(CountField::ChancePercent) = 70;
                  s.Money(MoneyField::ItemPrice) = 5;
              }));
    ASSERT_EQ(reading.refusals.size(), 2u);
    try {
        reading.RequireAccepted();
        ADD_FAILURE() << "accepted";
    } catch (const LinkError& error) {
        // With more than one refusal, the error joins them in fragment order with "\n" and no
        // trailing newline.
        EXPECT_EQ(std::string(error.what()), reading.refusals[0] + "\n" + reading.refusals[1]);
    }
}

TEST(LinkFragment, WritesEverySettingAndReadsBackTheSame) {
    LinkSettings settings = LinkSettings::Initial();
    // Initial settings write all nine settings, money first and then items, chance, experiments
    // and blessed. No seed part is written while the seed is empty.
    EXPECT_EQ(LinkFragment(settings),
              "item-price=0&scroll-price=0&blessed-price=0&crystals=0&crystal-price=0&items=15&"
              "chance=40&experiments=100&blessed=0");
    // The largest twelve-digit money value, to check that it is written as plain digits with no
    // grouping marks.
    settings.Money(MoneyField::ItemPrice) = 999'999'999'999;
    settings.Money(MoneyField::CrystalPrice) = 300;
    settings.Count(CountField::ItemCount) = 30;
    settings.blessed = true;
    // The largest 64-bit seed, which is written last and must read back unchanged.
    settings.seed = 18446744073709551615u;
    const std::string fragment = LinkFragment(settings);
    EXPECT_EQ(fragment,
              "item-price=999999999999&scroll-price=0&blessed-price=0&crystals=0&"
              "crystal-price=300&items=30&chance=40&experiments=100&blessed=1&"
              "seed=18446744073709551615");
    const LinkReading reading = ReadLink(fragment);
    EXPECT_TRUE(reading.refusals.empty());
    // The round trip gives back settings equal to those written, seed included, with no refusals.
    EXPECT_EQ(reading.settings, settings);
}

TEST(PageFields, StartAsFormCreateLeavesTheWindow) {
    PageFields fields;
    // A money field's text is twelve digits in groups of three with apostrophes, e.g. 50000 gives
    // "000'000'050'000".
    EXPECT_EQ(fields.Money(MoneyField::ItemPrice).FieldText(), "000'000'000'000");
    // Fields are looked up by control name. A name that belongs to the other kind of field, or to
    // no field, gives nullptr.
    EXPECT_EQ(fields.MoneyFieldOf("MaskEdit6"), &fields.Money(MoneyField::CrystalPrice));
    EXPECT_EQ(fields.SpinFieldOf("SpinEdit3"), &fields.Count(CountField::Experiments));
    EXPECT_EQ(fields.MoneyFieldOf("SpinEdit3"), nullptr);
    EXPECT_EQ(fields.SpinFieldOf("Memo1"), nullptr);
    // New fields read back exactly the link's initial settings.
    EXPECT_EQ(fields.Settings(), LinkSettings::Initial());
}

TEST(PageFields, TakeALinksSettingsAndGiveThemBack) {
    PageFields fields;
    const LinkReading reading =
        ReadLink("item-price=50000&crystals=7&items=30&chance=70&blessed=1&seed=9");
    fields.Apply(reading.settings);
    EXPECT_EQ(fields.Money(MoneyField::ItemPrice).FieldText(), "000'000'050'000");
    EXPECT_EQ(fields.Money(MoneyField::CrystalsPerItem).FieldText(), "000'000'000'007");
    // Applying settings sets the text without marking the field as edited.
    EXPECT_FALSE(fields.Money(MoneyField::ItemPrice).Edited());
    EXPECT_EQ(fields.Count(CountField::ItemCount).Value(), 30);
    EXPECT_TRUE(fields.blessed);
    EXPECT_EQ(fields.Settings(), reading.settings);
}

// What a link copied says is what a run would read now: a field being edited by its digits, a
// spin field's value brought into its range.
TEST(PageFields, SayInALinkWhatARunWouldRead) {
    PageFields fields;
    form::MoneyFieldModel& price = fields.Money(MoneyField::ItemPrice);
    // In editing, the field's fifteen characters are selected and replaced by "12". Settings then
    // reads 12 from the digits typed, not from the masked text.
    price.Enter(false);
    price.Select(0, 15);
    price.Paste(u"12");
    fields.Count(CountField::Experiments).SetText(u"5000");
    fields.Count(CountField::ChancePercent).SetText(u"abc");
    const LinkSettings settings = fields.Settings();
    EXPECT_EQ(settings.Money(MoneyField::ItemPrice), 12u);
    // 5000 experiments is brought down to the top of the range, 1000. The unreadable "abc" in
    // chance gives 1, the bottom of its range.
    EXPECT_EQ(settings.Count(CountField::Experiments), 1000);
    EXPECT_EQ(settings.Count(CountField::ChancePercent), 1);
}

}  // namespace
}  // namespace page
