#include "WindowView.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include "MaskedMoneyEdit.h"
#include "SpinField.h"
#include "Utf8Text.h"

namespace ui {

namespace {

constexpr qint64 kScreenFrameMs = 16;
// The decoding buffer is kept up to this size, which a piece's text fits in; a longer one is
// given back once the log has its text.
constexpr qsizetype kKeptDecodedChars = 256 * 1024;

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

// A piece's text, decoded into a buffer of a piece's size that is kept, so that its pages are in
// memory: the document copies what it is given.
const QString& WindowView::DecodedText(std::string_view utf8) {
    const auto size = static_cast<qsizetype>(utf8.size());  // UTF-16 is never longer
    if (size > decoded_.capacity()) {
        decoded_.reserve(size);
    }
    decoded_.resize(size);
    const QChar* const end = DecodeUtf8(utf8, decoded_.data());
    decoded_.truncate(end - decoded_.constData());
    return decoded_;
}

// The pieces go into the log's document as they come, so that a long log's text is not held
// twice, once here and once in the document, nor written twice onto fresh pages.
bool WindowView::TakeHiddenLogPiece(std::string_view piece) {
    QPlainTextEdit& log = *controls_.log;
    if (!takingLogPieces_) {
        log.setPlainText(DecodedText(piece));
        // As one setPlainText of the whole log: nothing of it to undo.
        undoWasEnabled_ = log.document()->isUndoRedoEnabled();
        log.document()->setUndoRedoEnabled(false);
        takingLogPieces_ = true;
        return true;
    }
    InsertAtLogEnd(DecodedText(piece));
    return true;
}

void WindowView::InsertAtLogEnd(const QString& text) {
    QTextCursor end(controls_.log->document());
    end.movePosition(QTextCursor::End);
    end.insertText(text);
}

void WindowView::StopTakingLogPieces() {
    if (takingLogPieces_) {
        takingLogPieces_ = false;
        controls_.log->document()->setUndoRedoEnabled(undoWasEnabled_);
    }
}

void WindowView::SetLogText(const std::string& text) {
    QPlainTextEdit& log = *controls_.log;
    if (!takingLogPieces_) {
        log.setPlainText(DecodedText(text));
    } else {
        // The caret stays at the start, where the first piece's setPlainText put it.
        InsertAtLogEnd(DecodedText(text));
        StopTakingLogPieces();
        log.document()->setModified(false);
    }
    if (decoded_.capacity() > kKeptDecodedChars) {
        decoded_ = QString();
    }
}

void WindowView::ClearLog() {
    StopTakingLogPieces();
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
