/*
 * Tests the money field model, a 15-position mask of four three-digit groups joined by
 * apostrophes. Shared scripts are played through ModelScript onto a field prepared by
 * EnteredField, and the state string, beeps and mask errors are compared with each row. The other
 * tests check that texts set from code and every edit keep the mask form, and that Tab, Enter or
 * losing the focus are refused with a mask error while a position is blank. They also check how
 * entering by keyboard differs from entering by mouse and which text Escape goes back to.
 */
#include "MoneyFieldModel.h"

#include <gtest/gtest.h>

#include "FieldScripts.h"
#include "ModelScript.h"

namespace {

using fieldscripts::MoneyEditingScript;
using fieldscripts::MoneyTextFromCode;
using modelscript::Describe;
using modelscript::Widen;

// A field holding start's text, entered by Tab, with start's caret.
form::MoneyFieldModel EnteredField(const std::string& start) {
    // Enter(false) is entering by keyboard, which selects the first position and makes this text
    // the one Escape goes back to; PlaceCaret then sets the selection the start string asks for.
    form::MoneyFieldModel field;
    field.SetText(Widen(modelscript::TextOf(start)));
    field.Enter(false);
    modelscript::PlaceCaret(field, start);
    return field;
}

class MoneyEditing : public testing::TestWithParam<MoneyEditingScript> {};

TEST_P(MoneyEditing, EndsInTheExpectedStateWithTheExpectedBeeps) {
    const MoneyEditingScript& script = GetParam();
    form::MoneyFieldModel field = EnteredField(script.start);

    const modelscript::Played played =
        modelscript::PlayMoney(field, script.keys, Widen(script.clipboard));

    // An ASSERT, so a script with an unknown key stops before its state is compared.
    ASSERT_TRUE(played.known);
    EXPECT_EQ(Describe(field.State()), script.expected);
    EXPECT_EQ(played.beeps, script.beeps);
    EXPECT_EQ(played.maskErrors, 0);
}

INSTANTIATE_TEST_SUITE_P(Scripts, MoneyEditing, testing::ValuesIn(fieldscripts::kMoneyEditing),
                         [](const auto& info) { return modelscript::TestName(info.param.name); });

class MoneyTextFromCodeTest : public testing::TestWithParam<MoneyTextFromCode> {};

TEST_P(MoneyTextFromCodeTest, TakesTheMaskFormAndReadsWithSpaces) {
    const MoneyTextFromCode& row = GetParam();
    form::MoneyFieldModel field;

    // Text set from code takes the mask form, and the field does not count it as an edit.
    field.SetText(Widen(row.text));

    EXPECT_EQ(modelscript::Narrow(field.State().text), row.shown);
    EXPECT_EQ(field.FieldText(), row.fieldText);
    EXPECT_FALSE(field.Edited());
}

INSTANTIATE_TEST_SUITE_P(Texts, MoneyTextFromCodeTest,
                         testing::ValuesIn(fieldscripts::kMoneyTextsFromCode),
                         [](const auto& info) { return modelscript::TestName(info.param.name); });

TEST(MoneyFieldModel, StartsAsTheEmptyMask) {
    const form::MoneyFieldModel field;
    // An empty field has blanks in the digit positions with the apostrophes in place, and it does
    // not hold the focus.
    EXPECT_EQ(field.FieldText(), "   '   '   '   ");
    EXPECT_FALSE(field.MustKeepFocus());
}

TEST(MoneyFieldModel, TextsFromCodeOfAnyKindKeepTheMaskForm) {
    form::MoneyFieldModel field;
    // Too long, with letters, all apostrophes, and with an embedded NUL kept by the length-3 view:
    // each still gives the mask form.
    for (const std::u16string_view text :
         {std::u16string_view(u"1234567890123456789"), std::u16string_view(u"Я1'2x3"),
          std::u16string_view(u"''''''''''''''''"), std::u16string_view(u"\0 9", 3)}) {
        field.SetText(text);
        EXPECT_TRUE(form::MoneyFieldModel::HasMaskForm(field.State().text))
            << modelscript::Narrow(text);
    }
    field.SetText(u"1234567890123456789");
    // Only the first twelve digits fit the mask, and the rest are dropped.
    EXPECT_EQ(field.FieldText(), "123'456'789'012");
}

// Typing and pasting never give the text another form, whatever the caret and the input.
TEST(MoneyFieldModel, NoEditBreaksTheMask) {
    const std::u16string_view pastes[] = {u"", u"7", u"'''", u"1'2'3'4'5", u"99999999999999999"};
    // Every anchor and caret from 0 to kLength, with each paste, followed by the same type,
    // backspace, apostrophe and delete; the ASSERT stops at the first broken case and names it.
    for (int anchor = 0; anchor <= form::MoneyFieldModel::kLength; ++anchor) {
        for (int caret = 0; caret <= form::MoneyFieldModel::kLength; ++caret) {
            for (const std::u16string_view pasted : pastes) {
                form::MoneyFieldModel field;
                field.SetText(u"123'456'789'012");
                field.Select(anchor, caret);
                field.Paste(pasted);
                field.Type(u'5');
                field.Backspace();
                field.Type(u'\'');
                field.Delete();
                ASSERT_TRUE(form::MoneyFieldModel::HasMaskForm(field.State().text))
                    << anchor << " " << caret << " " << modelscript::Narrow(pasted);
                ASSERT_LE(field.State().caret, form::MoneyFieldModel::kLength);
            }
        }
    }
}

TEST(MoneyFieldModel, ASelectionOutsideTheTextIsKeptWithinIt) {
    form::MoneyFieldModel field = EnteredField("000'000'000'000|");
    // Both ends are clamped to the text, which selects all of it.
    field.Select(-3, 40);
    EXPECT_EQ(Describe(field.State()), "[000'000'000'000]");
}

struct LeavingRow {
    const char* name;
    const char* start;
    const char* keys;
    int maskErrors;
    bool left;
    const char* state;
};

class MoneyLeaving : public testing::TestWithParam<LeavingRow> {};

// Tab or Enter ask the field to give up the focus after the keys.
TEST_P(MoneyLeaving, KeepsTheFocusWhileAnEditLeftAPositionUnfilled) {
    const LeavingRow& row = GetParam();
    form::MoneyFieldModel field = EnteredField(row.start);

    const modelscript::Played played = modelscript::PlayMoney(field, row.keys, u"");

    ASSERT_TRUE(played.known);
    EXPECT_EQ(played.maskErrors, row.maskErrors);
    EXPECT_EQ(played.left, row.left);
    // MustKeepFocus is expected to hold exactly when the field refused to leave.
    EXPECT_EQ(field.MustKeepFocus(), !row.left);
    EXPECT_EQ(Describe(field.State()), row.state);
}

// Typing overwrites, so 5 at the start gives 5|00, and Del leaves a blank '_'. A refusal selects
// the first blank: in the first of two blanks, Del at 9 and Backspace over 8 leave two blanks, and
// 8 is selected. Each refused try counts one mask error, and after Escape or a refilled blank the
// field leaves.
const LeavingRow kLeavingRows[] = {
    {"unedited", "|000'000'000'000", "<Tab>", 0, true, "|000'000'000'000"},
    {"unedited, blank from code", "|___'___'___'___", "<Tab>", 0, true, "|___'___'___'___"},
    {"complete edit", "|000'000'000'000", "5 <Tab>", 0, true, "5|00'000'000'000"},
    {"refilled", "|000'000'000'000", "5 <Del> 0 <Tab>", 0, true, "50|0'000'000'000"},
    {"blank", "|000'000'000'000", "<Del> <Tab>", 1, false, "[_]00'000'000'000"},
    {"blank on Enter", "|000'000'000'000", "5 <Del> <Enter>", 1, false, "5[_]0'000'000'000"},
    {"first of two blanks", "000'000'0|00'000", "<Del> <BS> <Tab>", 1, false, "000'000'[_]_0'000"},
    {"each try", "|000'000'000'000", "<Del> <Tab> <Tab> <Enter>", 3, false, "[_]00'000'000'000"},
    {"Escape abandons", "|000'000'000'000", "5 <Del> <Esc> <Tab>", 0, true, "[0]00'000'000'000"},
    {"mended after the error", "|000'000'000'000", "5 <Del> <Tab> 7 <Tab>", 1, true,
     "57|0'000'000'000"},
};

INSTANTIATE_TEST_SUITE_P(Rows, MoneyLeaving, testing::ValuesIn(kLeavingRows),
                         [](const auto& info) { return modelscript::TestName(info.param.name); });

TEST(MoneyFieldModel, LosingTheFocusUnaskedRaisesTheMaskErrorToo) {
    form::MoneyFieldModel field = EnteredField("|000'000'000'000");
    field.Delete();

    // Leave, the unasked loss of focus, is refused the same way and returns a state to show with
    // the blank selected.
    const form::FieldReply reply = field.Leave();

    EXPECT_EQ(reply.signal, form::FieldSignal::MaskError);
    ASSERT_TRUE(reply.show);
    EXPECT_EQ(Describe(*reply.show), "[_]00'000'000'000");
}

TEST(MoneyFieldModel, EnteringByKeyboardSelectsTheFirstPositionAClickDoesNot) {
    form::MoneyFieldModel byKeyboard;
    byKeyboard.SetText(u"000'000'000'000");
    const form::FieldReply keyboard = byKeyboard.Enter(false);
    ASSERT_TRUE(keyboard.show);
    EXPECT_EQ(Describe(*keyboard.show), "[0]00'000'000'000");

    form::MoneyFieldModel byMouse;
    // Entering by mouse returns no state to show.
    EXPECT_FALSE(byMouse.Enter(true).show);
}

// Escape brings back the text the field had when it was last entered: a field that was left is
// edited anew when entered again, one whose focus only went to a box and back is not.
TEST(MoneyFieldModel, EscapeGoesBackToTheTextOfTheLastEntering) {
    form::MoneyFieldModel field = EnteredField("|000'000'000'000");
    field.Type(u'5');
    // Leaving after a complete edit shows nothing; entering again takes 500'000'000'000 as the
    // text to go back to.
    ASSERT_FALSE(field.Leave().show);
    field.Enter(false);
    field.Type(u'7');
    field.Enter(false);  // never left: the same editing
    field.Type(u'8');

    // Escape undoes the 7 and the 8 together, going back to the text of the last real entering,
    // and clears Edited.
    field.Escape();

    EXPECT_EQ(modelscript::Narrow(field.State().text), "500'000'000'000");
    EXPECT_FALSE(field.Edited());
}

TEST(MoneyFieldModel, EscapeWorksWhereTheEnteringWentUnreported) {
    form::MoneyFieldModel field;
    field.SetText(u"000'000'100'000");
    field.Select(0, 0);
    field.Type(u'5');
    field.Type(u'5');
    // Backspace blanks the position before the caret rather than shifting the text, so 5, 5 and
    // Backspace give 5_0; without any Enter, Escape goes back to the text set from code.
    field.Backspace();
    ASSERT_EQ(modelscript::Narrow(field.State().text), "5_0'000'100'000");

    field.Escape();

    EXPECT_EQ(modelscript::Narrow(field.State().text), "000'000'100'000");
}

TEST(MaskError, HasTheMessageOfTheMask) {
    EXPECT_STREQ(form::MaskError().what(),
                 "Invalid input value.  Use escape key to abandon changes");
}

}  // namespace
