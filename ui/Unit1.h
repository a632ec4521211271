#pragma once

// The program's one window, a view over the window's rules in form/. Project1 creates Form1 and
// runs the event loop. The controls are made from form's description; a START click calls
// Button1Click, which hands the run to the form's flow, and the flow reads the settings and
// writes the log and the progress caption through a WindowView over the controls. The window
// computes nothing and decides nothing but what is Qt's.

#include <QMargins>
#include <QPoint>
#include <QWidget>
#include <string>
#include <string_view>

#include "FormFlow.h"
#include "WindowView.h"

class QAction;
class QCheckBox;
class QIcon;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace ui {

// The icon of the window's title bar and task switcher, made once in the one size they need; the
// desktop entry's larger sizes are installed files (data/).
QIcon ApplicationIcon();

class MoneyEdit;
class SpinEdit;

// A label's size for its text, as the window's description gives it.
void FitLabelToText(QLabel& label);

class TForm1 : public QWidget {
  public:
    explicit TForm1(QWidget* parent = nullptr);

    // The controls, owned by the window.
    QLabel* const Label1;
    MoneyEdit* const MaskEdit1;
    QLabel* const Label2;
    QLabel* const StaticText1;
    MoneyEdit* const MaskEdit3;
    QLabel* const Label3;
    MoneyEdit* const MaskEdit4;
    QLabel* const Label4;
    QCheckBox* const CheckBox1;
    QLabel* const Label5;
    SpinEdit* const SpinEdit1;
    QLabel* const Label6;
    QLabel* const Label7;
    MoneyEdit* const MaskEdit5;
    QLabel* const Label8;
    MoneyEdit* const MaskEdit6;
    QLabel* const Label9;
    SpinEdit* const SpinEdit2;
    QLabel* const Label10;
    QLabel* const Label11;
    SpinEdit* const SpinEdit3;
    QPushButton* const Button1;
    QPlainTextEdit* const Memo1;
    QLabel* const Label12;
    SpinEdit* const SpinEdit4;
    QLabel* const Label13;
    QPushButton* const Button2;

    // Exit: asks the application to end; a run in progress finishes first.
    void Button2Click();
    // START: one run of all experiments into Memo1. A click during a run is ignored.
    void Button1Click();
    // Fills in the texts that the controls do not start with: the description's creation texts.
    void FormCreate();

    // The log's context menu at a point of its viewport; deletes itself when closed. After the
    // standard edit items it offers the exact odds.
    QMenu* CreateMemo1Menu(QPoint viewportPosition);

    // "Точный расчет…", from the log's menu or F2: the exact odds of the settings as they stand,
    // in a dialog of the window, beside the shares of the last finished run when it was made with
    // the same settings. Does nothing during a run (the flow's rules).
    QAction* const exactOddsAction;
    void ShowExactOdds();

    static std::string DigitsOnly(std::string_view text);
    static std::string GroupThousands(std::string_view digits);

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void ShowMemo1Menu(QPoint viewportPosition);
    template <typename Control>
    Control* NewControl(std::string_view name);
    void LayOutControls();
    RunControls FindRunControls() const;
    QMargins ReportedFrame() const;
    void CentreInItsFrame();
    void PlaceAtScreenCentre();

    WindowView view_;
    form::FormFlow flow_;
    bool placed_ = false;
    bool framedByWindowManager_ = false;
};

}  // namespace ui
