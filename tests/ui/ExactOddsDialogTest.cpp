// The "Точный расчет" dialog: its numbers against the library's exact odds and the runner's
// lines, the chart beside a run's shares, the copied text, and how it closes. Runs on the
// offscreen platform.

#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <memory>
#include <string>

#include "EnchantRun.h"
#include "ErrorDisplay.h"
#include "ExactOdds.h"
#include "ExactOddsDialog.h"
#include "ExactOddsText.h"
#include "NumberText.h"
#include "OddsChart.h"

Q_DECLARE_METATYPE(calc::ExactOddsSettings)

namespace {

using ui::ExactOddsDialog;
using ui::OddsChart;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

QString Cell(const QTableWidget& table, int row, int column) {
    return table.item(row, column)->text();
}

// Two items at chance 100: every experiment ends at +14 with both items.
calc::ExactOddsSettings Chance100Settings() {
    calc::ExactOddsSettings settings;
    settings.itemCount = 2;
    settings.chancePercent = 100;
    settings.itemPrice = 1000;
    settings.scrollPrice = 11;
    settings.crystalsPerItem = 5;
    settings.crystalPrice = 7;
    return settings;
}

calc::ExactOddsSettings SettingsWith(int items, int chance, bool blessed, int itemPrice,
                                     int scrollPrice, int blessedPrice, int crystals,
                                     int crystalPrice) {
    calc::ExactOddsSettings settings;
    settings.itemCount = items;
    settings.chancePercent = chance;
    settings.blessedAfterPlus3 = blessed;
    settings.itemPrice = itemPrice;
    settings.scrollPrice = scrollPrice;
    settings.blessedScrollPrice = blessedPrice;
    settings.crystalsPerItem = crystals;
    settings.crystalPrice = crystalPrice;
    return settings;
}

// A run of 1000 experiments as a window might have finished it.
calc::RunTally ThousandExperiments() {
    calc::RunTally tally;
    tally.experiments = 1000;
    const int endedAt[] = {0, 0, 0, 2, 151, 303, 287, 168, 64, 19, 5, 1, 0, 0, 0};
    for (int level = 0; level <= calc::kMaxLevel; ++level) {
        tally.experimentsEndedAt[static_cast<std::size_t>(level)] = endedAt[level];
    }
    return tally;
}

}  // namespace

class ExactOddsDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        errors_.clear();
        ui::SetErrorHook([this](const QString& text) { errors_ << text; });
        owner_ = std::make_unique<QWidget>();
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(11);
        owner_->setFont(font);
    }

    void cleanup() {
        owner_.reset();
        ui::SetErrorHook(nullptr);
        QVERIFY2(errors_.isEmpty(),
                 qPrintable(QStringLiteral("unexpected error box: ") + errors_.join(u"; ")));
    }

    void numbersAreTheRunnersExactLines_data() {
        QTest::addColumn<calc::ExactOddsSettings>("settings");
        QTest::addColumn<QString>("separator");
        QTest::newRow("the window's defaults") << calc::ExactOddsSettings{} << ",";
        QTest::newRow("blessed scrolls, large prices, a point")
            << SettingsWith(7, 55, true, 1234567, 250, 99999, 3, 8) << ".";
        QTest::newRow("crystals, thirty items, chance 1")
            << SettingsWith(30, 1, false, 15, 2, 0, 5, 777) << ",";
    }

    // Level by level and amount by amount, the dialog's texts put back into the lines that the
    // runner prints for the same settings read the same.
    void numbersAreTheRunnersExactLines() {
        QFETCH(calc::ExactOddsSettings, settings);
        QFETCH(QString, separator);
        const std::string decimalSeparator = separator.toStdString();
        const calc::ExactOdds odds = calc::ComputeExactOdds(settings);
        QStringList lines;
        for (const std::string& line : calc::ExactOddsLines(odds, decimalSeparator)) {
            lines << Q(line);
        }
        ExactOddsDialog dialog(odds, nullptr, decimalSeparator, owner_.get());

        const QTableWidget& levels = *dialog.levelTable();
        QCOMPARE(levels.rowCount(), 12);
        for (int row = 0; row < 12; ++row) {
            const QString level = Cell(levels, row, 0);
            QCOMPARE(level, QStringLiteral("+%1").arg(row + 3));
            QCOMPARE(level + " : " + Cell(levels, row, 1) + " (на " + level +
                         " или выше: " + Cell(levels, row, 2) + ")",
                     lines.at(1 + row));
        }

        const QTableWidget& amounts = *dialog.amountTable();
        QCOMPARE(amounts.rowCount(), 11);
        const auto amount = [&](int row) { return Cell(amounts, row, 1); };
        QVERIFY(lines.at(14).endsWith(" нужно " + amount(0) + " адден"));
        QVERIFY(lines.at(15).endsWith(" нужно " + amount(1) + " адден"));
        QCOMPARE("На покупку в среднем " + amount(2) +
                     " скролов для заточки предметов после уровня +3 нужно " + amount(3) + " адден",
                 lines.at(16));
        QCOMPARE("Для начала заточки необходимо иметь в среднем " + amount(4) + " адден",
                 lines.at(17));
        QCOMPARE("От сломанных предметов останеться кристаллов в среднем на сумму " + amount(5) +
                     " аденн",
                 lines.at(18));
        QCOMPARE("У нас останется в среднем " + amount(6) + " предмета(ов)", lines.at(19));
        for (int row = 7; row <= 10; ++row) {
            QVERIFY2(lines.at(14 + row).endsWith(", нужно иметь " + amount(row) + " адден"),
                     qPrintable(lines.at(14 + row)));
        }
    }

    void chartShowsTheRunBesideTheExactBars_data() {
        QTest::addColumn<bool>("withRun");
        QTest::newRow("after a run of the same settings") << true;
        QTest::newRow("without one") << false;
    }

    void chartShowsTheRunBesideTheExactBars() {
        QFETCH(bool, withRun);
        const calc::ExactOdds odds = calc::ComputeExactOdds({});
        const calc::RunTally run = ThousandExperiments();
        ExactOddsDialog dialog(odds, withRun ? &run : nullptr, ",", owner_.get());

        const OddsChart& chart = *dialog.chart();
        QCOMPARE(chart.series().size(), withRun ? 2u : 1u);
        QCOMPARE(chart.series().front().name, QStringLiteral("Точно"));
        if (withRun) {
            QCOMPARE(chart.series().back().name,
                     QStringLiteral("Последний расчет, экспериментов: 1000"));
        }
        QCOMPARE(chart.rows().size(), 12u);
        for (int row = 0; row < 12; ++row) {
            const int level = row + 3;
            const OddsChart::Row& chartRow = chart.rows().at(static_cast<std::size_t>(row));
            QCOMPARE(chartRow.name, QStringLiteral("+%1").arg(level));
            const OddsChart::Bar& exact = chartRow.bars.front();
            QCOMPARE(exact.probability, odds.levels[static_cast<std::size_t>(level)].endsHere);
            QCOMPARE(exact.label, Cell(*dialog.levelTable(), row, 1));
            if (withRun) {
                const std::int32_t ended = run.experimentsEndedAt[static_cast<std::size_t>(level)];
                const OddsChart::Bar& sampled = chartRow.bars.back();
                QCOMPARE(sampled.probability, ended / 1000.0);
                // As the log's tally line writes the share.
                QCOMPARE(sampled.label, Q(calc::ShareText(ended, 1000, ",")) + "%");
            }
        }
    }

    void everyBarLabelIsReadable_data() {
        QTest::addColumn<calc::ExactOddsSettings>("settings");
        QTest::addColumn<bool>("narrowest");
        QTest::newRow("defaults: the high levels far below 0.05 %")
            << calc::ExactOddsSettings{} << false;
        QTest::newRow("defaults, at the chart's smallest size")
            << calc::ExactOddsSettings{} << true;
        QTest::newRow("chance 1: exponent forms")
            << SettingsWith(30, 1, false, 0, 0, 0, 0, 0) << true;
    }

    // Each label lies wholly inside the chart, after its own bar and clear of every other bar
    // and label; a probability that is not 0 has a bar that shows.
    void everyBarLabelIsReadable() {
        QFETCH(calc::ExactOddsSettings, settings);
        QFETCH(bool, narrowest);
        const calc::ExactOdds odds = calc::ComputeExactOdds(settings);
        const calc::RunTally run = ThousandExperiments();
        ExactOddsDialog dialog(odds, &run, ",", owner_.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        OddsChart& chart = *dialog.chart();
        if (narrowest) {
            dialog.resize(dialog.minimumSizeHint());
            QCoreApplication::processEvents();
            QCOMPARE(chart.width(), chart.minimumSizeHint().width());
        }

        const std::vector<OddsChart::BarPlace> places = chart.BarPlaces();
        QCOMPARE(places.size(), 24u);
        bool tinySeen = false;
        for (std::size_t i = 0; i < places.size(); ++i) {
            const OddsChart::Bar& bar = chart.rows().at(i / 2).bars.at(i % 2);
            const OddsChart::BarPlace& place = places[i];
            QVERIFY2(chart.rect().contains(place.label), qPrintable(bar.label));
            QCOMPARE(place.label.width(), chart.fontMetrics().horizontalAdvance(bar.label));
            QVERIFY(place.label.left() > place.bar.right());
            QCOMPARE(place.bar.width() > 0, bar.probability > 0);
            tinySeen = tinySeen || (bar.probability > 0 && bar.probability < 0.0005);
            for (std::size_t j = 0; j < places.size(); ++j) {
                QVERIFY(!place.label.intersects(places[j].bar));
                if (j != i) {
                    QVERIFY(!place.label.intersects(places[j].label));
                }
            }
        }
        QVERIFY(tinySeen);
        // Painting at this size goes through without complaint.
        QVERIFY(!chart.grab().isNull());
    }

    void copiesTheTablesAsTabSeparatedText() {
        const calc::ExactOdds odds = calc::ComputeExactOdds(Chance100Settings());
        ExactOddsDialog dialog(odds, nullptr, ",", owner_.get());
        QGuiApplication::clipboard()->clear();
        dialog.copyButton()->click();
        QString expected = QStringLiteral("Уровень\tЗакончится на нем\tНа нем или выше\n");
        for (int level = 3; level <= 13; ++level) {
            expected += QStringLiteral("+%1\t0%\t100%\n").arg(level);
        }
        expected += QStringLiteral(
            "+14\t100%\t100%\n"
            "\n"
            "Покупка предметов\t2'000\tадден\n"
            "Скролы до уровня +3\t66\tадден\n"
            "Скролов после уровня +3, в среднем\t22\tскролов\n"
            "Скролы после уровня +3, в среднем\t242\tадден\n"
            "Для начала заточки иметь, в среднем\t2'308\tадден\n"
            "Кристаллы от сломанных предметов, в среднем\t0\tадден\n"
            "Останется предметов, в среднем\t2\tпредметов\n"
            "Чтобы хватило с вероятностью 50%, иметь\t2'308\tадден\n"
            "Чтобы хватило с вероятностью 90%, иметь\t2'308\tадден\n"
            "Чтобы хватило с вероятностью 99%, иметь\t2'308\tадден\n"
            "Чтобы хватило наверняка, иметь\t2'308\tадден\n");
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    }

    void closesWithEscapeOrItsButton_data() {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Escape") << true;
        QTest::newRow("Закрыть") << false;
    }

    void closesWithEscapeOrItsButton() {
        QFETCH(bool, byEscape);
        ExactOddsDialog dialog(calc::ComputeExactOdds({}), nullptr, ",", owner_.get());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Точный расчет"));
        QCOMPARE(dialog.font(), owner_->font());
        QCOMPARE(dialog.closeButton()->text(), QStringLiteral("Закрыть"));
        QCOMPARE(dialog.copyButton()->text(), QStringLiteral("Копировать"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        if (byEscape) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            dialog.closeButton()->click();
        }
        QVERIFY(dialog.isHidden());
        QCOMPARE(dialog.result(), int{QDialog::Rejected});
    }

  private:
    std::unique_ptr<QWidget> owner_;
    QStringList errors_;
};

int main(int argc, char** argv) {
    ui::Application application(argc, argv);
    ExactOddsDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ExactOddsDialogTest.moc"
