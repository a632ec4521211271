/*
 * Implements calc::RunHost over the window's controls. Each money and count setting is read from
 * its control once and then kept until events are processed or the log is cleared. While the log
 * is hidden, its lines gather in a string that goes into the control in one piece when the log is
 * shown. Caption text is set on every call, but updates are enabled at most once per
 * kScreenFrameMs; PaintCaption forces a paint, and RunEnded turns updates back on.
 */
#include "WindowRunHost.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <stdexcept>

#include "MaskedMoneyEdit.h"
#include "SpinField.h"

namespace ui {

namespace {

// Sixteen milliseconds, about one frame of a 60 Hz screen.
constexpr qint64 kScreenFrameMs = 16;

// Maps a field to its control. The throw after the switch is reached only for a value that is none
// of the enumerators.
const MaskedMoneyEdit& MoneyControl(const RunControls& controls, calc::MoneyField field) {
    switch (field) {
        case calc::MoneyField::ItemPrice:
            return *controls.itemPrice;
        case calc::MoneyField::ScrollPrice:
            return *controls.scrollPrice;
        case calc::MoneyField::BlessedScrollPrice:
            return *controls.blessedScrollPrice;
        case calc::MoneyField::CrystalsPerItem:
            return *controls.crystalsPerItem;
        case calc::MoneyField::CrystalPrice:
            return *controls.crystalPrice;
    }
    // Leaving the function without a return would be undefined behaviour, so the function ends
    // with a throw.
    throw std::logic_error("unknown money field");
}

const SpinField& CountControl(const RunControls& controls, calc::CountField field) {
    switch (field) {
        case calc::CountField::ItemCount:
            return *controls.itemCount;
        case calc::CountField::ChancePercent:
            return *controls.chancePercent;
        case calc::CountField::Experiments:
            return *controls.experiments;
        case calc::CountField::KeepCount:
            return *controls.keepCount;
    }
    throw std::logic_error("unknown count field");
}

}  // namespace

std::string WindowRunHost::MoneyFieldText(calc::MoneyField field) {
    // The enumerator's value indexes the array of five readings; at() throws std::out_of_range for
    // anything larger. The first call reads the control, and later calls return the kept text
    // until ForgetReadings.
    std::optional<std::string>& reading = moneyReadings_.at(static_cast<std::size_t>(field));
    if (!reading) {
        reading = MoneyControl(controls_, field).FieldText();
    }
    return *reading;
}

std::int32_t WindowRunHost::CountValue(calc::CountField field) {
    // Same scheme as MoneyFieldText, over the four count readings.
    std::optional<std::int32_t>& reading = countReadings_.at(static_cast<std::size_t>(field));
    if (!reading) {
        reading = CountControl(controls_, field).Value();
    }
    return *reading;
}

// The check box is not cached, so it is read on every call.
bool WindowRunHost::BlessedAfterPlus3() {
    return controls_.blessedAfterPlus3->isChecked();
}

void WindowRunHost::ForgetReadings() {
    moneyReadings_.fill(std::nullopt);
    countReadings_.fill(std::nullopt);
}

void WindowRunHost::ClearLog() {
    // Also drops the readings and any gathered lines, so nothing from before the clear comes back
    // when the log is shown.
    ForgetReadings();
    hiddenLines_.clear();
    hasHiddenLines_ = false;
    controls_.log->clear();
}

void WindowRunHost::AppendLogLine(std::string line) {
    if (!controls_.log->isHidden()) {
        controls_.log->appendPlainText(QString::fromStdString(line));
        return;
    }
    // The flag puts '\n' only between lines, so "a" then "b" gives "a\nb". It also tells a single
    // empty line apart from no lines at all.
    if (hasHiddenLines_) {
        hiddenLines_ += '\n';
    }
    hiddenLines_ += line;
    hasHiddenLines_ = true;
}

void WindowRunHost::SetLogVisible(bool visible) {
    // Nothing changes when the log is already in the asked-for state; hiding twice would otherwise
    // move an empty document over the gathered lines.
    if (visible == !controls_.log->isHidden()) {
        return;
    }
    // The gathered text goes back into the control while it is still hidden. The caret is placed
    // only once the control is visible again.
    if (visible) {
        ShowHiddenLines();
    } else {
        TakeVisibleLines();
    }
    controls_.log->setVisible(visible);
    if (visible) {
        ShowLastLine();
    }
}

// As a text control that has been appended to: the view at the end, where the tally and the
// finish line are, and the caret at the start of the last line.
void WindowRunHost::ShowLastLine() {
    QPlainTextEdit& log = *controls_.log;
    // A cursor built on a block sits at that block's start.
    QTextCursor caret(log.document()->lastBlock());
    log.setTextCursor(caret);
    log.ensureCursorVisible();
}

// Nobody sees a hidden log: its lines wait here until it is shown.
void WindowRunHost::TakeVisibleLines() {
    QPlainTextEdit& log = *controls_.log;
    // An empty log leaves hasHiddenLines_ false, so the next AppendLogLine adds no leading '\n'.
    if (log.document()->isEmpty()) {
        return;
    }
    // toPlainText separates blocks with '\n', the same format hiddenLines_ keeps, so later lines
    // continue it correctly.
    hiddenLines_ = log.toPlainText().toStdString();
    hasHiddenLines_ = true;
    log.clear();
}

void WindowRunHost::ShowHiddenLines() {
    if (!hasHiddenLines_) {
        return;
    }
    // The whole gathered text goes into the control in one setPlainText call, not one append per
    // line.
    controls_.log->setPlainText(QString::fromStdString(hiddenLines_));
    hiddenLines_.clear();
    hasHiddenLines_ = false;
}

void WindowRunHost::SetProgressCaption(std::string caption) {
    QLabel& label = *controls_.progressCaption;
    // An invalid timer (the first caption, or the first after RunEnded) makes a paint due. With
    // captions at 0, 5, 10 and 20 ms, only the ones at 0 and 20 ms leave updates enabled.
    const bool frameDue =
        !sinceCaptionPainted_.isValid() || sinceCaptionPainted_.hasExpired(kScreenFrameMs);
    if (frameDue) {
        sinceCaptionPainted_.start();
    }
    // A repaint costs far more than an experiment; no screen shows more than one per frame.
    label.setUpdatesEnabled(frameDue);
    const QString text = QString::fromStdString(caption);
    // Only the lengths are compared: a caption of a different length refits the label, one of the
    // same length does not.
    const bool resize = text.size() != label.text().size();
    label.setText(text);
    if (resize) {
        // Grows to the right with its text. Fixed, so a caption of the same length does not ask
        // the window for a new layout.
        label.setFixedSize(label.sizeHint());
    }
}

void WindowRunHost::ProcessPendingMessages() {
    // While events are processed the user may edit a field, so every reading is dropped
    // afterwards.
    QCoreApplication::processEvents();
    ForgetReadings();
}

void WindowRunHost::PaintCaption() {
    QLabel& label = *controls_.progressCaption;
    // SetProgressCaption may have left updates off. repaint paints at once, and restarting the
    // timer keeps the next caption within this frame from enabling updates again.
    label.setUpdatesEnabled(true);
    if (label.isVisible()) {
        label.repaint();
    }
    sinceCaptionPainted_.start();
}

void WindowRunHost::RunEnded() {
    // Updates must be back on, or the label would stay frozen on a skipped caption. Invalidating
    // the timer lets the first caption of the next run paint.
    ForgetReadings();
    controls_.progressCaption->setUpdatesEnabled(true);
    sinceCaptionPainted_.invalidate();
}

}  // namespace ui
