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

// A table that shows all its rows, without scrolling.
QTableWidget* NewWholeTable(const form::Table& contents, QWidget* parent) {
    QTableWidget* table = NewTable(new QTableWidget(parent));
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    table->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    FillTable(*table, contents);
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
      levelTable_(NewWholeTable(contents_.levels, this)),
      chart_(new OddsChart(this)),
      amountTable_(NewWholeTable(contents_.amounts, this)),
      planPage_(new QWidget(this)),
      targetLevelBox_(new QComboBox(planPage_)),
      planTable_(NewScrollingTable(planPage_)),
      bestChoiceLabel_(new QLabel(planPage_)),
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
    planTable_->setObjectName(QStringLiteral("planTable"));
    targetLevelBox_->setObjectName(QStringLiteral("targetLevelBox"));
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
    auto* target = new QHBoxLayout;
    target->addWidget(targetLabel);
    target->addWidget(targetLevelBox_);
    target->addStretch(1);
    bestChoiceLabel_->setWordWrap(true);
    bestChoiceLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* plan = new QVBoxLayout(planPage_);
    plan->addLayout(target);
    plan->addWidget(planTable_, 1);
    plan->addWidget(bestChoiceLabel_);
    if (contents_.plan.targets.empty()) {
        targetLevelBox_->setEnabled(false);
        planTable_->hide();
        bestChoiceLabel_->setText(Text(contents_.plan.unavailable));
        plan->addStretch(1);
    } else {
        const int first = targetLevelBox_->findData(form::kFirstShownTargetLevel);
        targetLevelBox_->setCurrentIndex(std::max(first, 0));
        ShowTarget(targetLevelBox_->currentData().toInt());
    }
    connect(targetLevelBox_, &QComboBox::currentIndexChanged, this,
            [this] { ShowTarget(targetLevelBox_->currentData().toInt()); });

    pages_->addTab(oddsPage, Text(form::kOddsPageTitle));
    pages_->addTab(planPage_, Text(form::kPlanPageTitle));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(copyButton_);
    buttons->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buttons);

    // Wide enough for the plan's columns, where the screen has room: a dialog's first size is
    // otherwise held to two thirds of the screen.
    if (const QScreen* shown = screen(); shown != nullptr) {
        resize(sizeHint().boundedTo(shown->availableSize()));
    }

    closeButton_->setDefault(true);
    // The default button has the focus when the dialog opens, though the pages come first.
    closeButton_->setFocus();
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(copyButton_, &QPushButton::clicked, this, [this] { CopyToClipboard(); });
}

void ExactOddsDialog::ShowTarget(int targetLevel) {
    const form::PlanTargetContents* target = form::PlanTarget(contents_.plan, targetLevel);
    if (target == nullptr) {
        return;
    }
    FillTable(*planTable_, target->choices);
    planTable_->updateGeometry();
    bestChoiceLabel_->setText(Text(target->bestChoice));
}

const form::PlanTargetContents* ExactOddsDialog::ShownTarget() const {
    if (pages_->currentWidget() != planPage_) {
        return nullptr;
    }
    return form::PlanTarget(contents_.plan, targetLevelBox_->currentData().toInt());
}

QString ExactOddsDialog::TabSeparatedText() const {
    const form::PlanTargetContents* target = ShownTarget();
    return Text(target != nullptr ? target->copiedText : form::TabSeparatedText(contents_));
}

void ExactOddsDialog::CopyToClipboard() const {
    QGuiApplication::clipboard()->setText(TabSeparatedText());
}

}  // namespace ui
