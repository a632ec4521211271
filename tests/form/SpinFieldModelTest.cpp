/*
 * Tests of SpinFieldModel that drive it as a control would: typing, selecting, pasting, deleting,
 * entering and leaving. They check the text, caret and selection it reports, the number it reads,
 * and whether its reply beeps or carries a state to show. EnteredField builds a field from a kind
 * and a start string written in the notation Describe prints, with '|' for the caret and brackets
 * for a selection, so script tables can state start and expected states the same way. The
 * parameterized suites replay those tables; the plain tests pin edge cases such as surrogate
 * pairs, 32-bit limits, the maximum length and the decimal separator.
 */
#include "SpinFieldModel.h"

#include <gtest/gtest.h>

#include <climits>

#include "FieldScripts.h"
#include "ModelScript.h"

namespace {

using fieldscripts::SpinReadingScript;
using fieldscripts::SpinTypingScript;
using modelscript::Describe;
using modelscript::Widen;

// A field holding start's text, entered by Tab, with start's caret.
form::SpinFieldModel EnteredField(const fieldscripts::SpinFieldKind& kind,
                                  const std::string& start) {
    form::SpinFieldModel field = modelscript::SpinModel(kind);
    field.SetText(Widen(modelscript::TextOf(start)));
    // The text is set before Enter and the caret placed after it, because entering by keyboard
    // selects the whole text; PlaceCaret must come last so the start string's own caret or
    // selection is what the script begins from.
    field.Enter(false);
    modelscript::PlaceCaret(field, start);
    return field;
}

class SpinTyping : public testing::TestWithParam<SpinTypingScript> {};

TEST_P(SpinTyping, EndsInTheExpectedStateWithTheExpectedBeeps) {
    const SpinTypingScript& script = GetParam();
    form::SpinFieldModel field = EnteredField(*script.field, script.start);

    const modelscript::Played played =
        modelscript::PlaySpin(field, script.keys, Widen(script.clipboard));

    // Stops the test before the state check when PlaySpin reports the keys as not known, so no
    // state comparison is made on a script it could not play.
    ASSERT_TRUE(played.known);
    // The expected text goes through Widen and then Narrow, so it reaches the same narrow form
    // that Describe returns for the field's state.
    EXPECT_EQ(Describe(field.State()), modelscript::Narrow(Widen(script.expected)));
    EXPECT_EQ(played.beeps, script.beeps);
}

INSTANTIATE_TEST_SUITE_P(Scripts, SpinTyping, testing::ValuesIn(fieldscripts::kSpinTyping),
                         [](const auto& info) { return modelscript::TestName(info.param.name); });

// A control may report a caret between the two UTF-16 units of a character; the model takes it
// as before the character, so that no edit cuts it.
TEST(SpinFieldModel, NeverPlacesTheCaretWithinACharacter) {
    form::SpinFieldModel field = modelscript::SpinModel(fieldscripts::kExperiments);
    // U+1F600 takes two UTF-16 units, so this text is three units long and offset 2 lies between
    // the two halves of the emoji.
    field.SetText(u"1\U0001F600");
    field.Select(2, 2);
    EXPECT_EQ(field.State().caret, 1);
    // The second argument is the decimal separator; '5' goes in at caret 1, giving '1', '5' and
    // then the pair, four units in all.
    field.Type(u"5", u",");
    EXPECT_EQ(field.State().text, u"15\U0001F600");
    // Offset 3 again falls inside the pair, so the start moves back to 2 and the selection covers
    // the whole character; pasting over it leaves 157.
    field.Select(3, 4);
    EXPECT_EQ(field.State().SelectionStart(), 2);
    EXPECT_EQ(field.State().SelectionEnd(), 4);
    field.Paste(u"7");
    EXPECT_EQ(field.State().text, u"157");
}

class SpinReading : public testing::TestWithParam<SpinReadingScript> {};

TEST_P(SpinReading, ReadsTheNumberOrOneAndBringsANumberIntoRangeOnLeaving) {
    const SpinReadingScript& script = GetParam();
    form::SpinFieldModel field = modelscript::SpinModel(fieldscripts::kExperiments);
    // The value is read straight from the text before Leave has had any chance to change it.
    field.SetText(Widen(script.text));
    EXPECT_EQ(field.Value(), script.value);

    // Leave may rewrite an out-of-range text, so both the text and the value are checked again
    // after it.
    field.Leave();

    EXPECT_EQ(modelscript::Narrow(field.State().text),
              modelscript::Narrow(Widen(script.textAfterLeaving)));
    EXPECT_EQ(field.Value(), script.valueAfterLeaving);
}

INSTANTIATE_TEST_SUITE_P(Scripts, SpinReading, testing::ValuesIn(fieldscripts::kSpinReading),
                         [](const auto& info) { return modelscript::TestName(info.param.name); });

struct NumberRow {
    const char16_t* text;
    std::optional<int> number;
};

TEST(SpinFieldModel, AWholeNumberIsASignAndDigitsWithinThirtyTwoBits) {
    const NumberRow rows[] = {
        {u"2147483647", INT_MAX},
        {u"2147483648", std::nullopt},
        {u"-2147483648", INT_MIN},
        {u"-2147483649", std::nullopt},
        {u"99999999999999999999", std::nullopt},
        {u"+0", 0},
        {u"+", std::nullopt},
        {u"1 ", std::nullopt},
        {u" 1", std::nullopt},
        {u"--1", std::nullopt},
        {u"\uFF11", std::nullopt},  // a full-width digit
    };
    for (const NumberRow& row : rows) {
        EXPECT_EQ(form::SpinFieldModel::WholeNumber(row.text), row.number)
            << modelscript::Narrow(row.text);
    }
}

// Steps and leaving stay within the range from the ends of the 32-bit values.
TEST(SpinFieldModel, StepsAndLeavingNeverOverflow) {
    form::SpinFieldModel field = modelscript::SpinModel(fieldscripts::kExperiments);
    field.SetText(u"2147483647");
    // For kExperiments these steps show a range of 1 to 1000: stepping up from INT_MAX lands on
    // 1000 and stepping down from INT_MIN lands on 1, with no wrap past the 32-bit ends.
    field.Step(1);
    EXPECT_EQ(field.Value(), 1000);
    field.SetText(u"-2147483648");
    field.Step(-1);
    EXPECT_EQ(field.Value(), 1);
    field.SetText(u"-2147483648");
    field.Leave();
    EXPECT_EQ(modelscript::Narrow(field.State().text), "1");
}

TEST(SpinFieldModel, ANumberWithinTheRangeIsNotRewrittenOnLeaving) {
    form::SpinFieldModel field = modelscript::SpinModel(fieldscripts::kExperiments);
    field.SetText(u"0500");
    // 0500 reads as 500, inside the range, so Leave returns nothing to show and keeps the leading
    // zero.
    EXPECT_FALSE(field.Leave().show);
    EXPECT_EQ(modelscript::Narrow(field.State().text), "0500");
}

TEST(SpinFieldModel, OnlyTheGivenDecimalSeparatorIsTaken) {
    form::SpinFieldModel field = EnteredField(fieldscripts::kExperiments, "|");
    // With ',' as the separator a typed '.' is refused with a beep; the same key is taken when '.'
    // is the separator, and so is U+066B when that is the separator.
    EXPECT_EQ(field.Type(u".", u",").signal, form::FieldSignal::Beep);
    EXPECT_EQ(field.Type(u".", u".").signal, form::FieldSignal::None);
    EXPECT_EQ(field.Type(u"\u066B", u"\u066B").signal, form::FieldSignal::None);
    // Narrow renders U+066B as '?', so the two separators that were taken read as ".?".
    EXPECT_EQ(modelscript::Narrow(field.State().text), ".?");
}

// The maximum length counts the text a typed or pasted text replaces.
TEST(SpinFieldModel, TheMaximumLengthCountsWhatIsReplaced) {
    form::SpinFieldModel field = EnteredField(fieldscripts::kExperiments, "1[00]0");
    // Typing 23 over the selected 00 keeps the length at 4 (4 - 2 + 2), which the field allows.
    EXPECT_EQ(field.Type(u"23", u",").signal, form::FieldSignal::None);
    EXPECT_EQ(Describe(field.State()), "123|0");

    field.Select(4, 4);
    // A fifth character would pass the maximum of 4, so the paste beeps and the field stays at
    // 1230 with the caret at its end.
    const form::FieldReply full = field.Paste(u"9");
    EXPECT_EQ(full.signal, form::FieldSignal::Beep);
    EXPECT_EQ(Describe(field.State()), "1230|");
}

TEST(SpinFieldModel, DeleteAtTheEndAndBackspaceAtTheStartChangeNothing) {
    form::SpinFieldModel field = EnteredField(fieldscripts::kExperiments, "100|");
    // Neither key has anything to remove, so neither reply carries a state to show, and the text
    // and caret are left as they were.
    EXPECT_FALSE(field.Delete().show);
    field.Select(0, 0);
    EXPECT_FALSE(field.Backspace().show);
    EXPECT_EQ(Describe(field.State()), "|100");
}

TEST(SpinFieldModel, EnteringByKeyboardSelectsTheWholeTextAClickDoesNot) {
    form::SpinFieldModel field = modelscript::SpinModel(fieldscripts::kItemCount);
    // Entering by keyboard replies with a state that selects all of the default 15; entering by
    // click replies with nothing to show.
    const form::FieldReply keyboard = field.Enter(false);
    ASSERT_TRUE(keyboard.show);
    EXPECT_EQ(Describe(*keyboard.show), "[15]");
    EXPECT_FALSE(field.Enter(true).show);
}

TEST(SpinFieldModel, ANotEditableFieldTakesNoPasteOrCut) {
    form::SpinFieldModel field = EnteredField(fieldscripts::kItemCount, "[15]");
    // The kItemCount field refuses paste and cut, and both calls return nothing to show.
    EXPECT_FALSE(field.TakesPasteAndCut());
    EXPECT_FALSE(field.Paste(u"7").show);
    EXPECT_FALSE(field.Cut().show);
}

}  // namespace
