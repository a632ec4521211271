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

#include "ExactOddsText.h"
#include "NumberText.h"
#include "OddsChart.h"

namespace ui {

namespace {

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

QString Percent(double probability, std::string_view decimalSeparator) {
    return Text(calc::PercentText(probability, decimalSeparator) + "%");
}

QString Grouped(std::int64_t amount) {
    return Text(calc::GroupThousands(calc::IntText(amount)));
}

QString Mean(long double mean, std::string_view decimalSeparator) {
    return Text(calc::MeanAmountText(mean, decimalSeparator));
}

QString LevelName(int level) {
    return Text("+" + calc::IntText(level));
}

// Colours that stay apart for the common kinds of colour blindness.
const QColor kExactColour(0x1f, 0x77, 0xb4);
const QColor kSampledColour(0xff, 0x7f, 0x0e);

QTableWidget* NewTable(int rows, const QStringList& headers, QWidget* parent) {
    auto* table = new QTableWidget(rows, static_cast<int>(headers.size()), parent);
    // Shown, not worked in: "Копировать" takes the whole of both tables.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->verticalHeader()->hide();
    if (headers.join(QString()).isEmpty()) {
        table->horizontalHeader()->hide();
    } else {
        table->setHorizontalHeaderLabels(headers);
    }
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    table->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return table;
}

void SetCell(QTableWidget& table, int row, int column, const QString& text,
             Qt::Alignment alignment) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    table.setItem(row, column, item);
}

// Rows fit their text and the table shows all of them, without scrolling.
void FitToContents(QTableWidget& table) {
    table.resizeColumnsToContents();
    table.resizeRowsToContents();
    table.adjustSize();
}

}  // namespace

ExactOddsDialog::ExactOddsDialog(const calc::ExactOdds& odds, const calc::RunTally* sampledRun,
                                 std::string_view decimalSeparator, QWidget* parent)
    : QDialog(parent),
      levelTable_(NewTable(calc::kMaxLevel - 2,
                           {QStringLiteral("Уровень"), QStringLiteral("Закончится на нем"),
                            QStringLiteral("На нем или выше")},
                           this)),
      chart_(new OddsChart(this)),
      amountTable_(NewTable(0, {QString(), QString(), QString()}, this)),
      copyButton_(new QPushButton(QStringLiteral("Копировать"), this)),
      closeButton_(new QPushButton(QStringLiteral("Закрыть"), this)) {
    setWindowTitle(QStringLiteral("Точный расчет"));
    // A dialog is a window of its own and takes nothing from its parent unless told.
    if (parent != nullptr) {
        setFont(parent->font());
    }
    levelTable_->setObjectName(QStringLiteral("levelTable"));
    chart_->setObjectName(QStringLiteral("chart"));
    amountTable_->setObjectName(QStringLiteral("amountTable"));

    FillLevels(odds, sampledRun, decimalSeparator);
    FillAmounts(odds, decimalSeparator);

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
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(copyButton_, &QPushButton::clicked, this, [this] { CopyToClipboard(); });
}

void ExactOddsDialog::FillLevels(const calc::ExactOdds& odds, const calc::RunTally* sampledRun,
                                 std::string_view decimalSeparator) {
    std::vector<OddsChart::Series> series{{QStringLiteral("Точно"), kExactColour}};
    // A run without experiments has no shares to show.
    if (sampledRun != nullptr && sampledRun->experiments < 1) {
        sampledRun = nullptr;
    }
    if (sampledRun != nullptr) {
        series.push_back(
            {Text("Последний расчет, экспериментов: " + calc::IntText(sampledRun->experiments)),
             kSampledColour});
    }
    std::vector<OddsChart::Row> rows;
    for (int level = 3; level <= calc::kMaxLevel; ++level) {
        const calc::LevelOdds& levelOdds = odds.levels[static_cast<std::size_t>(level)];
        const int row = level - 3;
        const QString name = LevelName(level);
        const QString endsHere = Percent(levelOdds.endsHere, decimalSeparator);
        SetCell(*levelTable_, row, 0, name, Qt::AlignHCenter);
        SetCell(*levelTable_, row, 1, endsHere, Qt::AlignRight);
        SetCell(*levelTable_, row, 2, Percent(levelOdds.endsHereOrHigher, decimalSeparator),
                Qt::AlignRight);

        OddsChart::Row chartRow{name, {{levelOdds.endsHere, endsHere}}};
        if (sampledRun != nullptr) {
            const std::int32_t ended =
                sampledRun->experimentsEndedAt[static_cast<std::size_t>(level)];
            // The bar's length only; its text is the share as the log's tally writes it.
            const double share = static_cast<double>(ended) / sampledRun->experiments;
            chartRow.bars.push_back(
                {share,
                 Text(calc::ShareText(ended, sampledRun->experiments, decimalSeparator) + "%")});
        }
        rows.push_back(std::move(chartRow));
    }
    chart_->SetData(std::move(series), std::move(rows));
    FitToContents(*levelTable_);
}

void ExactOddsDialog::FillAmounts(const calc::ExactOdds& odds, std::string_view decimalSeparator) {
    const QString money = QStringLiteral("адден");
    const QString scrolls = QStringLiteral("скролов");
    const QString items = QStringLiteral("предметов");
    const calc::MoneyNeededOdds& needed = odds.moneyNeeded;
    const struct {
        QString name;
        QString amount;
        QString unit;
    } amounts[] = {
        {QStringLiteral("Покупка предметов"), Grouped(odds.itemsCost), money},
        {QStringLiteral("Скролы до уровня +3"), Grouped(odds.scrollsToPlus3Cost), money},
        {QStringLiteral("Скролов после уровня +3, в среднем"),
         Mean(odds.meanScrollsAfterPlus3, decimalSeparator), scrolls},
        {QStringLiteral("Скролы после уровня +3, в среднем"),
         Mean(odds.meanScrollsAfterPlus3Cost, decimalSeparator), money},
        {QStringLiteral("Для начала заточки иметь, в среднем"), Mean(needed.mean, decimalSeparator),
         money},
        {QStringLiteral("Кристаллы от сломанных предметов, в среднем"),
         Mean(odds.meanCrystalValue, decimalSeparator), money},
        {QStringLiteral("Останется предметов, в среднем"),
         Mean(odds.meanItemsLeft, decimalSeparator), items},
        {QStringLiteral("Чтобы хватило с вероятностью 50%, иметь"), Grouped(needed.median), money},
        {QStringLiteral("Чтобы хватило с вероятностью 90%, иметь"), Grouped(needed.p90), money},
        {QStringLiteral("Чтобы хватило с вероятностью 99%, иметь"), Grouped(needed.p99), money},
        {QStringLiteral("Чтобы хватило наверняка, иметь"), Grouped(needed.max), money},
    };
    amountTable_->setRowCount(static_cast<int>(std::size(amounts)));
    int row = 0;
    for (const auto& [name, amount, unit] : amounts) {
        SetCell(*amountTable_, row, 0, name, Qt::AlignLeft);
        SetCell(*amountTable_, row, 1, amount, Qt::AlignRight);
        SetCell(*amountTable_, row, 2, unit, Qt::AlignLeft);
        ++row;
    }
    FitToContents(*amountTable_);
}

QString ExactOddsDialog::TabSeparatedText() const {
    QString text;
    const auto appendRows = [&text](const QTableWidget& table, bool withHeader) {
        const int columns = table.columnCount();
        QStringList cells;
        if (withHeader) {
            for (int column = 0; column < columns; ++column) {
                cells << table.horizontalHeaderItem(column)->text();
            }
            text += cells.join(u'\t') + u'\n';
        }
        for (int row = 0; row < table.rowCount(); ++row) {
            cells.clear();
            for (int column = 0; column < columns; ++column) {
                cells << table.item(row, column)->text();
            }
            text += cells.join(u'\t') + u'\n';
        }
    };
    appendRows(*levelTable_, true);
    text += u'\n';
    appendRows(*amountTable_, false);
    return text;
}

void ExactOddsDialog::CopyToClipboard() const {
    QGuiApplication::clipboard()->setText(TabSeparatedText());
}

}  // namespace ui
