/*
 * Gives each QTableWidget an accessible interface that lists its cells and, only while the
 * horizontal header shows, a row of column header cells ahead of them. TableFactory, installed
 * once, makes a TableInterface for each table Qt asks about. The table numbers its children row by
 * row, header row first. It makes each cell lazily through Cell and keeps the registered id per
 * place, so a place always yields the same object. Cells read text, geometry and visibility from
 * the live table each time they are asked.
 */
#include "TableAccessible.h"

#include <QAccessible>
#include <QAccessibleTableCellInterface>
#include <QAccessibleTableInterface>
#include <QAccessibleWidget>
#include <QHeaderView>
#include <QPointer>
#include <QTableWidget>
#include <map>
#include <utility>

namespace ui {

namespace {

// Declared ahead because the cell's columnHeaderCells, defined after this class, calls its
// HeaderRows and Cell.
class TableInterface;

// A cell of the table, or of its header row (row -1), read from the table as it stands.
class CellInterface final : public QAccessibleInterface, public QAccessibleTableCellInterface {
  public:
    // Row -1 is the header row; through the QPointer, a cell that outlives its table reports
    // itself invalid and gives empty text and rectangles.
    CellInterface(QTableWidget* table, int row, int column)
        : table_(table), row_(row), column_(column) {}

    bool isValid() const override { return table_ != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return table_ != nullptr ? table_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(table_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    // Name and Value both give the item's text; a missing item or any other kind of text gives an
    // empty string.
    QString text(QAccessible::Text kind) const override {
        if (table_ == nullptr || (kind != QAccessible::Name && kind != QAccessible::Value)) {
            return {};
        }
        const QTableWidgetItem* item =
            row_ < 0 ? table_->horizontalHeaderItem(column_) : table_->item(row_, column_);
        return item != nullptr ? item->text() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (table_ == nullptr) {
            return {};
        }
        // A header section is measured in the header's viewport and a cell in the table's; both
        // are mapped to screen coordinates.
        if (row_ < 0) {
            QHeaderView* header = table_->horizontalHeader();
            const QRect section(header->sectionViewportPosition(column_), 0,
                                header->sectionSize(column_), header->height());
            return {header->viewport()->mapToGlobal(section.topLeft()), section.size()};
        }
        const QRect cell = table_->visualRect(table_->model()->index(row_, column_));
        return {table_->viewport()->mapToGlobal(cell.topLeft()), cell.size()};
    }
    QAccessible::Role role() const override {
        return row_ < 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }
    // A body cell scrolled wholly outside the viewport is marked invisible and offscreen; header
    // cells never are.
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        if (table_ != nullptr && row_ >= 0 &&
            !table_->viewport()->rect().intersects(
                table_->visualRect(table_->model()->index(row_, column_)))) {
            state.invisible = true;
            state.offscreen = true;
        }
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    // The header row reports 0, since the table interface has no row -1.
    int rowIndex() const override { return row_ < 0 ? 0 : row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

  private:
    QPointer<QTableWidget> table_;
    int row_;
    int column_;
};

class TableInterface final : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit TableInterface(QTableWidget* table)
        : QAccessibleWidget(table, QAccessible::Table), table_(table) {}
    // The cells were handed to Qt's registry in Cell; deleting them by id here keeps none alive
    // past this interface.
    ~TableInterface() override {
        for (const auto& [place, id] : cells_) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override {
        return (table_->rowCount() + HeaderRows()) * table_->columnCount();
    }
    // With 3 columns and a shown header, index 4 gives 4/3 - 1 = row 0, column 1; with the header
    // hidden it gives row 1, column 1.
    QAccessibleInterface* child(int index) const override {
        const int columns = table_->columnCount();
        if (index < 0 || columns == 0 || index >= childCount()) {
            return nullptr;
        }
        return Cell(index / columns - HeaderRows(), index % columns);
    }
    // Only cells already made are searched; any other child gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (const auto& [place, id] : cells_) {
            if (QAccessible::accessibleInterface(id) == child) {
                return (place.first + HeaderRows()) * table_->columnCount() + place.second;
            }
        }
        return -1;
    }
    // The point is looked up in the table's viewport, so only body cells are found; a point on no
    // cell gives null.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint inViewport = table_->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = table_->indexAt(inViewport);
        return index.isValid() ? Cell(index.row(), index.column()) : nullptr;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface) {
            return static_cast<QAccessibleTableInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // Row -1 is not reachable here, nor any place outside the table.
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= table_->rowCount() || column < 0 || column >= table_->columnCount()) {
            return nullptr;
        }
        return Cell(row, column);
    }
    // No selection is ever reported, and every select or unselect request is refused.
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override {
        const QTableWidgetItem* item = table_->horizontalHeaderItem(column);
        return HeaderRows() > 0 && item != nullptr ? item->text() : QString();
    }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return table_->columnCount(); }
    int rowCount() const override { return table_->rowCount(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // Hiding or showing the header shifts every child index by one row of columns.
    int HeaderRows() const { return table_->horizontalHeader()->isHidden() ? 0 : 1; }
    // Made once per place and kept until the table goes.
    QAccessibleInterface* Cell(int row, int column) const {
        // The map is mutable because const accessors such as child create cells; the id kept is
        // the one Qt's registry returns.
        const auto place = std::pair{row, column};
        if (const auto found = cells_.find(place); found != cells_.end()) {
            return QAccessible::accessibleInterface(found->second);
        }
        auto* cell = new CellInterface(table_, row, column);
        cells_[place] = QAccessible::registerAccessibleInterface(cell);
        return cell;
    }

  private:
    QTableWidget* table_;
    mutable std::map<std::pair<int, int>, QAccessible::Id> cells_;
};

// The parent found through Qt is cast; anything but a TableInterface, a header cell or a hidden
// header gives no header cells.
QList<QAccessibleInterface*> CellInterface::columnHeaderCells() const {
    auto* table = dynamic_cast<TableInterface*>(parent());
    if (table == nullptr || row_ < 0 || table->HeaderRows() == 0) {
        return {};
    }
    return {table->Cell(-1, column_)};
}

// Any other class name or a null object gets null; the static cast relies on the name check.
QAccessibleInterface* TableFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QTableWidget") || object == nullptr) {
        return nullptr;
    }
    return new TableInterface(static_cast<QTableWidget*>(object));
}

}  // namespace

// The function-local static runs the install once, however often this is called.
void TellOnlyShownHeadersOfTables() {
    static const bool installed = [] {
        QAccessible::installFactory(TableFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace ui
