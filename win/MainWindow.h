#pragma once

// The main window, TForm1 of the Windows view: one window class whose procedure hands each
// message to a short handler, its controls made from form::Controls() in WM_CREATE, and every
// command passed to form::FormFlow.

#include <windows.h>

#include <memory>
#include <vector>

#include "Controls.h"
#include "FormFlow.h"
#include "LogEdit.h"
#include "MoneyEdit.h"
#include "SpinEdit.h"
#include "WindowView.h"

namespace win {

inline constexpr wchar_t kWindowClass[] = L"EnchantCalcTForm1";

class TForm1 {
  public:
    explicit TForm1(HINSTANCE instance);
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;
    ~TForm1();

    HWND Handle() const { return window_; }
    void Show(int showCommand);
    // Until the window is destroyed; the exit code of WM_QUIT.
    int RunMessageLoop();

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    BOOL OnCreate(HWND window, LPCREATESTRUCTW create);
    void OnCommand(HWND window, int id, HWND control, UINT code);
    void OnGetMinMaxInfo(HWND window, LPMINMAXINFO limits);
    void OnActivate(HWND window, UINT state, HWND other, BOOL minimized);
    void OnClose(HWND window);
    void OnDestroy(HWND window);
    void OnDpiChanged(int dpi, const RECT& suggested);
    LRESULT OnControlColour(HDC context, HWND control);

    // The window's keys (F2) and Tab between the controls; true when the message was taken.
    bool PreTranslate(MSG& message);
    // A press that would take the focus from a money field that may not be left: refused with
    // the mask error before the control sees it, so a button does not click and an arrow does
    // not step.
    bool RefusesPress(const MSG& message);
    void ProcessPendingMessages();

    void CreateControls();
    void CreateFonts();
    // The controls are made in their places; a new dpi moves them.
    enum class Placement { AsCreated, Move };
    void LayOutControls(Placement placement);
    void FormCreate();
    void PlaceAtScreenCentre();
    // The height the controls need at the window's dpi: the layout's, or more where a label's
    // text grows faster than the dpi (the credit's two lines of Tahoma are 42 pixels high at
    // 144 dpi, not 39).
    int ClientHeight() const;
    // The window around a client area of that width and that height, with the frame the system
    // draws at the window's dpi.
    SIZE OuterSize(int clientWidth) const;
    HWND Child(std::string_view name) const;
    MoneyEdit* FocusedMoneyField() const;

    void Button1Click();
    void Button2Click();
    void ShowExactOdds();

    HINSTANCE instance_;
    HWND window_ = nullptr;
    Scale scale_;
    HFONT textFont_ = nullptr;
    HFONT captionFont_ = nullptr;
    HFONT linkFont_ = nullptr;  // the link to the exact odds, underlined
    std::vector<std::unique_ptr<MoneyEdit>> moneyFields_;
    std::vector<std::unique_ptr<SpinEdit>> spinFields_;
    std::unique_ptr<LogEdit> log_;
    std::unique_ptr<WindowView> view_;
    std::unique_ptr<form::FormFlow> flow_;
    HWND focusBeforeDeactivation_ = nullptr;
    bool exitAfterRun_ = false;
    bool quitDuringRun_ = false;
    int quitCode_ = 0;
};

}  // namespace win
