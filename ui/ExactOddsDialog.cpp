#include "ExactOddsDialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "OddsChart.h"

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

QTableWidget* NewTable(const form::Table& contents, QWidget* parent) {
    const int columns = static_cast<int>(contents.alignment.size());
    auto* table = new QTableWidget(static_cast<int>(contents.rows.size()), columns, parent);
    // Shown, not worked in: "Копировать" takes the whole of both tables.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    // Reached with Tab, so that a screen reader can read the cells (with the arrow keys); Tab
    // goes on to the next control.
    table->setFocusPolicy(Qt::TabFocus);
    table->setTabKeyNavigation(false);
    table->verticalHeader()->hide();
    if (contents.header.empty()) {
        table->horizontalHeader()->hide();
    } else {
        QStringList headers;
        for (const std::string& header : contents.header) {
            headers << Text(header);
        }
        table->setHorizontalHeaderLabels(headers);
    }
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    table->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (int row = 0; row < table->rowCount(); ++row) {
        const std::vector<std::string>& cells = contents.rows[static_cast<std::size_t>(row)];
        for (int column = 0; column < columns; ++column) {
            auto* item = new QTableWidgetItem(Text(cells.at(static_cast<std::size_t>(column))));
            item->setTextAlignment(
                AlignmentOf(contents.alignment[static_cast<std::size_t>(column)]) |
                Qt::AlignVCenter);
            table->setItem(row, column, item);
        }
    }
    // Rows fit their text and the table shows all of them, without scrolling.
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    table->adjustSize();
    return table;
}

void ShowChart(OddsChart& chart, const form::ExactOddsContents& contents) {
    std::vector<OddsChart::Series> series;
    for (const form::ChartSeries& one : contents.series) {
        series.push_back(
            {Text(one.name), QColor(one.colour.red, one.colour.green, one.colour.blue)});
    }
    std::vector<OddsChart::Row> rows;
    for (const form::ChartRow& row : contents.chartRows) {
        OddsChart::Row chartRow{Text(row.name), {}};
        for (const form::ChartBar& bar : row.bars) {
            chartRow.bars.push_back({bar.value, Text(bar.label)});
        }
        rows.push_back(std::move(chartRow));
    }
    chart.SetData(std::move(series), std::move(rows));
    chart.setAccessibleDescription(Text(form::ChartDescription(contents)));
}

}  // namespace

ExactOddsDialog::ExactOddsDialog(const calc::ExactOdds& odds, const calc::RunTally* sampledRun,
                                 std::string_view decimalSeparator, QWidget* parent)
    : ExactOddsDialog(form::MakeExactOddsContents(odds, sampledRun, decimalSeparator), parent) {}

ExactOddsDialog::ExactOddsDialog(form::ExactOddsContents contents, QWidget* parent)
    : QDialog(parent),
      contents_(std::move(contents)),
      levelTable_(NewTable(contents_.levels, this)),
      chart_(new OddsChart(this)),
      amountTable_(NewTable(contents_.amounts, this)),
      copyButton_(new QPushButton(Text(form::kCopyButtonText), this)),
      closeButton_(new QPushButton(Text(form::kCloseButtonText), this)) {
    setWindowTitle(Text(form::kExactOddsTitle));
    // A dialog is a window of its own and takes nothing from its parent unless told.
    if (parent != nullptr) {
        setFont(parent->font());
    }
    levelTable_->setObjectName(QStringLiteral("levelTable"));
    chart_->setObjectName(QStringLiteral("chart"));
    amountTable_->setObjectName(QStringLiteral("amountTable"));
    ShowChart(*chart_, contents_);

    // The tables one above the other, the chart beside them over their whole height.
    auto* tables = new QVBoxLayout;
    tables->addWidget(levelTable_);
    tables->addWidget(amountTable_);
    tables->addStretch(1);
    auto* content = new QHBoxLayout;
    content->addLayout(tables);
    content->addWidget(chart_, 1, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(copyButton_);
    buttons->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(content);
    layout->addLayout(buttons);

    closeButton_->setDefault(true);
    // The default button has the focus when the dialog opens, though the tables come first.
    closeButton_->setFocus();
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(copyButton_, &QPushButton::clicked, this, [this] { CopyToClipboard(); });
}

QString ExactOddsDialog::TabSeparatedText() const {
    return Text(form::TabSeparatedText(contents_));
}

void ExactOddsDialog::CopyToClipboard() const {
    QGuiApplication::clipboard()->setText(TabSeparatedText());
}

}  // namespace ui
