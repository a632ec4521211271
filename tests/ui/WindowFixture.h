#pragma once

// What the Qt tests of the window share: error boxes caught instead of shown, and the window
// made, shown and active. A test class derives from QObject first and from WindowFixture; its
// init() and cleanup() call the steps it needs.

#include <QString>
#include <QStringList>
#include <QTest>
#include <memory>
#include <utility>

#include "ErrorBox.h"
#include "Unit1.h"

namespace windowtest {

class WindowFixture {
  protected:
    // A modal box would block the test: from here on its text goes to errors_.
    void CatchErrors() {
        errors_.clear();
        ui::SetErrorHook([this](const QString& text) { errors_ << text; });
    }
    void ReleaseErrors() { ui::SetErrorHook(nullptr); }

    // The window made, not shown yet, for a test that sets fields first.
    ui::TForm1& NewForm() {
        form_ = std::make_unique<ui::TForm1>();
        return *form_;
    }
    // Under a window manager, which activates the window it maps.
    [[nodiscard]] bool ShowForm(int waitMs) {
        form_->show();
        return QTest::qWaitForWindowActive(form_.get(), waitMs);
    }
    // Offscreen nothing activates the window unless it asks.
    [[nodiscard]] bool ShowAndActivateForm() {
        form_->show();
        form_->activateWindow();
        return QTest::qWaitForWindowActive(form_.get());
    }
    // The window closed before the hook is released: closing may still raise an error.
    void CloseForm() {
        form_.reset();
        ReleaseErrors();
    }

    QString UnexpectedErrors() const {
        return QStringLiteral("unexpected error box: ") + errors_.join(u"; ");
    }
    QStringList TakeErrors() { return std::exchange(errors_, {}); }

    std::unique_ptr<ui::TForm1> form_;
    QStringList errors_;
};

}  // namespace windowtest
