/*
 * Describes the main window and its controls as constant tables, built at compile time by small
 * helpers that fill a ControlDescription and leave every field they don't set at its default. The
 * lookup functions search kControls linearly and throw std::out_of_range when nothing matches.
 * FocusOrder filters and sorts the same table, and AccessibleName follows a field's labelledBy
 * back through Control. The last two functions are pixel arithmetic for placing the window on
 * first show.
 */
#include "FormDescription.h"

#include <algorithm>
#include <stdexcept>

namespace form {

namespace {

using calc::CountField;
using calc::MoneyField;
using Kind = ControlKind;

// A money field's text before FormCreate: the mask with no digit filled.
constexpr std::string_view kEmptyMask = "   '   '   '   ";

constexpr WindowDescription kMainWindow{
    .title = "Расчет заточки",
    .clientSize = {545, 567},
    .minClientWidth = 529,
    .layoutFrame = {4, 30, 4, 4},
    .textFont = {.family = "Tahoma", .points = 8, .pixelHeight = 11, .bold = false},
    .captionFont = {.family = "Tahoma", .points = 16, .pixelHeight = 21, .bold = true},
    .exactOddsCommand = "Точный расчет…",
    .exactOddsFunctionKey = 2,
    .exactOddsLink = "Label13",
};

// Labels keep tabOrder at kNoTabOrder, and TakesFocus refuses their kind as well, so FocusOrder
// never lists one.
constexpr ControlDescription Label(std::string_view name, Rect rect, std::string_view text,
                                   bool visible = true) {
    ControlDescription control;
    control.name = name;
    control.kind = Kind::Label;
    control.rect = rect;
    control.text = text;
    control.visible = visible;
    return control;
}

// Leaves visible at its default of true; only Label and Spin take a visibility argument.
constexpr ControlDescription Windowed(std::string_view name, Kind kind, Rect rect,
                                      std::string_view text, int tabOrder) {
    ControlDescription control;
    control.name = name;
    control.kind = kind;
    control.rect = rect;
    control.text = text;
    control.tabOrder = tabOrder;
    return control;
}

// The text starts as the unfilled mask; kCreationTexts later sets every money field to
// calc::kInitialMoneyFieldText.
constexpr ControlDescription Money(std::string_view name, Rect rect, int tabOrder,
                                   std::string_view label, MoneyField field) {
    ControlDescription control = Windowed(name, Kind::MoneyField, rect, kEmptyMask, tabOrder);
    control.labelledBy = label;
    control.moneyField = field;
    return control;
}

// The text stays empty because a spin field shows its number from spin.initial.
constexpr ControlDescription Spin(std::string_view name, Rect rect, int tabOrder,
                                  std::string_view label, CountField field, SpinSettings spin,
                                  bool visible = true) {
    ControlDescription control = Windowed(name, Kind::SpinField, rect, {}, tabOrder);
    control.labelledBy = label;
    control.countField = field;
    control.spin = spin;
    control.visible = visible;
    return control;
}

// The log has no label, so AccessibleName falls through to this name.
constexpr ControlDescription Log(std::string_view name, Rect rect, int tabOrder,
                                 std::string_view accessibleName) {
    ControlDescription control = Windowed(name, Kind::Log, rect, {}, tabOrder);
    control.accessibleName = accessibleName;
    return control;
}

// Lies under the log and shows only while the log is hidden.
constexpr ControlDescription Caption(std::string_view name, Rect rect, std::string_view text,
                                     std::string_view coveredBy) {
    // Starts as a visible label with the large bold font; coveredBy records that it lies under the
    // log.
    ControlDescription control = Label(name, rect, text);
    control.font = FontKind::Caption;
    control.coveredBy = coveredBy;
    return control;
}

// A spin field of the count's range and initial value; editorEnabled: typed into as well.
constexpr SpinSettings SpinOf(CountField field, bool editorEnabled, int maxLength) {
    // The limits and the starting value come straight from calc::Range, so the field and the
    // settings read by a run share one range.
    const calc::CountRange range = calc::Range(field);
    return {range.minimum, range.maximum, range.initial, editorEnabled, maxLength};
}

// FindControl returns the first match, so each name, money field and count must appear only once.
// Label5, SpinEdit1 and Label6 start hidden, so SpinEdit1's tab order 7 is skipped by FocusOrder.
// Label13 is empty here and gets its text only from kCreationTexts.
constexpr ControlDescription kControls[] = {
    Label("Label1", {8, 48, 104, 13}, "стоимость предмета"),
    Money("MaskEdit1", {8, 67, 114, 21}, 1, "Label1", MoneyField::ItemPrice),
    Label("Label2", {8, 96, 117, 13}, "количество предметов"),
    Windowed("StaticText1", Kind::StaticText, {8, 8, 513, 34}, {}, 0),
    Money("MaskEdit3", {170, 67, 112, 21}, 3, "Label3", MoneyField::ScrollPrice),
    Label("Label3", {170, 48, 90, 13}, "стоимость скрола"),
    Money("MaskEdit4", {170, 115, 112, 21}, 4, "Label4", MoneyField::BlessedScrollPrice),
    Label("Label4", {170, 96, 129, 13}, "стоимость blessed скрола"),
    Windowed("CheckBox1", Kind::CheckBox, {8, 185, 225, 17}, "Использовать blessed скролы после +3",
             9),
    Label("Label5", {8, 208, 139, 13}, "точить пока не останеться", false),
    Spin("SpinEdit1", {158, 206, 41, 22}, 7, "Label5", CountField::KeepCount,
         SpinOf(CountField::KeepCount, false, 2), false),
    Label("Label6", {205, 208, 43, 13}, "предмет", false),
    Label("Label7", {338, 48, 181, 13}, "кол-во кристаллов если сломается."),
    Money("MaskEdit5", {338, 67, 111, 21}, 5, "Label7", MoneyField::CrystalsPerItem),
    Label("Label8", {338, 96, 114, 13}, "стоимость кристаллов"),
    Money("MaskEdit6", {338, 115, 112, 21}, 6, "Label8", MoneyField::CrystalPrice),
    Label("Label9", {8, 159, 155, 13}, "вероятность удачной заточки"),
    Spin("SpinEdit2", {169, 157, 41, 22}, 8, "Label9", CountField::ChancePercent,
         SpinOf(CountField::ChancePercent, false, 3)),
    Label("Label10", {216, 159, 11, 13}, "%"),
    Label("Label11", {327, 157, 113, 13}, "кол-во экспериментов"),
    Spin("SpinEdit3", {446, 155, 51, 22}, 10, "Label11", CountField::Experiments,
         SpinOf(CountField::Experiments, true, 4)),
    Windowed("Button1", Kind::Button, {327, 183, 170, 25}, "СТАРТ", 11),
    Log("Memo1", {10, 234, 511, 301}, 12, "Журнал расчета"),
    Caption("Label12", {24, 328, 166, 25}, "Идет расчет ....", "Memo1"),
    Spin("SpinEdit4", {8, 115, 114, 22}, 2, "Label2", CountField::ItemCount,
         SpinOf(CountField::ItemCount, false, 2)),
    Label("Label13", {338, 541, 66, 13}, {}),
    Windowed("Button2", Kind::Button, {424, 541, 97, 25}, "Выход", 13),
};

// Each entry's control must be a name in kControls; the view applies these after building every
// control.
constexpr CreationText kCreationTexts[] = {
    {"StaticText1",
     "Программа для расчета стоимости и вероятности удачной заточки при использовании \n"
     "метода последовательной заточки N-ого кол-ва предметов. (максимальная заточка +14)"},
    {"MaskEdit1", calc::kInitialMoneyFieldText},
    {"MaskEdit3", calc::kInitialMoneyFieldText},
    {"MaskEdit4", calc::kInitialMoneyFieldText},
    {"MaskEdit5", calc::kInitialMoneyFieldText},
    {"MaskEdit6", calc::kInitialMoneyFieldText},
    {"Label13", "Шансы, план:\nF2, щелчок"},
};

// The search is linear over a few dozen entries and stops at the first match; `what` becomes the
// exception's message.
template <typename Matches>
const ControlDescription& FindControl(Matches matches, const char* what) {
    const auto found = std::find_if(std::begin(kControls), std::end(kControls), matches);
    if (found == std::end(kControls)) {
        throw std::out_of_range(what);
    }
    return *found;
}

}  // namespace

bool TakesFocus(ControlKind kind) {
    return kind != ControlKind::Label && kind != ControlKind::StaticText;
}

const WindowDescription& MainWindow() {
    return kMainWindow;
}

std::span<const ControlDescription> Controls() {
    return kControls;
}

std::span<const CreationText> CreationTexts() {
    return kCreationTexts;
}

const ControlDescription& Control(std::string_view name) {
    return FindControl([name](const ControlDescription& control) { return control.name == name; },
                       "no control of the window has that name");
}

// Comparing an empty optional with a field is false, so controls without a money field never
// match.
const ControlDescription& ControlOf(calc::MoneyField field) {
    return FindControl(
        [field](const ControlDescription& control) { return control.moneyField == field; },
        "no control of the window holds that money field");
}

const ControlDescription& ControlOf(calc::CountField field) {
    return FindControl(
        [field](const ControlDescription& control) { return control.countField == field; },
        "no control of the window holds that count");
}

const FontDescription& FontOf(const ControlDescription& control) {
    return control.font == FontKind::Caption ? kMainWindow.captionFont : kMainWindow.textFont;
}

// Tab orders in the table are distinct, so the unstable std::sort still gives one fixed order. For
// this table the order is MaskEdit1 (1), SpinEdit4 (2), MaskEdit3 (3) and so on up to Button2
// (13), with StaticText1 (0) and the hidden SpinEdit1 (7) left out.
std::vector<const ControlDescription*> FocusOrder() {
    std::vector<const ControlDescription*> order;
    for (const ControlDescription& control : kControls) {
        if (control.visible && TakesFocus(control.kind) && control.tabOrder != kNoTabOrder) {
            order.push_back(&control);
        }
    }
    std::sort(order.begin(), order.end(),
              [](const auto* a, const auto* b) { return a->tabOrder < b->tabOrder; });
    return order;
}

// MaskEdit1 is named by Label1's text and Memo1 by its accessibleName; Button1 falls through to
// its own text. A labelledBy naming no control makes Control throw.
std::string_view AccessibleName(const ControlDescription& control) {
    if (!control.labelledBy.empty()) {
        return Control(control.labelledBy).text;
    }
    if (!control.accessibleName.empty()) {
        return control.accessibleName;
    }
    return control.text;
}

Size OuterSize(Size client, const Margins& frame) {
    return {client.width + frame.left + frame.right, client.height + frame.top + frame.bottom};
}

// Integer halves of the spare room. On a screen at {0, 0, 1920, 1080}, a 553 × 601 window goes to
// (683, 239). A screen narrower than the window gives a negative difference, so max clamps the
// window to the screen's left edge.
Point CentredOnScreen(const Rect& screen, Size outer) {
    return {screen.left + std::max(0, (screen.width - outer.width) / 2),
            screen.top + std::max(0, (screen.height - outer.height) / 2)};
}

}  // namespace form
