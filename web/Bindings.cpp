// What the page's JavaScript may call: the window's description, the field models, the page's
// window (its fields, their link, START's run in steps, Exit and the exact odds), the dialog's
// contents and its chart's layout, and the error box's text. Everything else stays C++. A C++
// exception leaves as a JavaScript Error with the same message, for the page's one error box.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BudgetFieldModel.h"
#include "ChartLayout.h"
#include "ErrorText.h"
#include "ExactOddsContents.h"
#include "FieldState.h"
#include "FormDescription.h"
#include "FormFlow.h"
#include "MoneyFieldModel.h"
#include "PageFields.h"
#include "PageWindow.h"
#include "SpinFieldModel.h"

namespace {

using emscripten::val;

template <typename Call>
auto ThrowingToJavaScript(Call call) -> decltype(call()) {
    // The message is kept outside the try so it is still there after the catch blocks, where the
    // JavaScript error is thrown.
    std::string message;
    try {
        // The return type follows call, so a void call returns nothing and a value is passed
        // through unchanged.
        return call();
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
        // Anything that is not a std::exception gets the same fixed text the page's error box uses
        // for unknown errors.
        message = form::kUnknownErrorText;
    }
    // Thrown once the C++ exception is done with.
    val::global("Error").new_(message).throw_();
}

// {text, anchor, caret}, the field state the page draws.
val StateObject(const form::FieldState& state) {
    val object = val::object();
    object.set("text", state.text);
    object.set("anchor", state.anchor);
    object.set("caret", state.caret);
    return object;
}

// None, and any value outside the enumerators, map to "none".
const char* SignalName(form::FieldSignal signal) {
    switch (signal) {
        case form::FieldSignal::Beep:
            return "beep";
        case form::FieldSignal::MaskError:
            return "maskError";
        case form::FieldSignal::None:
            break;
    }
    return "none";
}

// {show: the state to show or null, signal: "none", "beep" or "maskError"}
val ReplyObject(const form::FieldReply& reply) {
    val object = val::object();
    // With no state to show, the page gets null.
    object.set("show", reply.show ? StateObject(*reply.show) : val::null());
    object.set("signal", val(SignalName(reply.signal)));
    return object;
}

const char* KindName(form::ControlKind kind) {
    switch (kind) {
        case form::ControlKind::Label:
            return "Label";
        case form::ControlKind::StaticText:
            return "StaticText";
        case form::ControlKind::MoneyField:
            return "MoneyField";
        case form::ControlKind::SpinField:
            return "SpinField";
        case form::ControlKind::CheckBox:
            return "CheckBox";
        case form::ControlKind::Button:
            return "Button";
        case form::ControlKind::Log:
            return "Log";
    }
    // Only a value outside the enumerators reaches this fallback.
    return "Label";
}

// val needs an owning string; the view is copied into one because a string_view need not end in a
// null character.
val Text(std::string_view text) {
    return val(std::string(text));
}

val FontObject(const form::FontDescription& font) {
    val object = val::object();
    object.set("family", Text(font.family));
    object.set("points", font.points);
    object.set("pixelHeight", font.pixelHeight);
    object.set("bold", font.bold);
    return object;
}

// The window's title, client size, minimum width, both fonts, and the exact odds command with its
// function key, for the page to build its window from.
val WindowObject() {
    const form::WindowDescription& window = form::MainWindow();
    val object = val::object();
    object.set("title", Text(window.title));
    object.set("clientWidth", window.clientSize.width);
    object.set("clientHeight", window.clientSize.height);
    object.set("minClientWidth", window.minClientWidth);
    object.set("textFont", FontObject(window.textFont));
    object.set("captionFont", FontObject(window.captionFont));
    object.set("exactOddsCommand", Text(window.exactOddsCommand));
    object.set("exactOddsFunctionKey", window.exactOddsFunctionKey);
    return object;
}

val ControlObject(const form::ControlDescription& control) {
    val object = val::object();
    object.set("name", Text(control.name));
    object.set("kind", val(KindName(control.kind)));
    object.set("left", control.rect.left);
    object.set("top", control.rect.top);
    object.set("width", control.rect.width);
    object.set("height", control.rect.height);
    object.set("text", Text(control.text));
    object.set("tabOrder", control.tabOrder);
    object.set("visible", control.visible);
    // There are only two font kinds on the page: Caption, and "Text" for everything else.
    object.set("font", val(control.font == form::FontKind::Caption ? "Caption" : "Text"));
    object.set("accessibleName", Text(form::AccessibleName(control)));
    object.set("labelledBy", Text(control.labelledBy));
    object.set("coveredBy", Text(control.coveredBy));
    // Only a spin field gets a "spin" object, so the page has to check for it before reading
    // limits.
    if (control.kind == form::ControlKind::SpinField) {
        val spin = val::object();
        spin.set("minimum", control.spin.minimum);
        spin.set("maximum", control.spin.maximum);
        spin.set("initial", control.spin.initial);
        spin.set("editorEnabled", control.spin.editorEnabled);
        spin.set("maxLength", control.spin.maxLength);
        object.set("spin", spin);
    }
    return object;
}

// Controls are pushed in the order form::Controls() gives them.
val ControlsArray() {
    val controls = val::array();
    for (const form::ControlDescription& control : form::Controls()) {
        controls.call<void>("push", ControlObject(control));
    }
    return controls;
}

val CreationTextsArray() {
    val texts = val::array();
    // Each creation text becomes {control, text}, naming its control by name rather than by
    // pointer.
    for (const form::CreationText& creation : form::CreationTexts()) {
        val object = val::object();
        object.set("control", Text(creation.control));
        object.set("text", Text(creation.text));
        texts.call<void>("push", object);
    }
    return texts;
}

val FocusOrderArray() {
    val names = val::array();
    // FocusOrder holds pointers into the description, and only the names are sent.
    for (const form::ControlDescription* control : form::FocusOrder()) {
        names.call<void>("push", Text(control->name));
    }
    return names;
}

val SpinRepeatObject() {
    val object = val::object();
    // The spin buttons' auto-repeat timing, in milliseconds, taken from the model so the page
    // repeats as the model expects.
    object.set("delayMs", form::SpinFieldModel::kRepeatDelayMs);
    object.set("intervalMs", form::SpinFieldModel::kRepeatIntervalMs);
    return object;
}

// A typed character is one UTF-16 unit; a key that types more gives each in turn.
val TypeMoney(form::MoneyFieldModel& field, const std::u16string& typed) {
    // Every unit is typed, and the last signal that is not None wins. The state shown is always
    // the field's state after all units. For example, "1a" where 'a' beeps gives signal "beep" and
    // the state after both.
    form::FieldReply last;
    form::FieldSignal signal = form::FieldSignal::None;
    for (const char16_t character : typed) {
        last = field.Type(character);
        if (last.signal != form::FieldSignal::None) {
            signal = last.signal;
        }
    }
    // A reply from the last unit may carry no state, so the final state is put in explicitly.
    last.show = field.State();
    last.signal = signal;
    return ReplyObject(last);
}

void ValidateEdit(const form::MoneyFieldModel& field) {
    // A field that must keep focus becomes a JavaScript Error carrying MaskError's message.
    ThrowingToJavaScript([&field] {
        if (field.MustKeepFocus()) {
            throw form::MaskError();
        }
    });
}

std::string ErrorBoxTextOf(const std::string& message) {
    return form::ErrorBoxText(message);
}

std::string UnknownErrorText() {
    return std::string(form::kUnknownErrorText);
}

std::string SeedText(const page::PageFields& fields) {
    // Without a seed the text is empty.
    return fields.seed ? std::to_string(*fields.seed) : std::string();
}

std::string LinkFragmentOf(const page::PageFields& fields) {
    return page::LinkFragment(fields.Settings());
}

page::LinkReading ReadLinkOf(const std::string& fragment) {
    // Whatever ReadLink throws reaches the page as a JavaScript Error.
    return ThrowingToJavaScript([&fragment] { return page::ReadLink(fragment); });
}

void RequireAccepted(const page::LinkReading& reading) {
    // RequireAccepted's exception, if it throws one, reaches the page as a JavaScript Error.
    ThrowingToJavaScript([&reading] { reading.RequireAccepted(); });
}

// Every field takes the link's value or its initial one.
void ApplyLink(page::PageFields& fields, const page::LinkReading& reading) {
    fields.Apply(reading.settings);
}

bool GetBlessed(const page::PageFields& fields) {
    return fields.blessed;
}

void SetBlessed(page::PageFields& fields, bool blessed) {
    fields.blessed = blessed;
}

// The page's log over the script's object: {text(), clear(), appendLine(line), hide(),
// setHiddenText(utf8), appendHiddenText(utf8), show(), setCaption(caption)}.
class ScriptLog final : public page::PageLog {
  public:
    explicit ScriptLog(val log) : log_(std::move(log)) {}

    // Each call goes synchronously into the script's log object, and the result is converted back
    // to a C++ string.
    std::string Text() const override { return log_.call<std::string>("text"); }
    void Clear() override { log_.call<void>("clear"); }
    void AppendLine(const std::string& line) override { log_.call<void>("appendLine", line); }
    void Hide() override { log_.call<void>("hide"); }
    void SetHiddenText(std::string_view text) override {
        // The text goes as bytes, not as a string; see Bytes.
        log_.call<void>("setHiddenText", Bytes(text));
    }
    void AppendHiddenText(std::string_view text) override {
        log_.call<void>("appendHiddenText", Bytes(text));
    }
    void Show() override { log_.call<void>("show"); }
    void SetCaption(const std::string& caption) override { log_.call<void>("setCaption", caption); }

  private:
    // A piece of the log goes as a view of its bytes, good during the call, which the script
    // decodes at once: as a string it would be copied and read byte by byte in JavaScript.
    static val Bytes(std::string_view text) {
        // A Uint8Array over text.size() bytes of the module's memory, with no copy made.
        return val(emscripten::typed_memory_view(
            text.size(), reinterpret_cast<const unsigned char*>(text.data())));
    }

    val log_;
};

// A rectangle in the layout's units, as {left, top, width, height}.
val BoxObject(const form::Box& box) {
    val object = val::object();
    object.set("left", box.left);
    object.set("top", box.top);
    object.set("width", box.width);
    object.set("height", box.height);
    return object;
}

val EntryObject(const form::ChartLayout::Entry& entry) {
    val object = val::object();
    object.set("mark", BoxObject(entry.mark));
    object.set("text", BoxObject(entry.text));
    return object;
}

val TextArray(const std::vector<std::string>& texts) {
    val array = val::array();
    for (const std::string& text : texts) {
        array.call<void>("push", text);
    }
    return array;
}

const char* AlignmentName(form::Alignment alignment) {
    switch (alignment) {
        case form::Alignment::Left:
            return "left";
        case form::Alignment::Centre:
            // Centre goes out as "center", CSS's spelling.
            return "center";
        case form::Alignment::Right:
            return "right";
    }
    // Only a value outside the enumerators reaches this fallback.
    return "left";
}

// {name: its name for a screen reader, header: [texts], alignment: ["left", "center" or "right"
// for each column], rows: [[texts]]}
val TableObject(const form::Table& table, std::string_view name) {
    // All cells are already texts; alignment has one entry per column.
    val object = val::object();
    object.set("name", Text(name));
    object.set("header", TextArray(table.header));
    val alignment = val::array();
    for (const form::Alignment column : table.alignment) {
        alignment.call<void>("push", val(AlignmentName(column)));
    }
    object.set("alignment", alignment);
    val rows = val::array();
    for (const std::vector<std::string>& row : table.rows) {
        rows.call<void>("push", TextArray(row));
    }
    object.set("rows", rows);
    return object;
}

// A target of the plan: its tables and its sentences as the page shows them in turn, and what
// "Копировать" copies while it is shown.
val PlanTargetObject(const form::PlanTargetContents& target) {
    val object = val::object();
    object.set("targetLevel", target.targetLevel);
    object.set("name", target.name);
    val tables = val::array();
    // A target has a single table, its choices, but it still goes in an array so the page treats
    // it like the odds page's tables.
    tables.call<void>("push", TableObject(target.choices, target.tableName));
    object.set("tables", tables);
    // The best choice is always present and the budget choice only when it is not empty, so there
    // are one or two sentences.
    std::vector<std::string> sentences = {target.bestChoice};
    if (!target.budgetChoice.empty()) {
        sentences.push_back(target.budgetChoice);
    }
    object.set("sentences", TextArray(sentences));
    object.set("copiedText", target.copiedText);
    return object;
}

// The exact odds dialog's contents, kept for the chart's layout in the page's font.
class ExactOddsDialogContents {
  public:
    // The contents are moved in. The object lives on the JavaScript side until the page deletes
    // it, and each call below reads from it.
    explicit ExactOddsDialogContents(form::ExactOddsContents contents)
        : contents_(std::move(contents)) {}

    // Every text of both pages: {title, copyButton, closeButton, odds: {title, tables,
    // copiedText, series, chartDescription}, plan: {title, targetLabel, firstTarget,
    // budgetLabel, budgetMaxLength, unavailable, targets}}.
    val Texts() const {
        val odds = val::object();
        odds.set("title", Text(form::kOddsPageTitle));
        val tables = val::array();
        // The levels table comes first, then the amounts table, the order the page shows them in.
        tables.call<void>("push", TableObject(contents_.levels, form::kLevelTableName));
        tables.call<void>("push", TableObject(contents_.amounts, form::kAmountTableName));
        odds.set("tables", tables);
        // The text the copy button copies while the odds page is shown, built from the same
        // contents.
        odds.set("copiedText", form::TabSeparatedText(contents_));
        val series = val::array();
        for (const form::ChartSeries& one : contents_.series) {
            val entry = val::object();
            entry.set("name", one.name);
            // Colours are written as "#rrggbb" text; see ColourText.
            entry.set("colour", ColourText(one.colour));
            series.call<void>("push", entry);
        }
        odds.set("series", series);
        val rows = val::array();
        for (const form::ChartRow& row : contents_.chartRows) {
            val entry = val::object();
            entry.set("name", row.name);
            val labels = val::array();
            for (const form::ChartBar& bar : row.bars) {
                // Only each bar's label goes out here; the bars' boxes come from chartLayout.
                labels.call<void>("push", bar.label);
            }
            entry.set("labels", labels);
            rows.call<void>("push", entry);
        }
        odds.set("chartRows", rows);
        odds.set("chartDescription", form::ChartDescription(contents_));

        val plan = val::object();
        plan.set("title", Text(form::kPlanPageTitle));
        plan.set("targetLabel", Text(form::kTargetLevelLabel));
        plan.set("firstTarget", form::kFirstShownTargetLevel);
        plan.set("budgetLabel", Text(form::kBudgetLabel));
        // The page limits the budget input to the model's maximum digit count.
        plan.set("budgetMaxLength", form::BudgetFieldModel::kMaxDigits);
        plan.set("unavailable", contents_.plan.unavailable);
        val targets = val::array();
        for (const form::PlanTargetContents& target : contents_.plan.targets) {
            targets.call<void>("push", PlanTargetObject(target));
        }
        plan.set("targets", targets);

        val texts = val::object();
        texts.set("title", Text(form::kExactOddsTitle));
        texts.set("copyButton", Text(form::kCopyButtonText));
        texts.set("closeButton", Text(form::kCloseButtonText));
        texts.set("odds", odds);
        texts.set("plan", plan);
        return texts;
    }

    // The plan's target at that level with the chances within the field's budget, as
    // PlanTargetObject writes it.
    val TargetWithin(int targetLevel, const form::BudgetFieldModel& budget) const {
        // An exception from Budget() or from PlanTargetWithin reaches the page as a JavaScript
        // Error.
        return ThrowingToJavaScript([&] {
            return PlanTargetObject(
                form::PlanTargetWithin(contents_.plan, targetLevel, budget.Budget()));
        });
    }

    // The chart laid out for the width, its texts measured by textWidth(text) in the page's font:
    // {minimumWidth, preferredWidth, height, legend, rowNames, bars, axis}.
    val ChartLayout(int lineHeight, int dpi, int width, val textWidth) const {
        // textWidth is a JavaScript function, called once for each text MeasureChart measures. Its
        // result is read as an int, so a fractional width is truncated.
        return ThrowingToJavaScript([&] {
            const form::ChartMeasures measures =
                form::MeasureChart(contents_.series, contents_.chartRows, lineHeight, dpi,
                                   [&textWidth](std::string_view text) {
                                       return textWidth(std::string(text)).as<int>();
                                   });
            // Only the layout depends on width; the minimum width, preferred width and height come
            // from the measures alone.
            const form::ChartLayout layout = form::LayOutChart(measures, width);
            val object = val::object();
            object.set("minimumWidth", form::MinimumChartWidth(measures));
            object.set("preferredWidth", form::PreferredChartWidth(measures));
            object.set("height", form::ChartHeight(measures));
            val legend = val::array();
            for (const form::ChartLayout::Entry& entry : layout.legend) {
                legend.call<void>("push", EntryObject(entry));
            }
            object.set("legend", legend);
            val rowNames = val::array();
            for (const form::Box& box : layout.rowNames) {
                rowNames.call<void>("push", BoxObject(box));
            }
            object.set("rowNames", rowNames);
            val bars = val::array();
            // One array per chart row, holding that row's bar entries.
            for (const std::vector<form::ChartLayout::Entry>& row : layout.bars) {
                val entries = val::array();
                for (const form::ChartLayout::Entry& entry : row) {
                    entries.call<void>("push", EntryObject(entry));
                }
                bars.call<void>("push", entries);
            }
            object.set("bars", bars);
            object.set("axis", BoxObject(layout.axis));
            return object;
        });
    }

  private:
    // Each 8-bit part becomes two lowercase hex digits, high nibble first. For example, red 255,
    // green 128 and blue 0 give "#ff8000".
    static std::string ColourText(const form::Colour& colour) {
        constexpr char kHex[] = "0123456789abcdef";
        std::string text = "#";
        for (const std::uint8_t part : {colour.red, colour.green, colour.blue}) {
            text += kHex[part >> 4];
            text += kHex[part & 0xF];
        }
        return text;
    }

    form::ExactOddsContents contents_;
};

const char* ExitName(form::ExitEffect effect) {
    // Any effect other than EndProgramAfterRun is "endProgram".
    return effect == form::ExitEffect::EndProgramAfterRun ? "endProgramAfterRun" : "endProgram";
}

const char* ExactOddsStepName(form::ExactOddsStep step) {
    switch (step) {
        case form::ExactOddsStep::Nothing:
            return "nothing";
        case form::ExactOddsStep::LeaveFocusedField:
            return "leaveFocusedField";
        case form::ExactOddsStep::OpenDialog:
            return "openDialog";
    }
    // Only a value outside the enumerators reaches this fallback.
    return "nothing";
}

// The page's window over the script's log.
class ScriptPage {
  public:
    // window_ is given log_, which is constructed first because it is declared first. Swapping the
    // two declarations would hand window_ a log not yet constructed.
    explicit ScriptPage(val log) : log_(std::move(log)), window_(log_) {}

    // A raw pointer into window_, good for as long as this Page lives; the binding marks it with
    // allow_raw_pointers.
    page::PageFields* Fields() { return &window_.Fields(); }

    // START with the browser's decimal separator; false during a run.
    bool Start(const std::string& decimalSeparator) {
        // The separator is set again on each call, before the run reads any setting.
        window_.View().SetDecimalSeparator(decimalSeparator);
        return ThrowingToJavaScript([this] { return window_.Start(); });
    }

    // "handleInput" or "over".
    std::string ContinueRun() {
        return ThrowingToJavaScript([this] {
            // Only HandleInput means the page must give the run another step; every other step is
            // "over".
            return window_.ContinueRun() == page::RunStep::HandleInput ? "handleInput" : "over";
        });
    }

    // The flow's state is the only source for "running".
    bool Running() const { return window_.Flow().State() == form::FlowState::Running; }
    std::string Exit() { return ExitName(window_.Flow().Exit()); }

    std::string ExactOddsRequested(bool focusedFieldMustKeepFocus) {
        // The page reports whether its focused field must keep focus, and the flow answers with
        // the next step.
        return ExactOddsStepName(window_.Flow().ExactOddsRequested(focusedFieldMustKeepFocus));
    }

    // The page deletes it once the dialog has closed.
    ExactOddsDialogContents ExactOddsNow(const std::string& decimalSeparator) {
        window_.View().SetDecimalSeparator(decimalSeparator);
        // The contents are returned by value, and JavaScript receives a new
        // ExactOddsDialogContents object that it must delete.
        return ThrowingToJavaScript(
            [this] { return ExactOddsDialogContents(window_.Flow().ExactOddsNow()); });
    }

  private:
    ScriptLog log_;
    page::PageWindow window_;
};

}  // namespace

// Registers everything below under the module name enchant_page when the module starts.
EMSCRIPTEN_BINDINGS(enchant_page) {
    using emscripten::allow_raw_pointers;
    using emscripten::class_;
    using emscripten::function;
    using emscripten::optional_override;
    using form::BudgetFieldModel;
    using form::MoneyFieldModel;
    using form::SpinFieldModel;

    // Plain functions, callable without any object.
    function("windowDescription", &WindowObject);
    function("controls", &ControlsArray);
    function("creationTexts", &CreationTextsArray);
    function("focusOrder", &FocusOrderArray);
    function("spinRepeat", &SpinRepeatObject);
    function("errorBoxText", &ErrorBoxTextOf);
    function("unknownErrorText", &UnknownErrorText);
    function("readLink", &ReadLinkOf);

    // A reading exposes only requireAccepted; the page hands the object back to
    // PageFields.applyLink.
    class_<page::LinkReading>("LinkReading").function("requireAccepted", &RequireAccepted);

    // The Page is constructed with the script's log object, which ScriptLog wraps.
    class_<ScriptPage>("Page")
        .constructor<val>()
        .function("fields", &ScriptPage::Fields, allow_raw_pointers())
        .function("start", &ScriptPage::Start)
        .function("continueRun", &ScriptPage::ContinueRun)
        .function("running", &ScriptPage::Running)
        .function("exit", &ScriptPage::Exit)
        .function("exactOddsRequested", &ScriptPage::ExactOddsRequested)
        .function("exactOddsNow", &ScriptPage::ExactOddsNow);

    // No constructor is bound, so JavaScript gets these only from Page.exactOddsNow.
    class_<ExactOddsDialogContents>("ExactOddsDialogContents")
        .function("texts", &ExactOddsDialogContents::Texts)
        .function("chartLayout", &ExactOddsDialogContents::ChartLayout)
        .function("targetWithin", &ExactOddsDialogContents::TargetWithin);

    // The models' Delete is bound as deleteForward: delete() is embind's own, which frees the
    // object.
    class_<MoneyFieldModel>("MoneyFieldModel")
        .constructor<>()
        .function("state", optional_override([](const MoneyFieldModel& field) {
                      // optional_override turns each lambda into a bindable function, converting
                      // the model's replies and states to objects.
                      return StateObject(field.State());
                  }))
        .function("fieldText", &MoneyFieldModel::FieldText)
        .function("edited", &MoneyFieldModel::Edited)
        .function("mustKeepFocus", &MoneyFieldModel::MustKeepFocus)
        .function("setText", optional_override([](MoneyFieldModel& field, std::u16string text) {
                      // Embind converts the JavaScript string to UTF-16 units for the model.
                      return ReplyObject(field.SetText(text));
                  }))
        .function("select", &MoneyFieldModel::Select)
        .function("type", &TypeMoney)
        .function("paste", optional_override([](MoneyFieldModel& field, std::u16string text) {
                      return ReplyObject(field.Paste(text));
                  }))
        .function("cut", optional_override(
                             [](MoneyFieldModel& field) { return ReplyObject(field.Cut()); }))
        .function("deleteForward", optional_override([](MoneyFieldModel& field) {
                      return ReplyObject(field.Delete());
                  }))
        .function("backspace", optional_override([](MoneyFieldModel& field) {
                      return ReplyObject(field.Backspace());
                  }))
        .function("escape", optional_override(
                                [](MoneyFieldModel& field) { return ReplyObject(field.Escape()); }))
        .function("enter", optional_override([](MoneyFieldModel& field, bool byMouse) {
                      return ReplyObject(field.Enter(byMouse));
                  }))
        .function("askToLeave", optional_override([](MoneyFieldModel& field) {
                      return ReplyObject(field.AskToLeave());
                  }))
        .function("leave", optional_override(
                               [](MoneyFieldModel& field) { return ReplyObject(field.Leave()); }))
        .function("validateEdit", &ValidateEdit);

    // No constructor is bound: spin fields come only from PageFields.spinField, as pointers into
    // the PageFields.
    class_<SpinFieldModel>("SpinFieldModel")
        .function("state", optional_override([](const SpinFieldModel& field) {
                      return StateObject(field.State());
                  }))
        .function("value", &SpinFieldModel::Value)
        .function("minimum", &SpinFieldModel::Minimum)
        .function("maximum", &SpinFieldModel::Maximum)
        .function("maxLength", &SpinFieldModel::MaxLength)
        .function("takesPasteAndCut", &SpinFieldModel::TakesPasteAndCut)
        .function("setText", optional_override([](SpinFieldModel& field, std::u16string text) {
                      // SetText gives the page nothing back.
                      field.SetText(text);
                  }))
        .function("select", &SpinFieldModel::Select)
        .function("type", optional_override([](SpinFieldModel& field, std::u16string typed,
                                               std::u16string separator) {
                      // The page passes its decimal separator along with the typed text.
                      return ReplyObject(field.Type(typed, separator));
                  }))
        .function("backspace", optional_override([](SpinFieldModel& field) {
                      return ReplyObject(field.Backspace());
                  }))
        .function("deleteForward", optional_override([](SpinFieldModel& field) {
                      return ReplyObject(field.Delete());
                  }))
        .function("paste", optional_override([](SpinFieldModel& field, std::u16string text) {
                      return ReplyObject(field.Paste(text));
                  }))
        .function("cut",
                  optional_override([](SpinFieldModel& field) { return ReplyObject(field.Cut()); }))
        .function("pressEnter", optional_override([](SpinFieldModel& field) {
                      return ReplyObject(field.PressEnter());
                  }))
        .function("step", optional_override([](SpinFieldModel& field, int steps) {
                      return ReplyObject(field.Step(steps));
                  }))
        .function("enter", optional_override([](SpinFieldModel& field, bool byMouse) {
                      return ReplyObject(field.Enter(byMouse));
                  }))
        .function("leave", optional_override(
                               [](SpinFieldModel& field) { return ReplyObject(field.Leave()); }));

    // Unlike the spin model, this one can be constructed from JavaScript; its Budget() is what
    // targetWithin reads.
    class_<BudgetFieldModel>("BudgetFieldModel")
        .constructor<>()
        .function("state", optional_override([](const BudgetFieldModel& field) {
                      return StateObject(field.State());
                  }))
        .function("setText", optional_override([](BudgetFieldModel& field, std::u16string text) {
                      // SetText gives the page nothing back.
                      field.SetText(text);
                  }))
        .function("select", &BudgetFieldModel::Select)
        .function("type", optional_override([](BudgetFieldModel& field, std::u16string typed) {
                      return ReplyObject(field.Type(typed));
                  }))
        .function("backspace", optional_override([](BudgetFieldModel& field) {
                      return ReplyObject(field.Backspace());
                  }))
        .function("deleteForward", optional_override([](BudgetFieldModel& field) {
                      return ReplyObject(field.Delete());
                  }))
        .function("paste", optional_override([](BudgetFieldModel& field, std::u16string text) {
                      return ReplyObject(field.Paste(text));
                  }))
        .function("cut", optional_override(
                             [](BudgetFieldModel& field) { return ReplyObject(field.Cut()); }));

    // No constructor is bound: the page gets its fields only from Page.fields().
    class_<page::PageFields>("PageFields")
        .function("moneyField", optional_override([](page::PageFields& fields, std::string name) {
                      // The field is looked up by its control name and returned as a raw pointer
                      // owned by the PageFields.
                      return fields.MoneyFieldOf(name);
                  }),
                  allow_raw_pointers())
        .function("spinField", optional_override([](page::PageFields& fields, std::string name) {
                      return fields.SpinFieldOf(name);
                  }),
                  allow_raw_pointers())
        .property("blessed", &GetBlessed, &SetBlessed)
        .function("seedText", &SeedText)
        .function("linkFragment", &LinkFragmentOf)
        .function("applyLink", &ApplyLink);
}
