#pragma once

// A table of texts, every cell written once: the runner pads it into lines, the dialog shows it
// in cells and copies it for a spreadsheet.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace calc {

struct TextColumn {
    // The name over the column, on two lines as the runner writes it ("шанс", "на +10"); the
    // second may be empty.
    std::array<std::string, 2> name;
    bool number = true;  // numbers stand right and line up on the decimal separator
    // Lines of a terminal's width take the columns in blocks, one under the other, each after the
    // table's key columns; this column starts a block.
    bool startsBlock = false;
};

struct TextTable {
    std::vector<TextColumn> columns;
    std::size_t keyColumns = 0;  // the first columns, which name a row in every block
    std::vector<std::vector<std::string>> rows;  // a cell per column
};

// The column's name on one line, capitalized as a heading: "Шанс на +10".
std::string HeadingOf(const TextColumn& column);

}  // namespace calc
