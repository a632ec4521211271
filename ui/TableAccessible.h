#pragma once

// What a screen reader is told of the dialog's tables: their cells and the column headers shown,
// no header that is hidden. Qt's own interface for a table view tells of its row headers, and of
// its column headers, whether they show or not.

namespace ui {

// From now on every table widget of the application is told of as its cells and its shown column
// headers. Before the first is made: a table tells a screen reader of itself as it is made.
void TellOnlyShownHeadersOfTables();

}  // namespace ui
