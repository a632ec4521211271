#include "WindowRunHost.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <stdexcept>

#include "MaskedMoneyEdit.h"
#include "SpinField.h"

namespace ui {

namespace {

constexpr qint64 kScreenFrameMs = 16;

}  // namespace

std::string WindowRunHost::MoneyFieldText(calc::MoneyField field) {
    switch (field) {
        case calc::MoneyField::ItemPrice:
            return controls_.itemPrice->FieldText();
        case calc::MoneyField::ScrollPrice:
            return controls_.scrollPrice->FieldText();
        case calc::MoneyField::BlessedScrollPrice:
            return controls_.blessedScrollPrice->FieldText();
        case calc::MoneyField::CrystalsPerItem:
            return controls_.crystalsPerItem->FieldText();
        case calc::MoneyField::CrystalPrice:
            return controls_.crystalPrice->FieldText();
    }
    throw std::logic_error("unknown money field");
}

std::int32_t WindowRunHost::CountValue(calc::CountField field) {
    switch (field) {
        case calc::CountField::ItemCount:
            return controls_.itemCount->Value();
        case calc::CountField::ChancePercent:
            return controls_.chancePercent->Value();
        case calc::CountField::Experiments:
            return controls_.experiments->Value();
        case calc::CountField::KeepCount:
            return controls_.keepCount->Value();
    }
    throw std::logic_error("unknown count field");
}

bool WindowRunHost::BlessedAfterPlus3() {
    return controls_.blessedAfterPlus3->isChecked();
}

void WindowRunHost::ClearLog() {
    hiddenLines_.clear();
    hasHiddenLines_ = false;
    controls_.log->clear();
}

void WindowRunHost::AppendLogLine(std::string line) {
    if (!controls_.log->isHidden()) {
        controls_.log->appendPlainText(QString::fromStdString(line));
        return;
    }
    if (hasHiddenLines_) {
        hiddenLines_ += '\n';
    }
    hiddenLines_ += line;
    hasHiddenLines_ = true;
}

void WindowRunHost::SetLogVisible(bool visible) {
    if (visible == !controls_.log->isHidden()) {
        return;
    }
    if (visible) {
        ShowHiddenLines();
    } else {
        TakeVisibleLines();
    }
    controls_.log->setVisible(visible);
}

// Nobody sees a hidden log: its lines wait here until it is shown.
void WindowRunHost::TakeVisibleLines() {
    QPlainTextEdit& log = *controls_.log;
    if (log.document()->isEmpty()) {
        return;
    }
    hiddenLines_ = log.toPlainText().toStdString();
    hasHiddenLines_ = true;
    log.clear();
}

void WindowRunHost::ShowHiddenLines() {
    if (!hasHiddenLines_) {
        return;
    }
    controls_.log->setPlainText(QString::fromStdString(hiddenLines_));
    hiddenLines_.clear();
    hasHiddenLines_ = false;
}

void WindowRunHost::SetProgressCaption(std::string caption) {
    QLabel& label = *controls_.progressCaption;
    const bool frameDue =
        !sinceCaptionPainted_.isValid() || sinceCaptionPainted_.hasExpired(kScreenFrameMs);
    if (frameDue) {
        sinceCaptionPainted_.start();
    }
    // A repaint costs far more than an experiment; no screen shows more than one per frame.
    label.setUpdatesEnabled(frameDue);
    const QString text = QString::fromStdString(caption);
    const bool resize = text.size() != label.text().size();
    label.setText(text);
    if (resize) {
        label.adjustSize();  // the caption grows to the right with its text
    }
}

void WindowRunHost::ProcessPendingMessages() {
    QCoreApplication::processEvents();
}

void WindowRunHost::RunEnded() {
    controls_.progressCaption->setUpdatesEnabled(true);
    sinceCaptionPainted_.invalidate();
}

}  // namespace ui
