#include "LogEdit.h"

#include <QMimeData>
#include <QTextCursor>

namespace ui {

namespace {

// The selection as Qt's plain text of a document has it: line breaks as '\n', a no-break space
// as a space.
QString PlainTextOfSelection(QString text) {
    for (QChar& character : text) {
        switch (character.unicode()) {
            case QChar::ParagraphSeparator:
            case QChar::LineSeparator:
            case 0xfdd0:  // the start and end of a frame
            case 0xfdd1:
                character = u'\n';
                break;
            case QChar::Nbsp:
                character = u' ';
                break;
            default:
                break;
        }
    }
    return text;
}

}  // namespace

bool LogEdit::canInsertFromMimeData(const QMimeData* source) const {
    return source != nullptr && source->hasText();
}

void LogEdit::insertFromMimeData(const QMimeData* source) {
    if (canInsertFromMimeData(source)) {
        insertPlainText(source->text());
    }
}

QMimeData* LogEdit::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    data->setText(PlainTextOfSelection(textCursor().selectedText()));
    return data;
}

}  // namespace ui
