// Writes the field scripts of tests/form/FieldScripts.h as JSON, for the page's tests to play
// with real keys in a browser: the same rows the models and the desktop windows play.

#include <cstdio>
#include <string>
#include <string_view>

#include "FieldScripts.h"
#include "FormDescription.h"

namespace {

// Wraps the text in double quotes and puts a backslash before each quote or backslash, e.g. a"b
// gives "a\"b". Every other byte, UTF-8 included, is copied unchanged.
std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

// The control of the window whose spin settings the script's field has.
std::string_view ControlOf(const fieldscripts::SpinFieldKind& kind) {
    // Looks through the controls in order and returns the name of the first visible spin field
    // whose minimum, maximum, initial value, editor setting and length all equal the script
    // field's. It returns an empty view when none match, which is then written as an empty string.
    for (const form::ControlDescription& control : form::Controls()) {
        const form::SpinSettings& spin = control.spin;
        if (control.kind == form::ControlKind::SpinField && control.visible &&
            spin.minimum == kind.minimum && spin.maximum == kind.maximum &&
            spin.initial == kind.initial && spin.editorEnabled == kind.editorEnabled &&
            spin.maxLength == kind.maxLength) {
            return control.name;
        }
    }
    return {};
}

// Writes one named JSON array with one object per row, built from the member text writeRow
// returns. Rows are separated by commas, and a comma follows the array unless last is set. Only
// the final array passes last, so the object has no trailing comma.
template <typename Row, std::size_t Count, typename WriteRow>
void WriteRows(const char* name, const Row (&rows)[Count], WriteRow writeRow, bool last = false) {
    std::printf("  %s: [\n", Quoted(name).c_str());
    for (std::size_t i = 0; i < Count; ++i) {
        std::printf("    {%s}%s\n", writeRow(rows[i]).c_str(), i + 1 < Count ? "," : "");
    }
    std::printf("  ]%s\n", last ? "" : ",");
}

// Text values are quoted and escaped, while the int overload below writes numbers bare.
std::string Field(const char* name, std::string_view text) {
    return Quoted(name) + ": " + Quoted(text);
}

std::string Field(const char* name, int number) {
    return Quoted(name) + ": " + std::to_string(number);
}

}  // namespace

int main() {
    using namespace fieldscripts;
    // The object opens with the separator token, then the five arrays, with budgetEditing closing
    // it.
    std::printf("{\n  %s,\n", Field("separatorToken", kSeparatorToken).c_str());
    WriteRows("moneyEditing", kMoneyEditing, [](const MoneyEditingScript& row) {
        return Field("name", row.name) + ", " + Field("start", row.start) + ", " +
               Field("clipboard", row.clipboard) + ", " + Field("keys", row.keys) + ", " +
               Field("expected", row.expected) + ", " + Field("beeps", row.beeps);
    });
    WriteRows("moneyTextsFromCode", kMoneyTextsFromCode, [](const MoneyTextFromCode& row) {
        return Field("name", row.name) + ", " + Field("text", row.text) + ", " +
               Field("shown", row.shown) + ", " + Field("fieldText", row.fieldText);
    });
    WriteRows("spinTyping", kSpinTyping, [](const SpinTypingScript& row) {
        // The row's field must not be null. Its control is found by matching spin settings, not by
        // a name stored in the row.
        return Field("name", row.name) + ", " + Field("control", ControlOf(*row.field)) + ", " +
               Field("start", row.start) + ", " + Field("clipboard", row.clipboard) + ", " +
               Field("keys", row.keys) + ", " + Field("expected", row.expected) + ", " +
               Field("beeps", row.beeps);
    });
    WriteRows("spinReading", kSpinReading, [](const SpinReadingScript& row) {
        // Every reading row names the Experiments count's control, since the rows carry no field
        // of their own.
        return Field("name", row.name) + ", " +
               Field("control", form::ControlOf(calc::CountField::Experiments).name) + ", " +
               Field("text", row.text) + ", " + Field("value", row.value) + ", " +
               Field("textAfterLeaving", row.textAfterLeaving) + ", " +
               Field("valueAfterLeaving", row.valueAfterLeaving);
    });
    // Passes last as true because this is the final array of the object.
    WriteRows(
        "budgetEditing", kBudgetEditing,
        [](const BudgetEditingScript& row) {
            return Field("name", row.name) + ", " + Field("start", row.start) + ", " +
                   Field("clipboard", row.clipboard) + ", " + Field("keys", row.keys) + ", " +
                   Field("expected", row.expected) + ", " + Field("beeps", row.beeps);
        },
        true);
    std::printf("}\n");
    // Fails with status 1 if any write to stdout failed.
    return std::ferror(stdout) ? 1 : 0;
}
