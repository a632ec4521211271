#include "BudgetFieldModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "FieldScripts.h"
#include "ModelScript.h"

namespace {

using fieldscripts::BudgetEditingScript;
using modelscript::Describe;
using modelscript::Widen;

class BudgetEditing : public testing::TestWithParam<BudgetEditingScript> {};

TEST_P(BudgetEditing, EndsInTheExpectedStateWithTheExpectedBeeps) {
    const BudgetEditingScript& script = GetParam();
    form::BudgetFieldModel field;
    field.SetText(Widen(modelscript::TextOf(script.start)));
    modelscript::PlaceCaret(field, script.start);

    const modelscript::Played played =
        modelscript::PlayBudget(field, script.keys, Widen(script.clipboard));

    ASSERT_TRUE(played.known);
    EXPECT_EQ(Describe(field.State()), modelscript::Narrow(Widen(script.expected)));
    EXPECT_EQ(played.beeps, script.beeps);
}

INSTANTIATE_TEST_SUITE_P(Scripts, BudgetEditing, testing::ValuesIn(fieldscripts::kBudgetEditing),
                         [](const auto& info) { return modelscript::TestName(info.param.name); });

// Empty is no budget; leading zeros count for nothing; what a control was given beyond the
// model's rules is no budget either, rather than a number read from part of it.
TEST(BudgetFieldModel, ReadsTheBudgetItHolds) {
    struct Case {
        std::u16string text;
        std::optional<std::int64_t> budget;
    };
    const Case cases[] = {
        {u"", std::nullopt},
        {u"0", 0},
        {u"007", 7},
        {u"1000000", 1'000'000},
        {u"999999999999999999", 999'999'999'999'999'999},
        {u"1000000000000000000", std::nullopt},
        {u"12a", std::nullopt},
        {u"1'000", std::nullopt},
    };
    for (const Case& c : cases) {
        form::BudgetFieldModel field;
        field.SetText(c.text);
        EXPECT_EQ(field.Budget(), c.budget) << modelscript::Narrow(c.text);
    }
}

// A view whose control makes the edit itself inserts what the model takes.
TEST(BudgetFieldModel, SaysWhatAPasteOrATypedTextPutsInPlace) {
    form::BudgetFieldModel field;
    field.SetText(u"12345");
    field.Select(1, 3);
    EXPECT_EQ(field.TakenPart(u"9 876"), u"9876");
    EXPECT_EQ(field.TakenPart(u"1\u00A0000"), u"1000");
    EXPECT_EQ(field.TakenPart(u"x"), std::nullopt);
    // 3 digits kept and 15 more fill the field; 16 are too many.
    EXPECT_EQ(field.TakenPart(u"123456789012345"), u"123456789012345");
    EXPECT_EQ(field.TakenPart(u"1234567890123456"), std::nullopt);
    EXPECT_EQ(field.TakenPart(u"' '"), u"");
}

}  // namespace
