#include "Unit1.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "EnchantRun.h"
#include "ErrorDisplay.h"
#include "ExactOddsDialog.h"
#include "MaskedMoneyEdit.h"
#include "NumberText.h"
#include "RandomSource.h"
#include "SpinField.h"
#include "TahomaFont.h"

namespace ui {

namespace {

// Outer size of the window, frame included.
constexpr int kOuterWidth = 553;
constexpr int kMinOuterWidth = 537;
constexpr int kOuterHeight = 601;
// A classic sizeable frame with its caption, for window systems that report no frame
// (offscreen, X without a window manager).
constexpr QMargins kDefaultFrame(4, 30, 4, 4);

constexpr int kTextPixelSize = 11;
constexpr int kCaptionPixelSize = 21;

enum class Sizing { Fixed, ToText };
constexpr int kNoTabStop = -1;

struct Placement {
    QWidget* control;
    const char* name;
    QRect geometry;  // in the client area; for a label sized to its text, that of its first text
    int tabOrder;
    Sizing sizing = Sizing::Fixed;
    bool visible = true;
};

// The separator of the log's shares, and of the exact odds' percentages.
std::string DecimalSeparator() {
    return QLocale::system().decimalPoint().toStdString();
}

// Hands the run on to the window's host and reads the settings after every message processing,
// the only time they can change: a run's tally samples one setting only when they all agree.
class SettingsWatchingHost final : public calc::RunHost {
  public:
    using Reader = std::function<std::optional<calc::ExactOddsSettings>()>;
    SettingsWatchingHost(calc::RunHost& host, Reader read) : host_(host), read_(std::move(read)) {}

    std::string MoneyFieldText(calc::MoneyField field) override {
        return host_.MoneyFieldText(field);
    }
    std::int32_t CountValue(calc::CountField field) override { return host_.CountValue(field); }
    bool BlessedAfterPlus3() override { return host_.BlessedAfterPlus3(); }
    void ClearLog() override { host_.ClearLog(); }
    void AppendLogLine(std::string line) override { host_.AppendLogLine(std::move(line)); }
    void SetLogVisible(bool visible) override { host_.SetLogVisible(visible); }
    void SetProgressCaption(std::string caption) override {
        host_.SetProgressCaption(std::move(caption));
    }
    void ExperimentEnded(const calc::ExperimentRecord& record) override {
        host_.ExperimentEnded(record);
    }

    void ProcessPendingMessages() override {
        host_.ProcessPendingMessages();
        if (!steady_) {
            return;
        }
        std::optional<calc::ExactOddsSettings> now = read_();
        steady_ = now && (!settings_ || *settings_ == *now);
        settings_ = steady_ ? now : std::nullopt;
    }

    // The one setting of all experiments; none when they differed or a field did not convert.
    const std::optional<calc::ExactOddsSettings>& SteadySettings() const { return settings_; }

  private:
    calc::RunHost& host_;
    const Reader read_;
    bool steady_ = true;
    std::optional<calc::ExactOddsSettings> settings_;
};

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent),
      Label1(new QLabel(QStringLiteral("стоимость предмета"), this)),
      MaskEdit1(new MaskedMoneyEdit(this)),
      Label2(new QLabel(QStringLiteral("количество предметов"), this)),
      StaticText1(new QLabel(this)),
      MaskEdit3(new MaskedMoneyEdit(this)),
      Label3(new QLabel(QStringLiteral("стоимость скрола"), this)),
      MaskEdit4(new MaskedMoneyEdit(this)),
      Label4(new QLabel(QStringLiteral("стоимость blessed скрола"), this)),
      CheckBox1(new QCheckBox(QStringLiteral("Использовать blessed скролы после +3"), this)),
      Label5(new QLabel(QStringLiteral("точить пока не останеться"), this)),
      SpinEdit1(new SpinField(1, 99, 1, false, 2, this)),
      Label6(new QLabel(QStringLiteral("предмет"), this)),
      Label7(new QLabel(QStringLiteral("кол-во кристаллов если сломается."), this)),
      MaskEdit5(new MaskedMoneyEdit(this)),
      Label8(new QLabel(QStringLiteral("стоимость кристаллов"), this)),
      MaskEdit6(new MaskedMoneyEdit(this)),
      Label9(new QLabel(QStringLiteral("вероятность удачной заточки"), this)),
      SpinEdit2(new SpinField(1, 100, 40, false, 3, this)),
      Label10(new QLabel(QStringLiteral("%"), this)),
      Label11(new QLabel(QStringLiteral("кол-во экспериментов"), this)),
      SpinEdit3(new SpinField(1, 1000, 100, true, 4, this)),
      Button1(new QPushButton(QStringLiteral("СТАРТ"), this)),
      Memo1(new QPlainTextEdit(this)),
      Label12(new QLabel(QStringLiteral("Идет расчет ...."), this)),
      SpinEdit4(new SpinField(1, 30, 15, false, 2, this)),
      Label13(new QLabel(this)),
      Button2(new QPushButton(QStringLiteral("Выход"), this)),
      exactOddsAction(new QAction(QStringLiteral("Точный расчет…"), this)),
      runControls_({.itemPrice = MaskEdit1,
                    .scrollPrice = MaskEdit3,
                    .blessedScrollPrice = MaskEdit4,
                    .crystalsPerItem = MaskEdit5,
                    .crystalPrice = MaskEdit6,
                    .itemCount = SpinEdit4,
                    .chancePercent = SpinEdit2,
                    .experiments = SpinEdit3,
                    .keepCount = SpinEdit1,
                    .blessedAfterPlus3 = CheckBox1,
                    .log = Memo1,
                    .progressCaption = Label12}),
      runHost_(runControls_) {
    setWindowTitle(ApplicationTitle());
    setWindowIcon(ApplicationIcon());
    setFont(TahomaFont(kTextPixelSize, false));
    Label12->setFont(TahomaFont(kCaptionPixelSize, true));

    StaticText1->setFocusPolicy(Qt::NoFocus);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setTabChangesFocus(true);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The progress caption shows only where the log is hidden.
    Label12->stackUnder(Memo1);
    // Enter clicks a button only while it has the focus: there is no default button.
    Button1->setAutoDefault(true);
    Button2->setAutoDefault(true);

    LayOutControls();
    FitClientToFrame();

    connect(Button1, &QPushButton::clicked, this,
            [this] { ReportErrors([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this,
            [this] { ReportErrors([this] { Button2Click(); }); });
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](QPoint position) { ReportErrors([&] { ShowMemo1Menu(position); }); });
    exactOddsAction->setShortcut(Qt::Key_F2);
    exactOddsAction->setShortcutContext(Qt::WindowShortcut);
    addAction(exactOddsAction);
    connect(exactOddsAction, &QAction::triggered, this,
            [this] { ReportErrors([this] { ShowExactOdds(); }); });

    FormCreate();
    MaskEdit1->setFocus();
}

QIcon ApplicationIcon() {
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/enchant-calc-48.png"));
    icon.addFile(QStringLiteral(":/icons/enchant-calc-256.png"));
    return icon;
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
    const Placement placements[] = {
        {StaticText1, "StaticText1", {8, 8, 513, 34}, 0},
        {Label1, "Label1", {8, 48, 104, 13}, kNoTabStop, Sizing::ToText},
        {MaskEdit1, "MaskEdit1", {8, 67, 114, 21}, 1},
        {Label2, "Label2", {8, 96, 117, 13}, kNoTabStop, Sizing::ToText},
        {SpinEdit4, "SpinEdit4", {8, 115, 114, 22}, 2},
        {Label3, "Label3", {170, 48, 90, 13}, kNoTabStop, Sizing::ToText},
        {MaskEdit3, "MaskEdit3", {170, 67, 112, 21}, 3},
        {Label4, "Label4", {170, 96, 129, 13}, kNoTabStop, Sizing::ToText},
        {MaskEdit4, "MaskEdit4", {170, 115, 112, 21}, 4},
        {Label7, "Label7", {338, 48, 181, 13}, kNoTabStop, Sizing::ToText},
        {MaskEdit5, "MaskEdit5", {338, 67, 111, 21}, 5},
        {Label8, "Label8", {338, 96, 114, 13}, kNoTabStop, Sizing::ToText},
        {MaskEdit6, "MaskEdit6", {338, 115, 112, 21}, 6},
        {Label9, "Label9", {8, 159, 155, 13}, kNoTabStop, Sizing::ToText},
        {SpinEdit2, "SpinEdit2", {169, 157, 41, 22}, 8},
        {Label10, "Label10", {216, 159, 11, 13}, kNoTabStop, Sizing::ToText},
        {Label11, "Label11", {327, 157, 113, 13}, kNoTabStop, Sizing::ToText},
        {SpinEdit3, "SpinEdit3", {446, 155, 51, 22}, 10},
        {CheckBox1, "CheckBox1", {8, 185, 225, 17}, 9},
        {Button1, "Button1", {327, 183, 170, 25}, 11},
        {Label5, "Label5", {8, 208, 139, 13}, kNoTabStop, Sizing::ToText, false},
        {SpinEdit1, "SpinEdit1", {158, 206, 41, 22}, 7, Sizing::Fixed, false},
        {Label6, "Label6", {205, 208, 43, 13}, kNoTabStop, Sizing::ToText, false},
        {Memo1, "Memo1", {10, 234, 511, 301}, 12},
        {Label12, "Label12", {24, 328, 166, 25}, kNoTabStop, Sizing::ToText},
        {Label13, "Label13", {338, 541, 66, 13}, kNoTabStop, Sizing::ToText},
        {Button2, "Button2", {424, 541, 97, 25}, 13},
    };
    std::vector<const Placement*> tabStops;
    for (const Placement& placement : placements) {
        QWidget& control = *placement.control;
        control.setObjectName(QString::fromLatin1(placement.name));
        control.setGeometry(placement.geometry);
        if (placement.sizing == Sizing::ToText) {
            control.adjustSize();
        }
        control.setVisible(placement.visible);
        if (placement.tabOrder != kNoTabStop) {
            tabStops.push_back(&placement);
        }
    }
    std::sort(tabStops.begin(), tabStops.end(),
              [](const Placement* a, const Placement* b) { return a->tabOrder < b->tabOrder; });
    for (std::size_t i = 1; i < tabStops.size(); ++i) {
        QWidget::setTabOrder(tabStops[i - 1]->control, tabStops[i]->control);
    }
}

QMargins TForm1::ReportedFrame() const {
    const QWindow* window = windowHandle();
    return window != nullptr ? window->frameMargins() : QMargins();
}

// The window's sizes are outer sizes; the client area is what the frame leaves of them. Until a
// window manager has framed the window, the window sizes and places itself. Afterwards the frame
// changes only with what the window manager does to the window (maximising takes its borders
// away, restoring gives them back), and the window only tells it the new limits: on X, a move or
// resize of ours would first take the window out of the maximised state.
void TForm1::FitClientToFrame() {
    const QMargins reported = ReportedFrame();
    const QMargins frame = reported.isNull() ? kDefaultFrame : reported;
    if (frame == fittedFrame_) {
        return;
    }
    fittedFrame_ = frame;
    const QSize minClient = QSize(kMinOuterWidth, kOuterHeight).shrunkBy(frame);
    const QSize maxClient = QSize(kOuterWidth, kOuterHeight).shrunkBy(frame);
    if (framedByWindowManager_) {
        TellWindowManagerTheLimits(minClient, maxClient);
        return;
    }
    setMinimumSize(minClient);
    setMaximumSize(maxClient);
    resize(maxClient);
    // A frame that comes only after the window was shown has grown it around its old place.
    if (placed_ && !reported.isNull()) {
        framedByWindowManager_ = true;
        PlaceAtScreenCentre();
    }
}

void TForm1::TellWindowManagerTheLimits(QSize minClient, QSize maxClient) {
    QWindow& window = *windowHandle();
    // The height is fixed, so the limits move together; on the way the minimum never passes the
    // maximum, which a window manager could take for a window of fixed size.
    if (minClient.height() > window.maximumHeight()) {
        window.setMaximumSize(maxClient);
        window.setMinimumSize(minClient);
    } else {
        window.setMinimumSize(minClient);
        window.setMaximumSize(maxClient);
    }
}

void TForm1::PlaceAtScreenCentre() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->geometry();
    const QPoint outerTopLeft(area.left() + std::max(0, (area.width() - kOuterWidth) / 2),
                              area.top() + std::max(0, (area.height() - kOuterHeight) / 2));
    const QMargins frame = ReportedFrame();
    if (frame.isNull()) {
        move(outerTopLeft);
    } else {
        // Placed by its client area: window managers differ in where they put a frame.
        setGeometry(QRect(outerTopLeft + QPoint(frame.left(), frame.top()), size()));
    }
}

bool TForm1::event(QEvent* event) {
    // A modal box is about to cover the window: an error in the middle of a run.
    if (event->type() == QEvent::WindowBlocked) {
        ReportErrors([this] { runHost_.PaintCaption(); });
    }
    return QWidget::event(event);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ReportErrors([this] {
        FitClientToFrame();
        if (!placed_) {
            placed_ = true;
            PlaceAtScreenCentre();
            // Where no window manager activates a new window, the item price field would hold
            // the keyboard without knowing it was entered.
            activateWindow();
        }
    });
}

// Qt tells of no change of frame. A window manager changes it when it frames the window, when it
// changes the window's state and when it activates it, and moves or resizes the client with it.
void TForm1::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    ReportErrors([this] { FitClientToFrame(); });
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ReportErrors([this] { FitClientToFrame(); });
}

void TForm1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowStateChange) {
        ReportErrors([this] { FitClientToFrame(); });
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    ReportErrors([event] {
        // The window stays up until the event loop has ended; a run in progress returns first,
        // as exit() only makes the loop end when control comes back to it. (quit() would ask
        // every window to close first, which leads back here.)
        event->ignore();
        QCoreApplication::exit(0);
    });
}

void TForm1::Button2Click() {
    close();
}

void TForm1::Button1Click() {
    // A click handled while the run processes messages would clear the log under it.
    if (running_) {
        return;
    }
    running_ = true;
    lastRun_.reset();
    const auto runEnded = qScopeGuard([this] {
        runHost_.RunEnded();
        running_ = false;
    });
    SettingsWatchingHost host(runHost_, [this] { return ConvertibleSettings(); });
    calc::SeededRandom random(calc::ClockSeed());
    const calc::RunTally tally = calc::Run(host, random, DecimalSeparator());
    if (const auto& settings = host.SteadySettings(); settings && tally.experiments >= 1) {
        lastRun_ = FinishedRun{tally, *settings};
    }
}

std::optional<calc::ExactOddsSettings> TForm1::ConvertibleSettings() const {
    // A host of its own: the run's host holds on to what it read until the run goes on.
    WindowRunHost reader(runControls_);
    try {
        return calc::ReadExactOddsSettings(reader);
    } catch (const calc::ConversionError&) {
        return std::nullopt;
    }
}

void TForm1::ShowExactOdds() {
    // The run's message processing may bring the request here.
    if (running_) {
        return;
    }
    // As a press on START asks it, a money field being edited is asked to give up the focus;
    // one with an unfilled position refuses with the mask error and keeps it.
    if (auto* field = dynamic_cast<MaskedMoneyEdit*>(focusWidget());
        field != nullptr && field->MustKeepFocus()) {
        field->clearFocus();
        return;
    }
    WindowRunHost reader(runControls_);
    const calc::ExactOdds odds = calc::ComputeExactOdds(calc::ReadExactOddsSettings(reader));
    const bool sameAsLastRun = lastRun_ && lastRun_->settings == odds.settings;
    auto* dialog = new ExactOddsDialog(odds, sameAsLastRun ? &lastRun_->tally : nullptr,
                                       DecimalSeparator(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void TForm1::FormCreate() {
    StaticText1->setText(QStringLiteral(
        "Программа для расчета стоимости и вероятности удачной заточки при использовании \n"
        "метода последовательной заточки N-ого кол-ва предметов. (максимальная заточка +14)"));
    for (MaskedMoneyEdit* field : {MaskEdit1, MaskEdit3, MaskEdit4, MaskEdit5, MaskEdit6}) {
        field->setText(QStringLiteral("000'000'000'000"));
    }
    Label13->setText(QStringLiteral("Автор:\nEnchantCalc"));
    Label13->adjustSize();
}

std::string TForm1::DigitsOnly(std::string_view text) {
    return calc::DigitsOnly(text);
}

std::string TForm1::GroupThousands(std::string_view digits) {
    return calc::GroupThousands(digits);
}

}  // namespace ui
