#include "Unit1.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <stdexcept>
#include <string>

#include "ErrorBox.h"
#include "ExactOddsDialog.h"
#include "FormDescription.h"
#include "LinkLabel.h"
#include "LogEdit.h"
#include "MoneyEdit.h"
#include "NumberText.h"
#include "SpinEdit.h"
#include "TahomaFont.h"

namespace ui {

namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QSize ClientSize(int width) {
    return {width, form::MainWindow().clientSize.height};
}

QFont FontOf(const form::FontDescription& font) {
    return TahomaFont(font.pixelHeight, font.bold);
}

// A control as the description makes it, with what Qt needs to behave as the kind says.
QWidget* NewControlOf(const form::ControlDescription& control, QWidget* parent) {
    using Kind = form::ControlKind;
    switch (control.kind) {
        case Kind::Label:
            if (control.name == form::MainWindow().exactOddsLink) {
                return new LinkLabel(Text(control.text), parent);
            }
            return new QLabel(Text(control.text), parent);
        case Kind::StaticText: {
            auto* text = new QLabel(Text(control.text), parent);
            text->setFocusPolicy(Qt::NoFocus);
            return text;
        }
        case Kind::MoneyField: {
            auto* field = new MoneyEdit(parent);
            field->setText(Text(control.text));
            return field;
        }
        case Kind::SpinField: {
            const form::SpinSettings& spin = control.spin;
            return new SpinEdit(spin.minimum, spin.maximum, spin.initial, spin.editorEnabled,
                                spin.maxLength, parent);
        }
        case Kind::CheckBox:
            return new QCheckBox(Text(control.text), parent);
        case Kind::Button: {
            auto* button = new QPushButton(Text(control.text), parent);
            // Enter clicks a button only while it has the focus: there is no default button.
            button->setAutoDefault(true);
            return button;
        }
        case Kind::Log: {
            auto* log = new LogEdit(parent);
            log->setLineWrapMode(QPlainTextEdit::NoWrap);
            log->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            log->setTabChangesFocus(true);
            return log;
        }
    }
    throw std::logic_error("unknown kind of control");
}

}  // namespace

// As Windows measures a label's text: lines of the font's height. Qt's text layout keeps the
// fractions of the font's metrics and makes each line a pixel higher, so that the two lines of
// the credit would pass the bottom of the client area.
void FitLabelToText(QLabel& label) {
    label.adjustSize();
    const auto lines = label.text().count(u'\n') + 1;
    label.resize(label.width(), static_cast<int>(lines) * label.fontMetrics().height());
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

namespace {

template <typename Control>
Control* ChildNamed(const QWidget& window, std::string_view name) {
    auto* control = window.findChild<Control*>(Text(name), Qt::FindDirectChildrenOnly);
    if (control == nullptr) {
        throw std::logic_error("the window has no control " + std::string(name));
    }
    return control;
}

// A spin field names its editor and its step buttons too.
void SetAccessibleName(QWidget& control, const QString& name) {
    if (auto* spin = dynamic_cast<SpinEdit*>(&control)) {
        spin->SetAccessibleLabel(name);
        return;
    }
    control.setAccessibleName(name);
}

}  // namespace

template <typename Control>
Control* TForm1::NewControl(std::string_view name) {
    const form::ControlDescription& description = form::Control(name);
    QWidget* widget = NewControlOf(description, this);
    widget->setObjectName(Text(description.name));
    auto* control = dynamic_cast<Control*>(widget);
    if (control == nullptr) {
        throw std::logic_error("the control " + std::string(name) + " is of another kind");
    }
    return control;
}

TForm1::TForm1(QWidget* parent)
    : QWidget(parent),
      Label1(NewControl<QLabel>("Label1")),
      MaskEdit1(NewControl<MoneyEdit>("MaskEdit1")),
      Label2(NewControl<QLabel>("Label2")),
      StaticText1(NewControl<QLabel>("StaticText1")),
      MaskEdit3(NewControl<MoneyEdit>("MaskEdit3")),
      Label3(NewControl<QLabel>("Label3")),
      MaskEdit4(NewControl<MoneyEdit>("MaskEdit4")),
      Label4(NewControl<QLabel>("Label4")),
      CheckBox1(NewControl<QCheckBox>("CheckBox1")),
      Label5(NewControl<QLabel>("Label5")),
      SpinEdit1(NewControl<SpinEdit>("SpinEdit1")),
      Label6(NewControl<QLabel>("Label6")),
      Label7(NewControl<QLabel>("Label7")),
      MaskEdit5(NewControl<MoneyEdit>("MaskEdit5")),
      Label8(NewControl<QLabel>("Label8")),
      MaskEdit6(NewControl<MoneyEdit>("MaskEdit6")),
      Label9(NewControl<QLabel>("Label9")),
      SpinEdit2(NewControl<SpinEdit>("SpinEdit2")),
      Label10(NewControl<QLabel>("Label10")),
      Label11(NewControl<QLabel>("Label11")),
      SpinEdit3(NewControl<SpinEdit>("SpinEdit3")),
      Button1(NewControl<QPushButton>("Button1")),
      Memo1(NewControl<QPlainTextEdit>("Memo1")),
      Label12(NewControl<QLabel>("Label12")),
      SpinEdit4(NewControl<SpinEdit>("SpinEdit4")),
      Label13(NewControl<QLabel>("Label13")),
      Button2(NewControl<QPushButton>("Button2")),
      exactOddsAction(new QAction(Text(form::MainWindow().exactOddsCommand), this)),
      view_(FindRunControls()),
      flow_(view_) {
    const form::WindowDescription& window = form::MainWindow();
    setWindowTitle(ApplicationTitle());
    setWindowIcon(ApplicationIcon());
    setFont(FontOf(window.textFont));

    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    LayOutControls();
    // The client area keeps what the layout needs under any frame; only its width changes.
    setMinimumSize(ClientSize(window.minClientWidth));
    setMaximumSize(ClientSize(window.clientSize.width));
    resize(maximumSize());

    connect(Button1, &QPushButton::clicked, this,
            [this] { ReportErrors([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this,
            [this] { ReportErrors([this] { Button2Click(); }); });
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](QPoint position) { ReportErrors([&] { ShowMemo1Menu(position); }); });
    exactOddsAction->setShortcut(Qt::Key_F1 + (window.exactOddsFunctionKey - 1));
    exactOddsAction->setShortcutContext(Qt::WindowShortcut);
    addAction(exactOddsAction);
    connect(exactOddsAction, &QAction::triggered, this,
            [this] { ReportErrors([this] { ShowExactOdds(); }); });
    dynamic_cast<LinkLabel&>(*ChildNamed<QLabel>(*this, window.exactOddsLink)).SetOnClick([this] {
        ReportErrors([this] { ShowExactOdds(); });
    });

    FormCreate();
    ChildNamed<QWidget>(*this, form::FocusOrder().front()->name)->setFocus();
}

RunControls TForm1::FindRunControls() const {
    RunControls controls;
    for (const form::ControlDescription& control : form::Controls()) {
        if (control.moneyField) {
            controls.money.at(static_cast<std::size_t>(*control.moneyField)) =
                ChildNamed<MoneyEdit>(*this, control.name);
        }
        if (control.countField) {
            controls.counts.at(static_cast<std::size_t>(*control.countField)) =
                ChildNamed<SpinEdit>(*this, control.name);
        }
    }
    controls.blessedAfterPlus3 = ChildNamed<QCheckBox>(*this, form::kBlessedControl);
    controls.log = ChildNamed<QPlainTextEdit>(*this, form::kLogControl);
    controls.progressCaption = ChildNamed<QLabel>(*this, form::kCaptionControl);
    return controls;
}

// Made once and shared: a QIcon decodes its files when they are added. A title bar and a task
// switcher need no more than 48 pixels; the larger sizes are installed files for the desktop.
QIcon ApplicationIcon() {
    // Never destroyed: its pixmap must not outlive the application object.
    static const QIcon* const icon = new QIcon(QStringLiteral(":/icons/enchant-calc-48.png"));
    return *icon;
}

// The log's menu: the standard edit items, in the user's language; the window's own items go
// after them.
QMenu* TForm1::CreateMemo1Menu(QPoint viewportPosition) {
    QMenu* menu = Memo1->createStandardContextMenu(viewportPosition);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    menu->addAction(exactOddsAction);
    return menu;
}

void TForm1::ShowMemo1Menu(QPoint viewportPosition) {
    CreateMemo1Menu(viewportPosition)->popup(Memo1->viewport()->mapToGlobal(viewportPosition));
}

void TForm1::LayOutControls() {
    for (const form::ControlDescription& description : form::Controls()) {
        QWidget& control = *ChildNamed<QWidget>(*this, description.name);
        const form::Rect& rect = description.rect;
        control.setGeometry(rect.left, rect.top, rect.width, rect.height);
        if (description.font != form::FontKind::Text) {
            control.setFont(FontOf(form::FontOf(description)));
        }
        if (description.kind == form::ControlKind::Label) {
            FitLabelToText(static_cast<QLabel&>(control));
        }
        if (!description.coveredBy.empty()) {
            control.stackUnder(ChildNamed<QWidget>(*this, description.coveredBy));
        }
        control.setVisible(description.visible);
        if (description.kind != form::ControlKind::Label &&
            description.kind != form::ControlKind::StaticText) {
            SetAccessibleName(control, Text(form::AccessibleName(description)));
        }
    }
    QWidget* previous = nullptr;
    for (const form::ControlDescription* description : form::FocusOrder()) {
        QWidget* control = ChildNamed<QWidget>(*this, description->name);
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, control);
        }
        previous = control;
    }
}

bool TForm1::event(QEvent* event) {
    // A modal box is about to cover the window: an error in the middle of a run.
    if (event->type() == QEvent::WindowBlocked) {
        ReportErrors([this] { flow_.ShowCaption(); });
    }
    return QWidget::event(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    ReportErrors([this, event] {
        // The window stays up until the event loop has ended. (quit() would ask every window to
        // close first, which leads back here.)
        event->ignore();
        switch (flow_.Exit()) {
            case form::ExitEffect::EndProgram:
            case form::ExitEffect::EndProgramAfterRun:
                // exit() makes the loop end only once control comes back to it, after a run.
                QCoreApplication::exit(0);
                break;
        }
    });
}

void TForm1::Button2Click() {
    close();
}

void TForm1::Button1Click() {
    flow_.Start();
}

void TForm1::ShowExactOdds() {
    auto* field = dynamic_cast<MoneyEdit*>(focusWidget());
    switch (flow_.ExactOddsRequested(field != nullptr && field->MustKeepFocus())) {
        case form::ExactOddsStep::Nothing:
            return;
        case form::ExactOddsStep::LeaveFocusedField:
            // Refused with the mask error; the field keeps the focus.
            field->clearFocus();
            return;
        case form::ExactOddsStep::OpenDialog:
            break;
    }
    auto* dialog = new ExactOddsDialog(flow_.ExactOddsNow(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void TForm1::FormCreate() {
    for (const form::CreationText& text : form::CreationTexts()) {
        QWidget* control = ChildNamed<QWidget>(*this, text.control);
        if (auto* label = qobject_cast<QLabel*>(control)) {
            label->setText(Text(text.text));
            if (form::Control(text.control).kind == form::ControlKind::Label) {
                FitLabelToText(*label);
            }
        } else if (auto* field = dynamic_cast<MoneyEdit*>(control)) {
            field->setText(Text(text.text));
        } else {
            throw std::logic_error("FormCreate sets no text of " + std::string(text.control));
        }
    }
}

std::string TForm1::DigitsOnly(std::string_view text) {
    return calc::DigitsOnly(text);
}

std::string TForm1::GroupThousands(std::string_view digits) {
    return calc::GroupThousands(digits);
}

}  // namespace ui
