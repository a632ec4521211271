#include "WindowView.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include "MoneyEdit.h"
#include "SpinEdit.h"
#include "Utf8Text.h"

namespace ui {

namespace {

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

// A hidden log's text goes into its document as it comes, so that a long log's text is not held
// twice, once here and once in the document, nor written twice onto fresh pages.
void WindowView::SetHiddenLogText(std::string_view text) {
    QPlainTextEdit& log = *controls_.log;
    RestoreUndo();
    log.setPlainText(DecodedText(text));
    // As one setPlainText of the whole log: nothing of it to undo.
    undoWasEnabled_ = log.document()->isUndoRedoEnabled();
    log.document()->setUndoRedoEnabled(false);
    hiddenText_ = true;
}

void WindowView::AppendHiddenLogText(std::string_view text) {
    QTextCursor end(controls_.log->document());
    end.movePosition(QTextCursor::End);
    end.insertText(DecodedText(text));
}

void WindowView::RestoreUndo() {
    if (hiddenText_) {
        hiddenText_ = false;
        controls_.log->document()->setUndoRedoEnabled(undoWasEnabled_);
    }
}

void WindowView::ClearLog() {
    RestoreUndo();
    controls_.log->clear();
}

void WindowView::AppendLogLine(const std::string& line) {
    controls_.log->appendPlainText(QString::fromStdString(line));
}

void WindowView::HideLog() {
    controls_.log->setVisible(false);
}

void WindowView::ShowLog() {
    QPlainTextEdit& log = *controls_.log;
    if (hiddenText_) {
        RestoreUndo();
        log.document()->setModified(false);
    }
    if (decoded_.capacity() > kKeptDecodedChars) {
        decoded_ = QString();
    }
    log.setVisible(true);
    // The caret stays at the start, where setPlainText put it, until it moves to the last line.
    QTextCursor caret(log.document()->lastBlock());
    log.setTextCursor(caret);
    log.ensureCursorVisible();
}

void WindowView::SetCaption(const std::string& caption) {
    QLabel& label = *controls_.progressCaption;
    const QString text = QString::fromStdString(caption);
    const bool resize = text.size() != label.text().size();
    label.setText(text);
    if (resize) {
        // Grows to the right with its text. Fixed, so a caption of the same length does not ask
        // the window for a new layout.
        label.setFixedSize(label.sizeHint());
    }
}

void WindowView::ProcessPendingMessages(form::PendingMessages which) {
    if (which == form::PendingMessages::All) {
        QCoreApplication::processEvents();
    } else {
        QCoreApplication::sendPostedEvents();
    }
}

std::string WindowView::DecimalSeparator() const {
    return QLocale::system().decimalPoint().toStdString();
}

}  // namespace ui
