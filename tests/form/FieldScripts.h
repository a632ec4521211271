#pragma once

// Scripts of the money and spin fields, free of any toolkit: the form tests play them on the
// field models, the window tests on the Qt widgets, so a view that drops a rule fails the same
// row.
//
// A field's state: "12|3" has the caret after "2", "1[23]" has "2" and "3" selected. Keys are
// space-separated tokens: "<Del>" and the other named keys, and any other token types its
// characters. "<Sep>" stands for the decimal separator wherever it appears. Texts are UTF-8, and
// the caret and selection count UTF-16 units, as the edit controls do: "😀" takes two.

namespace fieldscripts {

inline constexpr const char* kSeparatorToken = "<Sep>";

// Played in a money field entered by Tab, with its text and caret set to start first.
struct MoneyEditingScript {
    const char* name;
    const char* start;
    const char* clipboard;
    const char* keys;
    const char* expected;
    int beeps;
};

inline constexpr MoneyEditingScript kMoneyEditing[] = {
    {"a digit overwrites and moves on", "|000'000'000'000", "", "1 2", "12|0'000'000'000", 0},
    {"the third digit skips the apostrophe", "|000'000'000'000", "", "123", "123'|000'000'000", 0},
    {"a digit before an apostrophe goes past it", "000|'000'000'000", "", "5", "000'5|00'000'000",
     0},
    {"the last position, then no more", "000'000'000'00|0", "", "9 8", "000'000'000'009|", 1},
    {"a digit over a selection blanks it first", "000'0[00'00]0'000", "", "7", "000'07|_'__0'000",
     0},
    {"letters, signs and space are refused", "|000'000'000'000", "", "a - + <Space>",
     "|000'000'000'000", 4},
    {"an apostrophe jumps to the next group", "0|00'000'000'000", "", "'", "000'|000'000'000", 0},
    {"an apostrophe at a group's end", "000|'000'000'000", "", "'", "000'|000'000'000", 0},
    {"an apostrophe at a group's start goes on", "000'|000'000'000", "", "'", "000'000'|000'000",
     0},
    {"apostrophes to the last group, then a beep", "|000'000'000'000", "", "' ' ' '",
     "000'000'000'|000", 1},
    {"typing after jumps", "|000'000'000'000", "", "' ' 1", "000'000'1|00'000", 0},
    {"Delete blanks without shifting", "000'0|00'000'000", "", "<Del> <Del>", "000'0|_0'000'000",
     0},
    {"Delete on an apostrophe does nothing", "000|'000'000'000", "", "<Del>", "000|'000'000'000",
     0},
    {"Backspace blanks the position before", "000'00|0'000'000", "", "<BS>", "000'0|_0'000'000", 0},
    {"Backspace steps over an apostrophe", "000'|000'000'000", "", "<BS>", "00|_'000'000'000", 0},
    {"Backspace at the start does nothing", "|000'000'000'000", "", "<BS>", "|000'000'000'000", 0},
    {"Delete blanks a selection", "[000'0]00'000'000", "", "<Del>", "|___'_00'000'000", 0},
    {"Shift and arrows select", "|000'000'000'000", "", "<S-Right> <S-Right> <BS>",
     "|__0'000'000'000", 0},
    {"paste fills from the caret", "|000'000'000'000", "123456789012", "<C-v>", "123'456'789'012|",
     0},
    {"paste of a text with the mask's apostrophes", "|000'000'000'000", "123'456'789'012", "<C-v>",
     "123'456'789'012|", 0},
    {"paste drops other characters", "000'|000'000'000", "1 2a3", "<C-v>", "000'123'|000'000", 0},
    {"paste stops at the end", "000'000'000'0|00", "98765", "<C-v>", "000'000'000'098|", 0},
    {"a pasted apostrophe moves to the next group", "|000'000'000'000", "1'5", "<C-v>",
     "100'5|00'000'000", 0},
    {"paste over a selection", "[000]'000'000'000", "7", "<C-v>", "7|__'000'000'000", 0},
    {"paste without a digit is refused", "0|00'000'000'000", "abc", "<C-v>", "0|00'000'000'000", 1},
    {"paste drops a character of two units", "|000'000'000'000", "😀5", "<C-v>", "5|00'000'000'000",
     0},
    {"cut blanks, paste puts back", "[000]'000'000'000", "", "<C-x> <C-v>", "000'|000'000'000", 0},
    {"Escape restores the text before editing", "|000'000'000'000", "", "5 <Del> <Esc>",
     "[0]00'000'000'000", 0},
    {"Escape without an edit keeps the caret", "0|00'000'000'000", "", "<Esc>", "0|00'000'000'000",
     0},
    {"undo restores like Escape", "|000'000'000'000", "", "5 <C-z>", "[0]00'000'000'000", 0},
    {"Enter with every position filled", "|000'000'000'000", "", "5 <Enter>", "5|00'000'000'000",
     0},
};

// A text the program sets: what the field shows and the text the run reads from it.
struct MoneyTextFromCode {
    const char* name;
    const char* text;
    const char* shown;
    const char* fieldText;
};

inline constexpr MoneyTextFromCode kMoneyTextsFromCode[] = {
    {"the initial text", "000'000'000'000", "000'000'000'000", "000'000'000'000"},
    {"empty: the empty mask", "", "___'___'___'___", "   '   '   '   "},
    {"digits fill from the first position", "12", "12_'___'___'___", "12 '   '   '   "},
    {"the field text gives the same text back", "000'0 0'000'000", "000'0_0'000'000",
     "000'0 0'000'000"},
};

// The spin fields of the scripts: the item count (not editable by typing) and the experiments.
struct SpinFieldKind {
    const char* name;
    int minimum;
    int maximum;
    int initial;
    bool editorEnabled;
    int maxLength;
};

inline constexpr SpinFieldKind kItemCount = {"count", 1, 30, 15, false, 2};
inline constexpr SpinFieldKind kExperiments = {"experiments", 1, 1000, 100, true, 4};

// Played in a spin field entered by Tab, with its text and caret set to start first.
struct SpinTypingScript {
    const char* name;
    const SpinFieldKind* field;
    const char* start;
    const char* clipboard;
    const char* keys;
    const char* expected;
    int beeps;
};

inline constexpr SpinTypingScript kSpinTyping[] = {
    {"not editable: a digit beeps", &kItemCount, "15|", "", "3", "15|", 1},
    {"not editable: letters, Backspace and Enter beep", &kItemCount, "1|5", "", "a <BS> <Enter>",
     "1|5", 3},
    {"not editable: Delete still removes", &kItemCount, "|15", "", "<Del>", "|5", 0},
    {"not editable: paste and cut are ignored", &kItemCount, "[15]", "7", "<C-v> <C-x>", "[15]", 0},
    {"the up arrow steps and selects", &kItemCount, "1|5", "", "<Up>", "[16]", 0},
    {"up at the maximum stays", &kItemCount, "30|", "", "<Up>", "[30]", 0},
    {"down at the minimum stays", &kItemCount, "1|", "", "<Down>", "[1]", 0},
    {"a step from an empty text starts from 1", &kItemCount, "|", "", "<Up>", "[2]", 0},
    {"editable: typing replaces the selection", &kExperiments, "[100]", "", "5", "5|", 0},
    {"editable: digits, signs and the separator", &kExperiments, "|", "", "- 1<Sep>5", "-1<Sep>5|",
     0},
    {"editable: a fifth character beeps", &kExperiments, "1000|", "", "1", "1000|", 1},
    {"editable: letters, space and Enter beep", &kExperiments, "10|0", "", "a <Space> <Enter>",
     "10|0", 3},
    {"editable: Backspace", &kExperiments, "10|0", "", "<BS>", "1|0", 0},
    {"editable: paste is taken as it is", &kExperiments, "[100]", "ab", "<C-v>", "ab|", 0},
    {"editable: paste is cut at four characters", &kExperiments, "|", "123456", "<C-v>", "1234|",
     1},
    // A character of two UTF-16 units is taken whole or not at all.
    {"editable: a paste never splits a character", &kExperiments, "100|", "😀", "<C-v>", "100|", 1},
    {"editable: a paste takes the whole characters that fit", &kExperiments, "10|", "5😀", "<C-v>",
     "105|", 1},
    {"editable: a character of two units that fits is taken", &kExperiments, "1|", "2😀3", "<C-v>",
     "12😀|", 1},
    {"editable: Backspace removes a character of two units", &kExperiments, "1😀|", "", "<BS>", "1|",
     0},
    {"editable: Delete removes a character of two units", &kExperiments, "1|😀", "", "<Del>", "1|",
     0},
    {"a step from below the range", &kExperiments, "0|", "", "<Up>", "[1]", 0},
    {"a step from above the range", &kExperiments, "5000|", "", "<Down>", "[1000]", 0},
};

// The experiments field holding a text, read, then left: the value is the number in the text
// or 1, and leaving brings a number into the range.
struct SpinReadingScript {
    const char* name;
    const char* text;
    int value;
    const char* textAfterLeaving;
    int valueAfterLeaving;
};

inline constexpr SpinReadingScript kSpinReading[] = {
    {"0 becomes the minimum", "0", 0, "1", 1},
    {"above the maximum", "5000", 5000, "1000", 1000},
    {"negative", "-5", -5, "1", 1},
    {"a plus sign", "+7", 7, "+7", 7},
    {"leading zeros", "007", 7, "007", 7},
    {"empty stays empty", "", 1, "", 1},
    {"letters stay", "abc", 1, "abc", 1},
    {"a fraction is no number", "1<Sep>5", 1, "1<Sep>5", 1},
    {"a sign alone", "-", 1, "-", 1},
};

// Played in the budget field of the plan's page, entered by Tab, with its text and caret set to
// start first.
struct BudgetEditingScript {
    const char* name;
    const char* start;
    const char* clipboard;
    const char* keys;
    const char* expected;
    int beeps;
};

inline constexpr BudgetEditingScript kBudgetEditing[] = {
    {"digits go in", "|", "", "1 0 0 0", "1000|", 0},
    {"typed apostrophes and spaces are dropped", "1|", "", "' 0 0 0 <Space> 0", "10000|", 0},
    {"letters, signs and the separator beep", "12|", "", "a - + <Sep>", "12|", 4},
    {"the 18th digit, then no more", "12345678901234567|", "", "8 9", "123456789012345678|", 1},
    {"a digit over a selection", "1[23]4", "", "9", "19|4", 0},
    {"a full field takes a digit over a selection", "[1]23456789012345678", "", "9",
     "9|23456789012345678", 0},
    {"Backspace and Delete", "12|34", "", "<BS> <Del>", "1|4", 0},
    {"Backspace at the start does nothing", "|12", "", "<BS>", "|12", 0},
    {"paste drops the apostrophes of grouped digits", "|", "1'000'000", "<C-v>", "1000000|", 0},
    {"paste drops spaces between groups", "|", "1 000 000", "<C-v>", "1000000|", 0},
    {"paste drops no-break spaces between groups", "|", "1\u00A0000\u202F000", "<C-v>", "1000000|",
     0},
    {"paste with a letter is refused whole", "5|", "12a", "<C-v>", "5|", 1},
    {"paste with a decimal separator is refused whole", "|", "1000<Sep>50", "<C-v>", "|", 1},
    {"paste past 18 digits is refused whole", "1|", "123'456'789'012'345'678", "<C-v>", "1|", 1},
    {"paste of grouping marks alone changes nothing", "5|", "' '", "<C-v>", "5|", 0},
    {"paste over a selection", "[99]", "1'5", "<C-v>", "15|", 0},
    {"paste of a character of two units is refused", "|", "😀", "<C-v>", "|", 1},
    {"cut, then paste puts it back", "[12]3", "", "<C-x> <C-v>", "12|3", 0},
};

}  // namespace fieldscripts
