#include "LogEdit.h"

#include <QMimeData>

namespace ui {

bool LogEdit::canInsertFromMimeData(const QMimeData* source) const {
    return source != nullptr && source->hasText();
}

void LogEdit::insertFromMimeData(const QMimeData* source) {
    if (canInsertFromMimeData(source)) {
        insertPlainText(source->text());
    }
}

}  // namespace ui
