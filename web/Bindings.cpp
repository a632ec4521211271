// What the page's JavaScript may call: the window's description, the field models, the page's
// fields and their link, and the error box's text. Everything else stays C++. A C++ exception
// leaves as a JavaScript Error with the same message, for the page's one error box.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <exception>
#include <string>
#include <utility>

#include "ErrorText.h"
#include "FieldState.h"
#include "FormDescription.h"
#include "MoneyFieldModel.h"
#include "PageFields.h"
#include "SpinFieldModel.h"

namespace {

using emscripten::val;

template <typename Call>
auto ThrowingToJavaScript(Call call) -> decltype(call()) {
    std::string message;
    try {
        return call();
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
        message = form::kUnknownErrorText;
    }
    // Thrown once the C++ exception is done with.
    val::global("Error").new_(message).throw_();
}

val StateObject(const form::FieldState& state) {
    val object = val::object();
    object.set("text", state.text);
    object.set("anchor", state.anchor);
    object.set("caret", state.caret);
    return object;
}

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
    return "Label";
}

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
    object.set("font", val(control.font == form::FontKind::Caption ? "Caption" : "Text"));
    object.set("accessibleName", Text(form::AccessibleName(control)));
    object.set("labelledBy", Text(control.labelledBy));
    object.set("coveredBy", Text(control.coveredBy));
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

val ControlsArray() {
    val controls = val::array();
    for (const form::ControlDescription& control : form::Controls()) {
        controls.call<void>("push", ControlObject(control));
    }
    return controls;
}

val CreationTextsArray() {
    val texts = val::array();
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
    for (const form::ControlDescription* control : form::FocusOrder()) {
        names.call<void>("push", Text(control->name));
    }
    return names;
}

val SpinRepeatObject() {
    val object = val::object();
    object.set("delayMs", form::SpinFieldModel::kRepeatDelayMs);
    object.set("intervalMs", form::SpinFieldModel::kRepeatIntervalMs);
    return object;
}

// A typed character is one UTF-16 unit; a key that types more gives each in turn.
val TypeMoney(form::MoneyFieldModel& field, const std::u16string& typed) {
    form::FieldReply last;
    form::FieldSignal signal = form::FieldSignal::None;
    for (const char16_t character : typed) {
        last = field.Type(character);
        if (last.signal != form::FieldSignal::None) {
            signal = last.signal;
        }
    }
    last.show = field.State();
    last.signal = signal;
    return ReplyObject(last);
}

void ValidateEdit(const form::MoneyFieldModel& field) {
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
    return fields.seed ? std::to_string(*fields.seed) : std::string();
}

std::string LinkFragmentOf(const page::PageFields& fields) {
    return page::LinkFragment(fields.Settings());
}

page::LinkReading ReadLinkOf(const std::string& fragment) {
    return ThrowingToJavaScript([&fragment] { return page::ReadLink(fragment); });
}

void RequireAccepted(const page::LinkReading& reading) {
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

}  // namespace

EMSCRIPTEN_BINDINGS(enchant_page) {
    using emscripten::allow_raw_pointers;
    using emscripten::class_;
    using emscripten::function;
    using emscripten::optional_override;
    using form::MoneyFieldModel;
    using form::SpinFieldModel;

    function("windowDescription", &WindowObject);
    function("controls", &ControlsArray);
    function("creationTexts", &CreationTextsArray);
    function("focusOrder", &FocusOrderArray);
    function("spinRepeat", &SpinRepeatObject);
    function("errorBoxText", &ErrorBoxTextOf);
    function("unknownErrorText", &UnknownErrorText);
    function("readLink", &ReadLinkOf);

    class_<page::LinkReading>("LinkReading").function("requireAccepted", &RequireAccepted);

    class_<MoneyFieldModel>("MoneyFieldModel")
        .constructor<>()
        .function("state", optional_override([](const MoneyFieldModel& field) {
                      return StateObject(field.State());
                  }))
        .function("fieldText", &MoneyFieldModel::FieldText)
        .function("edited", &MoneyFieldModel::Edited)
        .function("mustKeepFocus", &MoneyFieldModel::MustKeepFocus)
        .function("setText", optional_override([](MoneyFieldModel& field, std::u16string text) {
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
                      return ReplyObject(field.DeleteForward());
                  }))
        .function("deleteBackward", optional_override([](MoneyFieldModel& field) {
                      return ReplyObject(field.DeleteBackward());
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
                      field.SetText(text);
                  }))
        .function("select", &SpinFieldModel::Select)
        .function("type", optional_override([](SpinFieldModel& field, std::u16string typed,
                                               std::u16string separator) {
                      return ReplyObject(field.Type(typed, separator));
                  }))
        .function("backspace", optional_override([](SpinFieldModel& field) {
                      return ReplyObject(field.Backspace());
                  }))
        .function("delete", optional_override(
                                [](SpinFieldModel& field) { return ReplyObject(field.Delete()); }))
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

    class_<page::PageFields>("PageFields")
        .constructor<>()
        .function("moneyField", optional_override([](page::PageFields& fields, std::string name) {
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
