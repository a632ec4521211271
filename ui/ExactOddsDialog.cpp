#include "ExactOddsDialog.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include <vector>

#include "BudgetEdit.h"
#include "OddsChart.h"
#include "TableAccessible.h"

namespace ui {

namespace {

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

Qt::Alignment AlignmentOf(form::Alignment alignment) {
    switch (alignment) {
        case form::Alignment::Left:
            return Qt::AlignLeft;
        case form::Alignment::Centre:
            return Qt::AlignHCenter;
        case form::Alignment::Right:
            return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

QTableWidget* NewTable(QTableWidget* table) {
    // Shown, not worked in: "Копировать" takes the whole of the tables.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    // Reached with Tab, so that a screen reader can read the cells (with the arrow keys); Tab
    // goes on to the next control.
    table->setFocusPolicy(Qt::TabFocus);
    table->setTabKeyNavigation(false);
    table->verticalHeader()->hide();
    return table;
}

void FillTable(QTableWidget& table, const form::Table& contents) {
    const int columns = static_cast<int>(contents.alignment.size());
    table.clear();
    table.setRowCount(static_cast<int>(contents.rows.size()));
    table.setColumnCount(columns);
    if (contents.header.empty()) {
        table.horizontalHeader()->hide();
    } else {
        QStringList headers;
        for (const std::string& header : contents.header) {
            headers << Text(header);
        }
        table.setHorizontalHeaderLabels(headers);
    }
    for (int row = 0; row < table.rowCount(); ++row) {
        const std::vector<std::string>& cells = contents.rows[static_cast<std::size_t>(row)];
        for (int column = 0; column < columns; ++column) {
            auto* item = new QTableWidgetItem(Text(cells.at(static_cast<std::size_t>(column))));
            // Numbers of a column have one number of decimals, so standing right they line up
            // on their separators.
            item->setTextAlignment(
                AlignmentOf(contents.alignment[static_cast<std::size_t>(column)]) |
                Qt::AlignVCenter);
            table.setItem(row, column, item);
        }
    }
    table.resizeColumnsToContents();
    table.resizeRowsToContents();
}

// The widths of the table's columns for the contents.
std::vector<int> ColumnWidthsFor(QTableWidget& table, const form::Table& contents) {
    FillTable(table, contents);
    std::vector<int> widths;
    for (int column = 0; column < table.columnCount(); ++column) {
        widths.push_back(table.columnWidth(column));
    }
    return widths;
}

// Widens the columns to at least the widths given.
void KeepLeastWidths(QTableWidget& table, const std::vector<int>& widths) {
    for (int column = 0; column < table.columnCount(); ++column) {
        const auto index = static_cast<std::size_t>(column);
        if (index < widths.size() && table.columnWidth(column) < widths[index]) {
            table.setColumnWidth(column, widths[index]);
        }
    }
}

// A table that shows all its rows, without scrolling, as wide as it would be for the widest
// contents of its kind.
QTableWidget* NewWholeTable(const form::Table& contents, const form::Table& widest,
                            QWidget* parent) {
    TellOnlyShownHeadersOfTables();
    QTableWidget* table = NewTable(new QTableWidget(parent));
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    table->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const std::vector<int> widths = ColumnWidthsFor(*table, widest);
    FillTable(*table, contents);
    KeepLeastWidths(*table, widths);
    table->adjustSize();
    return table;
}

// The plan's rows are many: the table scrolls down them in the height the first page gives. It
// asks for the width of all its columns and takes no more, but a narrower dialog may scroll
// them sideways.
class ScrollingTable : public QTableWidget {
  public:
    explicit ScrollingTable(QWidget* parent) : QTableWidget(parent) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Ignored);
    }

    QSize sizeHint() const override {
        int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
        for (int column = 0; column < columnCount(); ++column) {
            width += columnWidth(column);
        }
        return {width, QTableWidget::sizeHint().height()};
    }
};

QTableWidget* NewScrollingTable(QWidget* parent) {
    TellOnlyShownHeadersOfTables();
    return NewTable(new ScrollingTable(parent));
}

void ShowChart(OddsChart& chart, const form::ExactOddsContents& contents) {
    chart.SetData(contents.series, contents.chartRows);
    chart.setAccessibleDescription(Text(form::ChartDescription(contents)));
}

}  // namespace

ExactOddsDialog::ExactOddsDialog(const calc::ExactOdds& odds, const calc::RunTally* sampledRun,
                                 std::string_view decimalSeparator, QWidget* parent)
    : ExactOddsDialog(form::MakeExactOddsContents(odds, sampledRun, decimalSeparator), parent) {}

ExactOddsDialog::ExactOddsDialog(form::ExactOddsContents contents, QWidget* parent)
    : QDialog(parent),
      contents_(std::move(contents)),
      pages_(new QTabWidget(this)),
      levelTable_(NewWholeTable(contents_.levels, contents_.levels, this)),
      chart_(new OddsChart(this)),
      amountTable_(NewWholeTable(contents_.amounts,
                                 form::WidestAmountTable(contents_.decimalSeparator), this)),
      planPage_(new QWidget(this)),
      targetLevelBox_(new QComboBox(planPage_)),
      budgetEdit_(new BudgetEdit(planPage_)),
      planTable_(NewScrollingTable(planPage_)),
      bestChoiceLabel_(new QLabel(planPage_)),
      budgetChoiceLabel_(new QLabel(planPage_)),
      copyButton_(new QPushButton(Text(form::kCopyButtonText), this)),
      closeButton_(new QPushButton(Text(form::kCloseButtonText), this)) {
    setWindowTitle(Text(form::kExactOddsTitle));
    // A dialog is a window of its own and takes nothing from its parent unless told.
    if (parent != nullptr) {
        setFont(parent->font());
    }
    // The plan's header, on a page not shown, would keep the application's font.
    for (QTableWidget* table : {levelTable_, amountTable_, planTable_}) {
        table->horizontalHeader()->setFont(font());
    }
    levelTable_->setObjectName(QStringLiteral("levelTable"));
    chart_->setObjectName(QStringLiteral("chart"));
    amountTable_->setObjectName(QStringLiteral("amountTable"));
    planTable_->setObjectName(QStringLiteral("planTable"));
    targetLevelBox_->setObjectName(QStringLiteral("targetLevelBox"));
    budgetEdit_->setObjectName(QStringLiteral("budgetEdit"));
    levelTable_->setAccessibleName(Text(form::kLevelTableName));
    amountTable_->setAccessibleName(Text(form::kAmountTableName));
    // Qt on Linux names a combo box by the item it shows and tells its label as the label of the
    // relation (the buddy); a line edit takes its name.
    budgetEdit_->setAccessibleName(Text(form::kBudgetLabel));
    ShowChart(*chart_, contents_);

    // The tables one above the other, the chart beside them over their whole height.
    auto* oddsPage = new QWidget(this);
    auto* tables = new QVBoxLayout;
    tables->addWidget(levelTable_);
    tables->addWidget(amountTable_);
    tables->addStretch(1);
    auto* odds = new QHBoxLayout(oddsPage);
    odds->addLayout(tables);
    odds->addWidget(chart_, 1, Qt::AlignTop);

    auto* targetLabel = new QLabel(Text(form::kTargetLevelLabel), planPage_);
    targetLabel->setBuddy(targetLevelBox_);
    for (const form::PlanTargetContents& target : contents_.plan.targets) {
        targetLevelBox_->addItem(Text(target.name), target.targetLevel);
    }
    auto* budgetLabel = new QLabel(Text(form::kBudgetLabel), planPage_);
    budgetLabel->setBuddy(budgetEdit_);
    // Room for 18 digits grouped.
    budgetEdit_->setMinimumWidth(
        budgetEdit_->fontMetrics().horizontalAdvance(QStringLiteral("888'888'888'888'888'888")) +
        2 * budgetEdit_->fontMetrics().averageCharWidth());
    auto* target = new QHBoxLayout;
    target->addWidget(targetLabel);
    target->addWidget(targetLevelBox_);
    target->addSpacing(budgetEdit_->fontMetrics().averageCharWidth() * 4);
    target->addWidget(budgetLabel);
    target->addWidget(budgetEdit_);
    target->addStretch(1);
    for (QLabel* sentence : {bestChoiceLabel_, budgetChoiceLabel_}) {
        sentence->setWordWrap(true);
        sentence->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    auto* plan = new QVBoxLayout(planPage_);
    plan->addLayout(target);
    plan->addWidget(planTable_, 1);
    plan->addWidget(bestChoiceLabel_);
    plan->addWidget(budgetChoiceLabel_);
    KeepWidestPlanColumns();
    if (contents_.plan.targets.empty()) {
        targetLevelBox_->setEnabled(false);
        budgetEdit_->setEnabled(false);
        planTable_->hide();
        budgetChoiceLabel_->hide();
        bestChoiceLabel_->setText(Text(contents_.plan.unavailable));
        plan->addStretch(1);
    } else {
        const int first = targetLevelBox_->findData(form::kFirstShownTargetLevel);
        targetLevelBox_->setCurrentIndex(std::max(first, 0));
    }
    connect(targetLevelBox_, &QComboBox::currentIndexChanged, this, [this] { ShowChosenTarget(); });
    connect(budgetEdit_, &QLineEdit::textChanged, this, [this] { ShowChosenTarget(); });

    pages_->addTab(oddsPage, Text(form::kOddsPageTitle));
    pages_->addTab(planPage_, Text(form::kPlanPageTitle));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(copyButton_);
    buttons->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buttons);

    // Wide enough for the widest plan's columns, where the screen has room: a dialog's first size
    // is otherwise held to two thirds of the screen. Then the contents shown, which never ask for
    // more.
    if (const QScreen* shown = screen(); shown != nullptr) {
        resize(sizeHint().boundedTo(shown->availableSize()));
    }
    ShowChosenTarget();

    closeButton_->setDefault(true);
    // The default button has the focus when the dialog opens, though the pages come first.
    closeButton_->setFocus();
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(copyButton_, &QPushButton::clicked, this, [this] { CopyToClipboard(); });
}

// The plan's table laid out once for the widest plan, its columns' widths kept as the least
// each column takes.
void ExactOddsDialog::KeepWidestPlanColumns() {
    widestPlanColumns_ =
        ColumnWidthsFor(*planTable_, form::WidestPlanTable(contents_.decimalSeparator));
    planTable_->updateGeometry();
}

void ExactOddsDialog::ShowChosenTarget() {
    const int targetLevel = targetLevelBox_->currentData().toInt();
    if (form::PlanTarget(contents_.plan, targetLevel) == nullptr) {
        shownTarget_.reset();
        return;
    }
    shownTarget_ = form::PlanTargetWithin(contents_.plan, targetLevel, budgetEdit_->Budget());
    FillTable(*planTable_, shownTarget_->choices);
    KeepLeastWidths(*planTable_, widestPlanColumns_);
    planTable_->setAccessibleName(Text(shownTarget_->tableName));
    bestChoiceLabel_->setText(Text(shownTarget_->bestChoice));
    budgetChoiceLabel_->setText(Text(shownTarget_->budgetChoice));
    budgetChoiceLabel_->setVisible(!shownTarget_->budgetChoice.empty());
}

QString ExactOddsDialog::TabSeparatedText() const {
    if (pages_->currentWidget() == planPage_ && shownTarget_) {
        return Text(shownTarget_->copiedText);
    }
    return Text(form::TabSeparatedText(contents_));
}

void ExactOddsDialog::CopyToClipboard() const {
    QGuiApplication::clipboard()->setText(TabSeparatedText());
}

}  // namespace ui
