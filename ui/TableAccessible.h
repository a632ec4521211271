#pragma once

// What a screen reader is told of the dialog's tables: their cells and the column headers shown,
// no header that is hidden. Qt's own interface for a table view tells of its row headers, and of
// its column headers, whether they show or not.

class QTableWidget;

namespace ui {

// From now on the table is told of as its cells and its shown column headers.
void TellOnlyShownHeaders(QTableWidget& table);

}  // namespace ui
