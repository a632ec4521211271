/*
 * Shows errors in a stop-icon message box titled like the main window; ShowCurrentException finds
 * the message by rethrowing the exception in flight.
 */
#include "ErrorBox.h"

#include <exception>
#include <string>

#include "ErrorText.h"
#include "FormDescription.h"
#include "WideText.h"

namespace win {

void ShowError(HWND owner, std::string_view message) {
    const std::wstring text = Wide(form::ErrorBoxText(message));
    const std::wstring title = Wide(form::MainWindow().title);
    MessageBoxW(owner, text.c_str(), title.c_str(), MB_ICONSTOP | MB_OK);
}

void ShowCurrentException(HWND owner) {
    try {
        // Must run inside a catch block, because a bare throw with no active exception calls
        // std::terminate.
        throw;
    } catch (const std::exception& error) {
        ShowError(owner, error.what());
    } catch (...) {
        ShowError(owner, form::kUnknownErrorText);
    }
}

}  // namespace win
