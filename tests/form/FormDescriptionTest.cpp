// The window's description: what it holds for each control, the order Tab visits them, the
// names a screen reader gives the fields, and where the window is first placed.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "FormDescription.h"

namespace {

using form::ControlKind;
using form::Rect;

// Rectangles are half-open, so two that only share an edge do not overlap. For example, {0, 0, 10,
// 10} and {10, 0, 5, 5} give 0 < 15 but not 10 < 10, so they do not intersect.
bool Intersect(const Rect& a, const Rect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// Edges may coincide, so a control whose right edge lies exactly on the client's right edge still
// counts as inside.
bool Contains(const Rect& outer, const Rect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top &&
           inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
}

TEST(FormDescription, TheControlsOfTheWindowInTheOrderOfItsFields) {
    std::vector<std::string> names;
    for (const form::ControlDescription& control : form::Controls()) {
        names.emplace_back(control.name);
    }
    // The expected order is the order of the description's list, not the Tab order. Hidden and
    // label controls are included.
    EXPECT_EQ(
        names,
        (std::vector<std::string>{
            "Label1",  "MaskEdit1", "Label2",  "StaticText1", "MaskEdit3", "Label3",  "MaskEdit4",
            "Label4",  "CheckBox1", "Label5",  "SpinEdit1",   "Label6",    "Label7",  "MaskEdit5",
            "Label8",  "MaskEdit6", "Label9",  "SpinEdit2",   "Label10",   "Label11", "SpinEdit3",
            "Button1", "Memo1",     "Label12", "SpinEdit4",   "Label13",   "Button2"}));
    // Looking up a name that is not in the list throws. MaskEdit2 is such a gap in the numbering.
    EXPECT_THROW(form::Control("MaskEdit2"), std::out_of_range);
}

// The Tab order differs from the list order: the item count, SpinEdit4, comes right after the item
// price. SpinEdit1 and StaticText1 are left out.
TEST(FormDescription, TabVisitsTheFieldsInOrder) {
    std::vector<std::string> visited;
    for (const form::ControlDescription* control : form::FocusOrder()) {
        visited.emplace_back(control->name);
    }
    // The hidden keep-count and the introduction never take the focus.
    EXPECT_EQ(visited, (std::vector<std::string>{"MaskEdit1", "SpinEdit4", "MaskEdit3", "MaskEdit4",
                                                 "MaskEdit5", "MaskEdit6", "SpinEdit2", "CheckBox1",
                                                 "SpinEdit3", "Button1", "Memo1", "Button2"}));
}

TEST(FormDescription, ControlsLieInTheNarrowestWindowAndLabelsAreClearOfTheRest) {
    const form::WindowDescription& window = form::MainWindow();
    // The client width is minClientWidth, not clientSize.width, so every control must fit the
    // narrowest window the frame allows.
    const Rect client{0, 0, window.minClientWidth, window.clientSize.height};
    for (const form::ControlDescription& control : form::Controls()) {
        EXPECT_TRUE(Contains(client, control.rect)) << control.name;
        // A covered control only has to lie inside its cover, and it skips the overlap check
        // below.
        if (!control.coveredBy.empty()) {
            EXPECT_TRUE(Contains(form::Control(control.coveredBy).rect, control.rect))
                << control.name;
            continue;
        }
        // Only visible, uncovered labels are checked for overlaps. Other controls may overlap each
        // other.
        if (control.kind != ControlKind::Label || !control.visible) {
            continue;
        }
        for (const form::ControlDescription& other : form::Controls()) {
            // The address comparison keeps a label from being tested against itself.
            EXPECT_TRUE(&other == &control || !other.visible ||
                        !Intersect(control.rect, other.rect))
                << control.name << " overlaps " << other.name;
        }
    }
    // The progress caption sits under the log control, so the caption check above applies to it.
    EXPECT_EQ(form::Control(form::kCaptionControl).coveredBy, form::kLogControl);
}

TEST(FormDescription, FieldsCarryTheRunSettingsWithTheirRanges) {
    // The first and third rows repeat the ranges that kItemCount and kExperiments give the spin
    // scripts, so the scripts and the window agree.
    struct Spin {
        const char* name;
        calc::CountField field;
        std::int32_t minimum, maximum, initial;
        bool editorEnabled;
        int maxLength;
        bool visible;
    } const spins[] = {
        {"SpinEdit4", calc::CountField::ItemCount, 1, 30, 15, false, 2, true},
        {"SpinEdit2", calc::CountField::ChancePercent, 1, 100, 40, false, 3, true},
        {"SpinEdit3", calc::CountField::Experiments, 1, 1000, 100, true, 4, true},
        {"SpinEdit1", calc::CountField::KeepCount, 1, 99, 1, false, 2, false},
    };
    for (const Spin& spin : spins) {
        // ControlOf maps a run setting to its control. Its name, kind, range, editor flag, length
        // and visibility must all match the row.
        const form::ControlDescription& control = form::ControlOf(spin.field);
        EXPECT_EQ(control.name, spin.name);
        EXPECT_EQ(control.kind, ControlKind::SpinField);
        EXPECT_EQ(control.spin.minimum, spin.minimum) << spin.name;
        EXPECT_EQ(control.spin.maximum, spin.maximum) << spin.name;
        EXPECT_EQ(control.spin.initial, spin.initial) << spin.name;
        EXPECT_EQ(control.spin.editorEnabled, spin.editorEnabled) << spin.name;
        EXPECT_EQ(control.spin.maxLength, spin.maxLength) << spin.name;
        EXPECT_EQ(control.visible, spin.visible) << spin.name;
    }
    const std::pair<calc::MoneyField, const char*> money[] = {
        {calc::MoneyField::ItemPrice, "MaskEdit1"},
        {calc::MoneyField::ScrollPrice, "MaskEdit3"},
        {calc::MoneyField::BlessedScrollPrice, "MaskEdit4"},
        {calc::MoneyField::CrystalsPerItem, "MaskEdit5"},
        {calc::MoneyField::CrystalPrice, "MaskEdit6"},
    };
    std::set<std::string_view> moneyControls;
    for (const auto& [field, name] : money) {
        const form::ControlDescription& control = form::ControlOf(field);
        EXPECT_EQ(control.name, name);
        EXPECT_EQ(control.kind, ControlKind::MoneyField);
        // The description holds the mask with spaces for blanks, the same text kMoneyTextsFromCode
        // reads back from an emptied field.
        EXPECT_EQ(control.text, "   '   '   '   ");
        moneyControls.insert(control.name);
    }
    // The set collapses duplicates, so a count of 5 proves that no two money settings share a
    // control.
    EXPECT_EQ(moneyControls.size(), 5u);
}

TEST(FormDescription, FormCreateFillsTheIntroductionTheMoneyFieldsAndTheCredit) {
    std::vector<std::string> filled;
    // CreationTexts are checked in the order they are filled in. Each names a control that must
    // exist, because Control throws otherwise.
    for (const form::CreationText& text : form::CreationTexts()) {
        filled.emplace_back(text.control);
        const form::ControlDescription& control = form::Control(text.control);
        if (control.kind == ControlKind::MoneyField) {
            EXPECT_EQ(text.text, "000'000'000'000");
        } else {
            // Two lines each.
            EXPECT_EQ(std::count(text.text.begin(), text.text.end(), '\n'), 1) << text.control;
        }
    }
    // Only money fields and the two multi-line labels get a text at creation. The spin fields keep
    // their initial values.
    EXPECT_EQ(filled, (std::vector<std::string>{"StaticText1", "MaskEdit1", "MaskEdit3",
                                                "MaskEdit4", "MaskEdit5", "MaskEdit6", "Label13"}));
    // The first text filled in is the introduction, StaticText1.
    EXPECT_TRUE(form::CreationTexts().front().text.starts_with("Программа для расчета"));
}

// The credit's place says where the answers are: a label that takes no focus, so the tab order
// stays the window's, whose two lines name both ways to open the exact odds.
TEST(FormDescription, TheLinkToTheExactOddsIsTheCreditsLabel) {
    // exactOddsLink is a control name, resolved through the same lookup as any other.
    const form::ControlDescription& link = form::Control(form::MainWindow().exactOddsLink);
    EXPECT_EQ(link.name, "Label13");
    EXPECT_EQ(link.kind, ControlKind::Label);
    EXPECT_TRUE(link.visible);
    // Focus is decided by kind alone, so a label never joins the Tab order.
    EXPECT_FALSE(form::TakesFocus(link.kind));
    const auto text = std::find_if(
        form::CreationTexts().begin(), form::CreationTexts().end(),
        [](const form::CreationText& created) { return created.control == "Label13"; });
    ASSERT_NE(text, form::CreationTexts().end());
    EXPECT_EQ(text->text, "Шансы, план:\nF2, щелчок");
    // The function key number must agree with the "F2" written in the label's second line.
    EXPECT_EQ(form::MainWindow().exactOddsFunctionKey, 2);
}

TEST(FormDescription, EveryFieldIsNamedByItsLabel) {
    // The names are the texts of the neighbouring labels, spelling included.
    const std::pair<const char*, const char*> names[] = {
        {"MaskEdit1", "стоимость предмета"},
        {"SpinEdit4", "количество предметов"},
        {"MaskEdit3", "стоимость скрола"},
        {"MaskEdit4", "стоимость blessed скрола"},
        {"MaskEdit5", "кол-во кристаллов если сломается."},
        {"MaskEdit6", "стоимость кристаллов"},
        {"SpinEdit2", "вероятность удачной заточки"},
        {"SpinEdit3", "кол-во экспериментов"},
        {"SpinEdit1", "точить пока не останеться"},
        {"CheckBox1", "Использовать blessed скролы после +3"},
        {"Button1", "СТАРТ"},
        {"Memo1", "Журнал расчета"},
        {"Button2", "Выход"},
    };
    for (const auto& [control, name] : names) {
        EXPECT_EQ(form::AccessibleName(form::Control(control)), name) << control;
    }
    // Every control that Tab reaches must have a name, covering the buttons and the log as well as
    // the fields.
    for (const form::ControlDescription* control : form::FocusOrder()) {
        EXPECT_FALSE(form::AccessibleName(*control).empty()) << control->name;
    }
}

// CentredOnScreen computes each axis as origin + (screen − window) / 2, clamped so the window
// never starts before the screen's origin.
TEST(FormDescription, TheWindowIsCentredOnTheScreen) {
    struct Case {
        Rect screen;
        form::Point topLeft;
    } const cases[] = {
        {{0, 0, 1024, 768}, {235, 83}},
        {{0, 0, 1025, 769}, {236, 84}},        // halves rounded toward zero
        {{1920, 0, 1280, 1024}, {2283, 211}},  // a second screen
        {{0, 0, 500, 400}, {0, 0}},            // smaller than the window: never above or left
        {{100, 50, 553, 601}, {100, 50}},
    };
    // The outer size used here is the one the layout frame gives; it is checked in the next test.
    const form::Size outer{553, 601};
    for (const Case& c : cases) {
        // In the 500 × 400 row both differences are negative, so the clamp puts the window at the
        // screen's origin.
        EXPECT_EQ(form::CentredOnScreen(c.screen, outer), c.topLeft)
            << c.screen.width << "x" << c.screen.height;
    }
    // A taller frame: the window is higher by what the frame adds.
    EXPECT_EQ(form::CentredOnScreen({0, 0, 1024, 768}, {561, 606}), (form::Point{231, 81}));
}

// The client area keeps what the controls need under any frame; with the frame the layout was
// made for, the window is 553 × 601 and 537 wide at its narrowest.
TEST(FormDescription, TheWindowIsTheClientAreaAndItsFrame) {
    // OuterSize wraps the client area in a frame. The layout frame gives the design size.
    const form::WindowDescription& window = form::MainWindow();
    // The layout frame turns the client size into 553 × 601.
    EXPECT_EQ(form::OuterSize(window.clientSize, window.layoutFrame), (form::Size{553, 601}));
    // At minClientWidth, the same frame gives a window 537 wide.
    EXPECT_EQ(form::OuterSize({window.minClientWidth, window.clientSize.height}, window.layoutFrame)
                  .width,
              537);
    // Windows 10 at 96 dpi: a 31-pixel caption and invisible borders of 8 pixels.
    EXPECT_EQ(form::OuterSize(window.clientSize, {8, 31, 8, 8}), (form::Size{561, 606}));
    // Only visible controls count, so the hidden keep-count does not set the margins.
    int lowest = 0;
    int rightmost = 0;
    for (const form::ControlDescription& control : form::Controls()) {
        if (control.visible) {
            lowest = std::max(lowest, control.rect.top + control.rect.height);
            rightmost = std::max(rightmost, control.rect.left + control.rect.width);
        }
    }
    // The margins the layout has below and right of its controls.
    EXPECT_EQ(window.clientSize.height - lowest, 1);
    // The margin is measured from minClientWidth, so even the narrowest window keeps 8 pixels
    // right of the rightmost visible control.
    EXPECT_EQ(window.minClientWidth - rightmost, 8);
}

}  // namespace
