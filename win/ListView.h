#pragma once

// A table of form's dialog contents as a report-style list view: the cells shown, the focus taken
// with Tab so that a screen reader can read them with the arrow keys; nothing in it is selected
// or edited.

#include <windows.h>

#include <commctrl.h>

#include <vector>

#include "Controls.h"
#include "ExactOddsContents.h"

namespace win {

class ListView {
  public:
    // The table's columns with their alignments; no rows yet.
    ListView(HWND parent, int id, const form::Table& table);

    HWND Handle() const { return list_; }
    int RowCount() const { return ListView_GetItemCount(list_); }

    // The header's texts and the rows of the table, in place of those shown before.
    void Fill(const form::Table& table);
    // The width of each column that its widest cell and its header need, for the rows shown.
    std::vector<int> ColumnWidths(const form::Table& table, Scale scale);
    // The width each column needs for the table's cells and header, measured without laying the
    // list view out anew: for a table shown where the list view stands.
    std::vector<int> TextWidths(const form::Table& table, Scale scale) const;
    // Sets the columns' widths and returns the width of them all with the frame.
    int SetColumnWidths(const std::vector<int>& widths);
    // The height that shows the rows down to this one, with the header and the frame.
    int HeightDownToRow(int row) const;
    // Columns as wide as their widest cell or header, and as high as all of its rows, so that it
    // never scrolls: the size that takes.
    SIZE FitTo(const form::Table& table, Scale scale);

    // Wine draws a list view's first column left-aligned, whatever its format says: the cells
    // of that column are drawn here as the format says, on Windows too, where they look the same.
    // The answer to the list view's NM_CUSTOMDRAW.
    static LRESULT DrawFirstColumn(const NMLVCUSTOMDRAW& draw);

  private:
    HWND list_;
};

// What a control's frame adds to its client area, across and down.
SIZE FrameSize(HWND control);

}  // namespace win
