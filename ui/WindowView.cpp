#include "WindowView.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

#include "MaskedMoneyEdit.h"
#include "SpinField.h"

namespace ui {

namespace {

constexpr qint64 kScreenFrameMs = 16;

}  // namespace

std::string WindowView::MoneyFieldText(calc::MoneyField field) const {
    return controls_.money.at(static_cast<std::size_t>(field))->FieldText();
}

std::int32_t WindowView::CountValue(calc::CountField field) const {
    return controls_.counts.at(static_cast<std::size_t>(field))->Value();
}

bool WindowView::BlessedAfterPlus3() const {
    return controls_.blessedAfterPlus3->isChecked();
}

std::string WindowView::LogText() const {
    return controls_.log->toPlainText().toStdString();
}

// The buffer of the last log's text, emptied: the document shares it until it is cleared, and a
// long log's text then lands on pages already in memory, not on fresh ones.
void WindowView::StartLogText() {
    if (logText_.isDetached()) {
        logText_.truncate(0);
    } else {
        logText_ = QString();
    }
}

void WindowView::AppendToLogText(std::string_view utf8) {
    const qsizetype size = logText_.size();
    const qsizetype longest = size + static_cast<qsizetype>(utf8.size());  // UTF-16 is never longer
    if (longest > logText_.capacity()) {
        logText_.reserve(std::max(longest, 2 * logText_.capacity()));
    }
    logText_.resize(longest);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    const QChar* const end = decoder.appendToBuffer(
        logText_.data() + size, QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
    logText_.truncate(end - logText_.constData());
}

bool WindowView::TakeHiddenLogPiece(std::string_view piece) {
    if (!takingLogPieces_) {
        StartLogText();
        takingLogPieces_ = true;
    }
    AppendToLogText(piece);
    return true;
}

void WindowView::SetLogText(const std::string& text) {
    if (!takingLogPieces_) {
        StartLogText();
    }
    takingLogPieces_ = false;
    AppendToLogText(text);
    controls_.log->setPlainText(logText_);
}

void WindowView::ClearLog() {
    takingLogPieces_ = false;
    controls_.log->clear();
}

void WindowView::AppendLogLine(const std::string& line) {
    controls_.log->appendPlainText(QString::fromStdString(line));
}

void WindowView::SetLogVisible(bool visible) {
    controls_.log->setVisible(visible);
}

void WindowView::ShowLogEnd() {
    QPlainTextEdit& log = *controls_.log;
    QTextCursor caret(log.document()->lastBlock());
    log.setTextCursor(caret);
    log.ensureCursorVisible();
}

void WindowView::SetCaption(const std::string& caption) {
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
        // Grows to the right with its text. Fixed, so a caption of the same length does not ask
        // the window for a new layout.
        label.setFixedSize(label.sizeHint());
    }
}

void WindowView::ProcessPendingMessages() {
    // What was posted to the window's objects is delivered at every experiment, before the run
    // goes on; the window system is asked for its input and paints once per frame, as that is
    // what an experiment's time is spent on otherwise.
    if (!sinceMessagesProcessed_.isValid() || sinceMessagesProcessed_.hasExpired(kScreenFrameMs)) {
        sinceMessagesProcessed_.start();
        QCoreApplication::processEvents();
    } else {
        QCoreApplication::sendPostedEvents();
    }
}

std::string WindowView::DecimalSeparator() const {
    return QLocale::system().decimalPoint().toStdString();
}

void WindowView::PaintCaption() {
    QLabel& label = *controls_.progressCaption;
    label.setUpdatesEnabled(true);
    if (label.isVisible()) {
        label.repaint();
    }
    sinceCaptionPainted_.start();
}

void WindowView::RunEnded() {
    controls_.progressCaption->setUpdatesEnabled(true);
    sinceCaptionPainted_.invalidate();
    sinceMessagesProcessed_.invalidate();
}

}  // namespace ui
