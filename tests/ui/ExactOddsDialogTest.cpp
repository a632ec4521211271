// The "Точный расчет" dialog: its numbers against the library's exact odds and the runner's
// lines, the chart beside a run's shares, the copied text, and how it closes; then the dialog as
// the window opens it, from the log's menu and with F2. Runs on the offscreen platform; an error
// box never opens, its text goes to a list that every test must leave empty unless it expects
// an error.

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFont>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "BudgetEdit.h"
#include "EnchantRun.h"
#include "ErrorBox.h"
#include "ExactOdds.h"
#include "ExactOddsContents.h"
#include "ExactOddsDialog.h"
#include "ExactOddsFixtures.h"
#include "ExactOddsText.h"
#include "FieldScript.h"
#include "FieldScripts.h"
#include "MoneyEdit.h"
#include "NumberText.h"
#include "OddsChart.h"
#include "SpinEdit.h"
#include "Unit1.h"
#include "WindowFixture.h"

// Registers the settings type with Qt's meta-type system so that QTest data columns can carry it
// by value; QFETCH of an unregistered type does not compile.
Q_DECLARE_METATYPE(calc::ExactOddsSettings)

namespace {

using ui::ExactOddsDialog;
using ui::OddsChart;

// Turns a library string into a QString, reading its bytes as UTF-8, so the Cyrillic texts from
// the library compare equal to the QStringLiteral texts written here.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Expects the cell to hold an item: item() gives null for a cell never filled, so this is used
// only on cells the dialog fills.
QString Cell(const QTableWidget& table, int row, int column) {
    return table.item(row, column)->text();
}

// Two items at chance 100: every experiment ends at +14 with both items.
calc::ExactOddsSettings Chance100Settings() {
    // Fields not set keep the struct's defaults. With chance 100 no step fails, so in the copied
    // text every level below +14 has 0% ending there, and no crystals come from broken items.
    calc::ExactOddsSettings settings;
    settings.itemCount = 2;
    settings.chancePercent = 100;
    settings.money.itemPrice = 1000;
    settings.money.scrollPrice = 11;
    settings.money.crystalsPerItem = 5;
    settings.money.crystalPrice = 7;
    return settings;
}

}  // namespace

// Tests the dialog built directly from computed odds, without the main window. QtTest calls init
// before and cleanup after each test function. Every dialog is parented to owner_, so it takes the
// owner's font.
class ExactOddsDialogTest : public QObject, protected windowtest::WindowFixture {
    Q_OBJECT

  private slots:
    // Errors are caught before anything is built, so a box raised while a dialog is made is
    // recorded. A fixed 11-pixel font gives known text widths for the layout checks and a font the
    // close test can compare.
    void init() {
        CatchErrors();
        owner_ = std::make_unique<QWidget>();
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(11);
        owner_->setFont(font);
    }

    // The owner is deleted while errors are still caught, so anything reported as its children go
    // is recorded and fails the check below.
    void cleanup() {
        owner_.reset();
        ReleaseErrors();
        QVERIFY2(errors_.isEmpty(), qPrintable(UnexpectedErrors()));
    }

    // Comma and point separators are both covered. By the window test's data, SettingsWith takes
    // items, chance, blessed, item price, scroll price, blessed price, crystals and crystal price,
    // in that order.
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
        // A null run: only the exact odds are shown.
        ExactOddsDialog dialog(odds, nullptr, decimalSeparator, owner_.get());

        const QTableWidget& levels = *dialog.levelTable();
        // One row per level from +3 to +14; row r is level r + 3.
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
        // Reads column 1 of an amounts row, the value column.
        const auto amount = [&](int row) { return Cell(amounts, row, 1); };
        // Whole amounts stand among the means with their decimals, so that the column aligns.
        const auto whole = [&](int row) {
            // With separator "," a cell "2308,00" gives "2308", the form the runner prints. The
            // check sits in its own void lambda because on failure QVERIFY2 returns from its
            // enclosing function, and this lambda has to return a QString.
            const QString text = amount(row);
            const QString noDecimals = separator + "00";
            [&] { QVERIFY2(text.endsWith(noDecimals), qPrintable(text)); }();
            return text.chopped(noDecimals.size());
        };
        QVERIFY(lines.at(14).endsWith(" нужно " + whole(0) + " адден"));
        QVERIFY(lines.at(15).endsWith(" нужно " + whole(1) + " адден"));
        // One runner sentence carries two cells: the mean scroll count (row 2) and what those
        // scrolls cost (row 3).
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
            QVERIFY2(lines.at(14 + row).endsWith(", нужно иметь " + whole(row) + " адден"),
                     qPrintable(lines.at(14 + row)));
        }
    }

    void chartShowsTheRunBesideTheExactBars_data() {
        QTest::addColumn<bool>("withRun");
        QTest::newRow("after a run of the same settings") << true;
        QTest::newRow("without one") << false;
    }

    // Without a run the chart has one series, the exact one; with a run it has a second bar on
    // every row.
    void chartShowsTheRunBesideTheExactBars() {
        QFETCH(bool, withRun);
        const calc::ExactOdds odds = calc::ComputeExactOdds({});
        const calc::RunTally run = ThousandExperiments();
        ExactOddsDialog dialog(odds, withRun ? &run : nullptr, ",", owner_.get());

        const OddsChart& chart = *dialog.chart();
        // The expected counts are unsigned because the chart's containers report std::size_t.
        QCOMPARE(chart.series().size(), withRun ? 2u : 1u);
        QCOMPARE(Q(chart.series().front().name), QStringLiteral("Точно"));
        if (withRun) {
            QCOMPARE(Q(chart.series().back().name),
                     QStringLiteral("Последний расчет, экспериментов: 1000"));
        }
        QCOMPARE(chart.rows().size(), 12u);
        for (int row = 0; row < 12; ++row) {
            const int level = row + 3;
            // Chart row r is level r + 3, while odds.levels is indexed by the level itself, so row
            // 0 reads odds.levels[3].
            const form::ChartRow& chartRow = chart.rows().at(static_cast<std::size_t>(row));
            QCOMPARE(Q(chartRow.name), QStringLiteral("+%1").arg(level));
            const form::ChartBar& exact = chartRow.bars.front();
            QCOMPARE(exact.value, odds.levels[static_cast<std::size_t>(level)].endsHere);
            // The exact bar's label is the same text as the level table's "ends here" cell.
            QCOMPARE(Q(exact.label), Cell(*dialog.levelTable(), row, 1));
            if (withRun) {
                // The run's share is its count over the 1000 experiments: 151 ended at a level
                // gives a bar value of 0.151.
                const std::int32_t ended = run.experimentsEndedAt[static_cast<std::size_t>(level)];
                const form::ChartBar& sampled = chartRow.bars.back();
                QCOMPARE(sampled.value, ended / 1000.0);
                // As the log's tally line writes the share.
                QCOMPARE(Q(sampled.label), Q(calc::ShareText(ended, 1000, ",")) + "%");
            }
        }
    }

    // Default settings give high levels whose probability is below 0.05 %. Chance 1 gives values
    // that print in exponent form. Two of the rows shrink the dialog to its least size, where
    // space is tightest.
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
        // A run is always passed here, so every row has two bars and two labels to place.
        QFETCH(calc::ExactOddsSettings, settings);
        QFETCH(bool, narrowest);
        const calc::ExactOdds odds = calc::ComputeExactOdds(settings);
        const calc::RunTally run = ThousandExperiments();
        ExactOddsDialog dialog(odds, &run, ",", owner_.get());
        // The chart is laid out only once shown, so the layout is read after the window is
        // exposed.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        OddsChart& chart = *dialog.chart();
        if (narrowest) {
            // The events are processed so the new size reaches the chart before its width is
            // compared with its own minimum.
            dialog.resize(dialog.minimumSizeHint());
            QCoreApplication::processEvents();
            QCOMPARE(chart.width(), chart.minimumSizeHint().width());
        }

        // Holds the rectangle of one bar and the rectangle of its label.
        struct Place {
            QRect bar;
            QRect label;
        };
        std::vector<Place> places;
        // The layout lists, per chart row, one entry per bar, with the bar's mark and its text as
        // rectangles.
        for (const auto& row : chart.Layout().bars) {
            for (const form::ChartLayout::Entry& entry : row) {
                places.push_back({ui::Rect(entry.mark), ui::Rect(entry.text)});
            }
        }
        // Twelve rows times two bars.
        QCOMPARE(places.size(), 24u);
        bool tinySeen = false;
        for (std::size_t i = 0; i < places.size(); ++i) {
            // Places run row by row, so index i is row i / 2 and bar i % 2: index 5 is row 2 (+5),
            // the run's bar.
            const form::ChartBar& bar = chart.rows().at(i / 2).bars.at(i % 2);
            const Place& place = places[i];
            QVERIFY2(chart.rect().contains(place.label), bar.label.c_str());
            // The label's box is exactly as wide as its text, so the text is neither clipped nor
            // padded.
            QCOMPARE(place.label.width(), chart.fontMetrics().horizontalAdvance(Q(bar.label)));
            QVERIFY(place.label.left() > place.bar.right());
            // A bar has width exactly when its value is above zero, so a nonzero share never draws
            // as nothing.
            QCOMPARE(place.bar.width() > 0, bar.value > 0);
            // 0.0005 as a fraction is 0.05 %. The rows must include such a tiny but nonzero bar,
            // or the check above never meets the case where a bar is hard to show.
            tinySeen = tinySeen || (bar.value > 0 && bar.value < 0.0005);
            for (std::size_t j = 0; j < places.size(); ++j) {
                // A label may not overlap any bar, its own included; it may not overlap any label
                // other than itself.
                QVERIFY(!place.label.intersects(places[j].bar));
                if (j != i) {
                    QVERIFY(!place.label.intersects(places[j].label));
                }
            }
        }
        // Fails when the settings of a row give no bar small enough to test the rule for tiny
        // values.
        QVERIFY(tinySeen);
        // Painting at this size goes through without complaint.
        QVERIFY(!chart.grab().isNull());
    }

    // With no run, the copied text holds the level table and then the amounts, with tabs between
    // columns.
    void copiesTheTablesAsTabSeparatedText() {
        const calc::ExactOdds odds = calc::ComputeExactOdds(Chance100Settings());
        ExactOddsDialog dialog(odds, nullptr, ",", owner_.get());
        // The clipboard is cleared first, so text left by an earlier test cannot pass for a copy.
        QGuiApplication::clipboard()->clear();
        dialog.copyButton()->click();
        QString expected = QStringLiteral("Уровень\tЗакончится на нем\tНа нем или выше\n");
        for (int level = 3; level <= 13; ++level) {
            // Levels are written as ="+3", a formula that a spreadsheet keeps as text instead of
            // reading it as the number 3.
            expected += QStringLiteral("=\"+%1\"\t0%\t100%\n").arg(level);
        }
        // The sums follow from Chance100Settings. Items cost 2 × 1000 = 2000. The scrolls up to +3
        // cost 66, which is 6 scrolls at 11. After +3 it takes 22 scrolls (11 levels for each of 2
        // items) at 11, which is 242. The total is 2000 + 66 + 242 = 2308. Nothing breaks, so
        // every probability line also reads 2308 and both items remain.
        expected += QStringLiteral(
            "=\"+14\"\t100%\t100%\n"
            "\n"
            "Покупка предметов\t2000,00\tадден\n"
            "Скролы до уровня +3\t66,00\tадден\n"
            "Скролов после уровня +3, в среднем\t22,00\tскрола\n"
            "Скролы после уровня +3, в среднем\t242,00\tадден\n"
            "Для начала заточки иметь, в среднем\t2308,00\tадден\n"
            "Кристаллы от сломанных предметов, в среднем\t0,00\tадден\n"
            "Останется предметов, в среднем\t2,00\tпредмета\n"
            "Чтобы хватило с вероятностью 50%, иметь\t2308,00\tадден\n"
            "Чтобы хватило с вероятностью 90%, иметь\t2308,00\tадден\n"
            "Чтобы хватило с вероятностью 99%, иметь\t2308,00\tадден\n"
            "Чтобы хватило наверняка, иметь\t2308,00\tадден\n");
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    }

    void closesWithEscapeOrItsButton_data() {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Escape") << true;
        QTest::newRow("Закрыть") << false;
    }

    // Both ways must hide the dialog with a Rejected result. The texts of its title and buttons,
    // and its font, are checked first.
    void closesWithEscapeOrItsButton() {
        QFETCH(bool, byEscape);
        ExactOddsDialog dialog(calc::ComputeExactOdds({}), nullptr, ",", owner_.get());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Точный расчет"));
        QCOMPARE(dialog.font(), owner_->font());
        QCOMPARE(dialog.closeButton()->text(), QStringLiteral("Закрыть"));
        QCOMPARE(dialog.copyButton()->text(), QStringLiteral("Копировать"));
        dialog.show();
        // The window must be active, or no widget has the focus to take the Escape key.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        if (byEscape) {
            // Escape is sent to the focused widget, so it goes through the dialog's own key
            // handling as a user's press would.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            dialog.closeButton()->click();
        }
        QVERIFY(dialog.isHidden());
        // int{} gives both sides of QCOMPARE the same type, since result() returns int.
        QCOMPARE(dialog.result(), int{QDialog::Rejected});
    }

    // A screen reader reaches the cells: Tab visits the pages' tabs and both tables, after the
    // buttons; on the plan's page the target level and the plan. The chart says its bars in words.
    void tablesTakeTheFocusWithTab() {
        // A run is passed so the chart has two series, whose last label the description check
        // reads.
        const calc::RunTally run = ThousandExperiments();
        ExactOddsDialog dialog(calc::ComputeExactOdds({}), &run, ",", owner_.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The Close button holds the focus when the dialog opens; each walk below starts from it.
        QCOMPARE(QApplication::focusWidget(), dialog.closeButton());
        QWidget* const tabs = dialog.pages()->tabBar();
        // Presses Tab count times and records the widget that has the focus after each press.
        const auto visit = [](int count) {
            QList<QWidget*> visited;
            for (int i = 0; i < count; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                visited << QApplication::focusWidget();
            }
            return visited;
        };
        // Five presses from Close run through the page's tab bar, both tables and Copy, then back
        // to Close, so the order loops.
        QCOMPARE(visit(5), (QList<QWidget*>{tabs, dialog.levelTable(), dialog.amountTable(),
                                            dialog.copyButton(), dialog.closeButton()}));
        // On the plan's page the tables of the odds page are left out of the walk, and the target
        // box, budget field and plan table take their place.
        dialog.pages()->setCurrentWidget(dialog.planPage());
        QCOMPARE(visit(6),
                 (QList<QWidget*>{tabs, dialog.targetLevelBox(), dialog.budgetEdit(),
                                  dialog.planTable(), dialog.copyButton(), dialog.closeButton()}));

        const QString description = dialog.chart()->accessibleDescription();
        // Eleven line breaks make twelve lines, one per level from +3.
        QCOMPARE(description.count(u'\n'), 11);
        QVERIFY(description.startsWith(u"+3: "));
        // The last row's run label appears in the words, so the run's bars are described as well
        // as the exact ones.
        QVERIFY(description.contains(Q(dialog.chart()->rows().back().bars.back().label)));
    }

    void planPageShowsTheChosenTarget_data() {
        QTest::addColumn<calc::ExactOddsSettings>("settings");
        QTest::addColumn<int>("choicesPerTarget");
        QTest::newRow("no blessed price: ordinary scrolls only")
            << SettingsWith(15, 70, false, 1000000, 25000, 0, 10, 300) << 30;
        QTest::newRow("a blessed price: both kinds")
            << SettingsWith(7, 55, true, 1234567, 250, 99999, 0, 0) << 60;
    }

    // "План" starts at +10; choosing another target shows its choices and its best choice, and
    // "Копировать" then copies the plan of the target shown.
    void planPageShowsTheChosenTarget() {
        // Without a blessed price there are 30 choices per target; with both scroll kinds there
        // are 60, two rows for each item count.
        QFETCH(calc::ExactOddsSettings, settings);
        QFETCH(int, choicesPerTarget);
        const calc::ExactOdds odds = calc::ComputeExactOdds(settings);
        // The contents are built once, and both the dialog and the expected texts come from them.
        const form::ExactOddsContents contents = form::MakeExactOddsContents(odds, nullptr, ",");
        ExactOddsDialog dialog(contents, owner_.get());
        QCOMPARE(dialog.pages()->count(), 2);
        QCOMPARE(dialog.pages()->tabText(0), QStringLiteral("Шансы"));
        QCOMPARE(dialog.pages()->tabText(1), QStringLiteral("План"));
        QCOMPARE(dialog.pages()->currentIndex(), 0);
        QComboBox& box = *dialog.targetLevelBox();
        // Targets +4 to +14, so a target's index is its level minus 4.
        QCOMPARE(box.count(), 11);
        QCOMPARE(box.itemText(0), QStringLiteral("+4"));
        QCOMPARE(box.itemText(10), QStringLiteral("+14"));
        QCOMPARE(box.currentText(), QStringLiteral("+10"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.pages()->setCurrentWidget(dialog.planPage());

        // The default target +10 is checked first, then the lowest and the highest.
        for (const int level : {10, 4, 14}) {
            box.setCurrentIndex(level - 4);
            // PlanTarget returns a pointer, dereferenced here on the premise that every listed
            // target has a plan.
            const form::PlanTargetContents& target = *form::PlanTarget(contents.plan, level);
            const QTableWidget& table = *dialog.planTable();
            QCOMPARE(table.rowCount(), choicesPerTarget);
            QCOMPARE(table.columnCount(), 9);
            // The chance column's header names the target shown, so it has to change with the box.
            QCOMPARE(table.horizontalHeaderItem(2)->text(),
                     QStringLiteral("Шанс на +%1").arg(level));
            QCOMPARE(table.accessibleName(), QStringLiteral("План до +%1").arg(level));
            for (int row = 0; row < table.rowCount(); ++row) {
                for (int column = 0; column < 9; ++column) {
                    QCOMPARE(Cell(table, row, column),
                             Q(target.choices.rows[static_cast<std::size_t>(row)]
                                                  [static_cast<std::size_t>(column)]));
                }
            }
            QCOMPARE(Cell(table, 0, 0), QStringLiteral("1 предмет"));
            // This is the last row for two items: with 30 choices it is index 30 / 30 × 2 − 1 = 1,
            // and with 60 choices it is 60 / 30 × 2 − 1 = 3, since two kinds share each item
            // count.
            QCOMPARE(Cell(table, choicesPerTarget / 30 * 2 - 1, 0), QStringLiteral("2 предмета"));
            QCOMPARE(Cell(table, table.rowCount() - 1, 0), QStringLiteral("30 предметов"));
            QCOMPARE(dialog.bestChoiceLabel()->text(), Q(target.bestChoice));
            QVERIFY(dialog.bestChoiceLabel()->text().startsWith(u"Дешевле всего: "));
            // With no budget typed, the budget sentence stays hidden.
            QVERIFY(dialog.budgetChoiceLabel()->isHidden());
            QGuiApplication::clipboard()->clear();
            dialog.copyButton()->click();
            QCOMPARE(QGuiApplication::clipboard()->text(), Q(target.copiedText));
            // The table asks for the width of all its columns (a small screen may leave it less,
            // with a scroll bar).
            QVERIFY(table.sizeHint().width() > table.horizontalHeader()->length());
        }
        // Back on the odds page, Copy gives the whole odds text again, not the plan.
        dialog.pages()->setCurrentIndex(0);
        dialog.copyButton()->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), Q(form::TabSeparatedText(contents)));
    }

    // A money field that the odds do not read but the plan does leaves the plan's page with its
    // message; the odds are there all the same.
    void planPageWithoutAPlanSaysWhy() {
        // An unavailable plan carries only its message. The odds table is still full while the
        // target box is disabled, and the message stands where the best choice would be.
        const calc::ExactOdds odds = calc::ComputeExactOdds({});
        ExactOddsDialog dialog(form::MakeExactOddsContents(
                                   odds, nullptr,
                                   form::UnavailablePlan("'009000000004' is not a valid integer "
                                                         "value"),
                                   ","),
                               owner_.get());
        QCOMPARE(dialog.levelTable()->rowCount(), 12);
        QVERIFY(!dialog.targetLevelBox()->isEnabled());
        QCOMPARE(dialog.bestChoiceLabel()->text(),
                 QStringLiteral("'009000000004' is not a valid integer value"));
        dialog.pages()->setCurrentWidget(dialog.planPage());
        // Copying from the plan's page then gives the same text as contents with an empty plan,
        // which is the odds part alone.
        QCOMPARE(dialog.TabSeparatedText(), Q(form::TabSeparatedText(form::MakeExactOddsContents(
                                                odds, nullptr, form::PlanContents{}, ","))));
    }

    // Right-aligned, the numbers of a column stand on their separators: the part from the
    // separator on is of one width in every cell.
    void moneyColumnsAlignOnTheSeparator() {
        // A nonzero blessed price puts values with decimals into the amount table and into plan
        // columns 4 to 8.
        const calc::ExactOdds odds =
            calc::ComputeExactOdds(SettingsWith(15, 70, false, 1000000, 25000, 130000, 10, 300));
        ExactOddsDialog dialog(odds, nullptr, ",", owner_.get());
        // Gathers the widths of the text from the first comma on, over every cell of the column. A
        // cell not aligned right adds −1, so a single element in the set means one tail width and
        // right alignment for each cell with a comma.
        const auto tailWidths = [](const QTableWidget& table, int column) {
            QSet<int> widths;
            for (int row = 0; row < table.rowCount(); ++row) {
                const QString text = Cell(table, row, column);
                if (text.contains(u',')) {
                    widths << table.fontMetrics().horizontalAdvance(text.mid(text.indexOf(u',')));
                }
                if (!(table.item(row, column)->textAlignment() & Qt::AlignRight)) {
                    widths << -1;  // not standing right: no alignment
                }
            }
            return widths;
        };
        // Column 1 of the amounts holds the values.
        QCOMPARE(tailWidths(*dialog.amountTable(), 1).size(), 1);
        for (int column = 4; column < 9; ++column) {
            QCOMPARE(tailWidths(*dialog.planTable(), column).size(), 1);
        }
    }

    void budgetFieldPlaysTheScripts_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("beeps");
        // The scripts' decimal separator is a comma here, as in the model's tests.
        const auto withComma = [](const char* text) {
            // The shared scripts write the separator as "<Sep>"; here it becomes a comma
            // throughout, start, clipboard, keys and expected text alike.
            return QString::fromUtf8(text).replace(QStringLiteral("<Sep>"), QStringLiteral(","));
        };
        // One data row per script, named after it.
        for (const fieldscripts::BudgetEditingScript& script : fieldscripts::kBudgetEditing) {
            QTest::newRow(script.name)
                << withComma(script.start) << withComma(script.clipboard) << withComma(script.keys)
                << withComma(script.expected) << script.beeps;
        }
    }

    // The model's scripts played on the field through the dialog's window, key by key.
    void budgetFieldPlaysTheScripts() {
        // The script gives the field's starting text and caret, what the clipboard holds, the keys
        // to press, the expected description of the field and how many presses the field must
        // reject.
        QFETCH(QString, start);
        QFETCH(QString, clipboard);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        QFETCH(int, beeps);
        ExactOddsDialog dialog(calc::ComputeExactOdds({}), nullptr, ",", owner_.get());
        dialog.pages()->setCurrentWidget(dialog.planPage());
        // The dialog is shown and made active first, so that the keys played reach the budget
        // field.
        QVERIFY(fieldtest::ShowActive(dialog));
        QLineEdit& field = *dialog.budgetEdit();
        field.setFocus();
        field.setText(fieldtest::TextOf(start));
        fieldtest::PlaceCaret(field, start);
        QGuiApplication::clipboard()->setText(clipboard);
        // Each rejected key emits inputRejected once, so the spy's count is the number of beeps.
        QSignalSpy rejected(&field, &QLineEdit::inputRejected);
        QVERIFY(fieldtest::Play(dialog, keys));
        QCOMPARE(fieldtest::Describe(field), expected);
        QCOMPARE(rejected.count(), beeps);
    }

    // Each digit typed recomputes the plan's column and sentence within the budget, as form/
    // makes them; emptied, the field leaves no budget, and the copied text follows what is shown.
    void budgetIsRecomputedAsItIsTyped() {
        // These settings give plans whose best choice within a budget changes as the budget grows.
        const calc::ExactOdds odds =
            calc::ComputeExactOdds(SettingsWith(15, 40, false, 50000, 1500, 7000, 12, 300));
        const form::ExactOddsContents contents = form::MakeExactOddsContents(odds, nullptr, ",");
        ExactOddsDialog dialog(contents, owner_.get());
        dialog.pages()->setCurrentWidget(dialog.planPage());
        QVERIFY(fieldtest::ShowActive(dialog));
        QLineEdit& field = *dialog.budgetEdit();
        field.setFocus();
        const QTableWidget& table = *dialog.planTable();
        // Compares column 3 of the plan, both sentences and the copied text with what the form's
        // model makes for target +10 and this budget. The budget sentence shows only when a budget
        // is given.
        const auto expectShown = [&](std::optional<std::int64_t> budget) {
            const form::PlanTargetContents expected =
                form::PlanTargetWithin(contents.plan, 10, budget);
            for (int row = 0; row < table.rowCount(); ++row) {
                QCOMPARE(Cell(table, row, 3), Q(expected.choices.rows[row][3]));
            }
            QCOMPARE(dialog.budgetChoiceLabel()->text(), Q(expected.budgetChoice));
            QCOMPARE(dialog.budgetChoiceLabel()->isVisible(), budget.has_value());
            QCOMPARE(dialog.bestChoiceLabel()->text(), Q(expected.bestChoice));
            QCOMPARE(dialog.TabSeparatedText(), Q(expected.copiedText));
        };
        std::int64_t budget = 0;
        // Typing "2000000" gives the budgets 2, 20, 200 and so on up to 2000000, and every one of
        // them is checked.
        for (const char digit : std::string("2000000")) {
            // Keys go to the window, which passes them to the focused field as a user's typing
            // would.
            QTest::keyClick(dialog.windowHandle(), digit);
            budget = budget * 10 + (digit - '0');
            expectShown(budget);
        }
        // The budget sentence groups digits with apostrophes, so 2000000 reads 2'000'000.
        QVERIFY(dialog.budgetChoiceLabel()->text().startsWith(u"С бюджетом 2'000'000 "));
        // Another target keeps the budget.
        dialog.targetLevelBox()->setCurrentIndex(dialog.targetLevelBox()->findData(7));
        // The box items hold their level as data, so findData(7) picks the +7 target; the budget
        // typed carries over to it.
        const form::PlanTargetContents seven = form::PlanTargetWithin(contents.plan, 7, budget);
        QCOMPARE(dialog.budgetChoiceLabel()->text(), Q(seven.budgetChoice));
        dialog.targetLevelBox()->setCurrentIndex(dialog.targetLevelBox()->findData(10));
        // Ctrl+A selects everything and Backspace removes it, leaving an empty field, which means
        // no budget.
        QTest::keyClick(dialog.windowHandle(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Backspace);
        QCOMPARE(field.text(), QString());
        expectShown(std::nullopt);
    }

    // The rows run from the defaults to the largest values a 32-bit int holds, and to a two-item
    // plan at chance 100.
    void widthIsSetOnceForTheWidestPlan_data() {
        QTest::addColumn<calc::ExactOddsSettings>("settings");
        QTest::newRow("the window's defaults") << calc::ExactOddsSettings{};
        QTest::newRow("the README's prices")
            << SettingsWith(15, 40, false, 50000, 1500, 7000, 12, 300);
        QTest::newRow("the largest prices, chance 1") << SettingsWith(
            30, 1, false, 2147483647, 2147483647, 2147483647, 2147483647, 2147483647);
        QTest::newRow("chance 100, no blessed price") << SettingsWith(2, 100, false, 1, 1, 0, 0, 0);
    }

    // The same width for any settings, target and budget: set once, for the widest plan, and
    // never changed by what is shown. (A screen too narrow for it holds the dialog to its width,
    // or to the least width of the first page, whose chart's legend names the last run.)
    void widthIsSetOnceForTheWidestPlan() {
        QFETCH(calc::ExactOddsSettings, settings);
        const calc::RunTally run = ThousandExperiments();
        // The reference dialog always uses the defaults, so equal widths show that settings do not
        // change the width.
        ExactOddsDialog dialog(calc::ComputeExactOdds(settings), &run, ",", owner_.get());
        ExactOddsDialog reference(calc::ComputeExactOdds({}), &run, ",", owner_.get());
        QVERIFY(fieldtest::ShowActive(reference));
        QVERIFY(fieldtest::ShowActive(dialog));
        const int width = dialog.width();
        QCOMPARE(width, reference.width());
        dialog.pages()->setCurrentWidget(dialog.planPage());
        // +10 is checked last so that the target returns to its starting value.
        for (const int level : {4, 14, 10}) {
            dialog.targetLevelBox()->setCurrentIndex(dialog.targetLevelBox()->findData(level));
            for (const QString& budget :
                 {QStringLiteral("1"), QStringLiteral("999999999999999999"), QString()}) {
                dialog.budgetEdit()->setText(budget);
                // The events are processed so that any resize the new texts caused happens before
                // the width is read.
                QCoreApplication::processEvents();
                QCOMPARE(dialog.width(), width);
            }
        }
        dialog.pages()->setCurrentIndex(0);
        QCoreApplication::processEvents();
        QCOMPARE(dialog.width(), width);
    }

    // Every table's header in the dialog's font, the plan's as the levels'.
    void oneHeaderFont() {
        // The dialog is shown so that styles and fonts are applied before they are compared.
        ExactOddsDialog dialog(calc::ComputeExactOdds({}), nullptr, ",", owner_.get());
        QVERIFY(fieldtest::ShowActive(dialog));
        for (const QTableWidget* table :
             {dialog.levelTable(), dialog.amountTable(), dialog.planTable()}) {
            QCOMPARE(table->horizontalHeader()->font(), dialog.font());
            QCOMPARE(table->font(), dialog.font());
        }
    }

    // What a screen reader is told, through Qt's accessibility (which the AT-SPI bridge
    // publishes): the tables by their names, the target box and the budget by their labels, and
    // no header that is not shown.
    void screenReadersGetNamesAndNoHiddenHeaders() {
        // The plan's page is made current so that its widgets are laid out and reachable when
        // queried.
        ExactOddsDialog dialog(calc::ComputeExactOdds({}), nullptr, ",", owner_.get());
        dialog.pages()->setCurrentWidget(dialog.planPage());
        QVERIFY(fieldtest::ShowActive(dialog));
        const auto name = [](QWidget* widget) {
            return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
        };
        QCOMPARE(name(dialog.levelTable()), QStringLiteral("Шансы по уровням"));
        QCOMPARE(name(dialog.amountTable()), QStringLiteral("Деньги и предметы"));
        QCOMPARE(name(dialog.planTable()), QStringLiteral("План до +10"));
        // Qt names a combo box on Linux by the item it shows, and by its label through the
        // relation that the screen reader reads for it.
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(dialog.targetLevelBox());
        // A single label relation: the screen reader is given exactly one label for the box.
        const auto labels = box->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.front().first->text(QAccessible::Name), QStringLiteral("Заточить до:"));
        QCOMPARE(name(dialog.budgetEdit()), QStringLiteral("Бюджет:"));
        // The budget field is named by its label and also points to that label through the
        // relation.
        QCOMPARE(QAccessible::queryAccessibleInterface(dialog.budgetEdit())
                     ->relations(QAccessible::Label)
                     .front()
                     .first->text(QAccessible::Name),
                 QStringLiteral("Бюджет:"));
        for (QTableWidget* table :
             {dialog.levelTable(), dialog.amountTable(), dialog.planTable()}) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(table);
            QAccessibleTableInterface* cells = accessible->tableInterface();
            QVERIFY(cells != nullptr);
            QCOMPARE(cells->rowCount(), table->rowCount());
            QCOMPARE(cells->columnCount(), table->columnCount());
            // No header that is not shown: a table's children are its rows of cells, after its
            // row of column headers where it shows one.
            const int shownHeaders = table->horizontalHeader()->isHidden() ? 0 : 1;
            // Counts the column header cells and row header cells among the table's accessible
            // children.
            int headerCells = 0;
            int rowHeaders = 0;
            for (int child = 0; child < accessible->childCount(); ++child) {
                const QAccessible::Role role = accessible->child(child)->role();
                headerCells += role == QAccessible::ColumnHeader;
                rowHeaders += role == QAccessible::RowHeader;
            }
            QCOMPARE(rowHeaders, 0);
            QCOMPARE(headerCells, shownHeaders * table->columnCount());
            // Every child is a cell or a header cell: with a header shown and 9 columns, 30 rows
            // give (30 + 1) × 9 children.
            QCOMPARE(accessible->childCount(),
                     (table->rowCount() + shownHeaders) * table->columnCount());
            QCOMPARE(cells->cellAt(0, 0)->text(QAccessible::Name), Cell(*table, 0, 0));
            // After the header cells the children run row by row, so child index h × columns + 1
            // is row 0, column 1.
            QCOMPARE(
                accessible->child(shownHeaders * table->columnCount() + 1)->text(QAccessible::Name),
                Cell(*table, 0, 1));
            if (shownHeaders > 0) {
                QCOMPARE(accessible->child(0)->text(QAccessible::Name),
                         table->horizontalHeaderItem(0)->text());
            }
            QAccessibleInterface* cell = cells->cellAt(1, 1);
            // Cell (1, 1) comes after the header row (if shown) and one full row, at index (1 + h)
            // × columns + 1.
            QCOMPARE(accessible->indexOfChild(cell), (1 + shownHeaders) * table->columnCount() + 1);
            QCOMPARE(cell->tableCellInterface()->rowIndex(), 1);
            QCOMPARE(cell->tableCellInterface()->columnHeaderCells().size(), shownHeaders);
            QCOMPARE(cell->tableCellInterface()->rowHeaderCells().size(), 0);
            QCOMPARE(cells->cellAt(0, 0)->text(QAccessible::Name), Cell(*table, 0, 0));
        }
    }

  private:
    std::unique_ptr<QWidget> owner_;
};

namespace {

using ui::TForm1;

// The dialogs of the window that are up.
QList<ExactOddsDialog*> ShownDialogs(const TForm1& form) {
    // Only visible dialogs are counted; a dialog refused before it opens, or closed, is left out.
    QList<ExactOddsDialog*> shown;
    for (ExactOddsDialog* dialog : form.findChildren<ExactOddsDialog*>()) {
        if (dialog->isVisible()) {
            shown << dialog;
        }
    }
    return shown;
}

// The three ways a user asks for the exact odds: the log's menu, F2, and clicking the label link.
enum class Way { Menu, F2, Link };

// Asks for the exact odds as a user does: the last item of the log's menu, or F2 pressed in
// the control that has the focus.
void AskForExactOdds(TForm1& form, Way way) {
    // The link is clicked at the center of Label13 on the window's surface, as a mouse press would
    // be.
    if (way == Way::Link) {
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          form.Label13->geometry().center());
        return;
    }
    if (way == Way::F2) {
        QWidget* focused = QApplication::focusWidget();
        // With nothing focused, F2 goes to the window itself.
        QTest::keyClick(focused != nullptr ? focused : &form, Qt::Key_F2);
        return;
    }
    // The menu is built for a point in the log, deleted on return, and never shown; its action is
    // triggered directly.
    const std::unique_ptr<QMenu> menu(form.CreateMemo1Menu(QPoint(5, 5)));
    const QList<QAction*> items = menu->actions();
    // There must be at least three items, so that the separator and the item before it can be
    // checked.
    QVERIFY(items.size() >= 3);
    QAction* exactOdds = items.back();
    QCOMPARE(exactOdds->text(), QStringLiteral("Точный расчет\u2026"));
    QCOMPARE(exactOdds->shortcut(), QKeySequence(Qt::Key_F2));
    QVERIFY(items.at(items.size() - 2)->isSeparator());
    QVERIFY(!items.at(items.size() - 3)->isSeparator());  // after the standard edit items
    exactOdds->trigger();
}

// Calls the function at every message processing of the run, until destroyed.
class RunProbe : public QObject {
  public:
    // The first call is posted as soon as the probe is built, so it also fires inside a run's own
    // event processing.
    explicit RunProbe(std::function<void()> observe) : observe_(std::move(observe)) { Post(); }

  private:
    // Each call runs observe_ and then posts the next, so there is one call for each pass of the
    // event loop. When the probe is destroyed, Qt drops the call still queued for it, and the
    // calls stop.
    void Post() {
        QMetaObject::invokeMethod(
            this,
            [this] {
                observe_();
                Post();
            },
            Qt::QueuedConnection);
    }

    std::function<void()> observe_;
};

// The shares of a tally line of the log, "+4 : 151 (15,1%)", by level.
QMap<int, QString> TallyShares(const TForm1& form) {
    // A line "+4 : 151 (15,1%)" gives key 4 and value "15,1%". The first word without its plus
    // sign is the level, and the text inside the parentheses is the share. Lines not starting with
    // "+" and ending with ")" are skipped.
    QMap<int, QString> shares;
    for (const QString& line : form.Memo1->toPlainText().split(u'\n')) {
        const qsizetype open = line.indexOf(u'(');
        if (line.startsWith(u'+') && open > 0 && line.endsWith(u')')) {
            shares[line.section(u' ', 0, 0).mid(1).toInt()] =
                line.mid(open + 1, line.size() - open - 2);
        }
    }
    return shares;
}

// The texts written into the window's fields. The defaults are the ones the data rows pair with
// calc::ExactOddsSettings{}.
struct WindowSettings {
    QString itemPrice = QStringLiteral("000'000'000'000");
    QString scrollPrice = QStringLiteral("000'000'000'000");
    QString blessedPrice = QStringLiteral("000'000'000'000");
    QString crystals = QStringLiteral("000'000'000'000");
    QString crystalPrice = QStringLiteral("000'000'000'000");
    QString items = QStringLiteral("15");
    QString chance = QStringLiteral("40");
    bool blessed = false;
};

}  // namespace

// Registers both test-local types so that QFETCH can read them from the data columns.
Q_DECLARE_METATYPE(Way)
Q_DECLARE_METATYPE(WindowSettings)

class ExactOddsInTheWindowTest : public QObject, protected windowtest::WindowFixture {
    Q_OBJECT

  private slots:
    // Each test gets a new window, shown and active, so that keys and clicks reach it.
    void init() {
        CatchErrors();
        NewForm();
        QVERIFY(ShowAndActivateForm());
    }

    // The window is closed before the check, so errors raised while it closes also fail the test.
    void cleanup() {
        CloseForm();
        QVERIFY2(errors_.isEmpty(), qPrintable(UnexpectedErrors()));
    }

    void opensWithTheSettingsOfTheWindow_data() {
        QTest::addColumn<Way>("way");
        QTest::addColumn<WindowSettings>("window");
        QTest::addColumn<calc::ExactOddsSettings>("settings");
        WindowSettings blessed;
        blessed.itemPrice = QStringLiteral("000'001'234'567");
        blessed.scrollPrice = QStringLiteral("000'000'000'250");
        blessed.blessedPrice = QStringLiteral("000'000'099'999");
        blessed.crystals = QStringLiteral("000'000'000'003");
        blessed.items = QStringLiteral("7");
        blessed.chance = QStringLiteral("55");
        blessed.blessed = true;
        // The crystal fields are not read with blessed scrolls.
        const calc::ExactOddsSettings blessedSettings =
            SettingsWith(7, 55, true, 1234567, 250, 99999, 0, 0);
        // The same six settings are checked for each way of asking, so the menu, F2 and the link
        // must read the window alike.
        QTest::newRow("menu, defaults")
            << Way::Menu << WindowSettings{} << calc::ExactOddsSettings{};
        QTest::newRow("F2, defaults") << Way::F2 << WindowSettings{} << calc::ExactOddsSettings{};
        QTest::newRow("menu, blessed scrolls") << Way::Menu << blessed << blessedSettings;
        QTest::newRow("F2, blessed scrolls") << Way::F2 << blessed << blessedSettings;
        QTest::newRow("the link, defaults")
            << Way::Link << WindowSettings{} << calc::ExactOddsSettings{};
        QTest::newRow("the link, blessed scrolls") << Way::Link << blessed << blessedSettings;
    }

    void opensWithTheSettingsOfTheWindow() {
        QFETCH(Way, way);
        QFETCH(WindowSettings, window);
        QFETCH(calc::ExactOddsSettings, settings);
        TForm1& form = *form_;
        // The fields are set first, and the focus goes to the log, so F2 is pressed there.
        SetUp(window);
        AskForExactOdds(form, way);

        const QList<ExactOddsDialog*> shown = ShownDialogs(form);
        QCOMPARE(shown.size(), 1);
        const ExactOddsDialog& dialog = *shown.front();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Точный расчет"));
        QVERIFY(dialog.isWindow());
        // Window-modal: it blocks the window behind it but leaves other windows usable.
        QCOMPARE(dialog.windowModality(), Qt::WindowModal);
        QCOMPARE(dialog.font(), form.font());
        // The window's dialog uses the system locale's decimal point, so the expected texts are
        // formatted with it.
        const std::string separator = QLocale::system().decimalPoint().toStdString();
        const calc::ExactOdds odds = calc::ComputeExactOdds(settings);
        std::vector<double> endsHere;
        std::vector<double> endsHereOrHigher;
        // The levels run from +3, matching table row 0.
        for (int level = 3; level <= calc::kMaxLevel; ++level) {
            endsHere.push_back(odds.levels[static_cast<std::size_t>(level)].endsHere);
            endsHereOrHigher.push_back(
                odds.levels[static_cast<std::size_t>(level)].endsHereOrHigher);
        }
        const std::vector<std::string> hereTexts = calc::PercentColumnTexts(endsHere, separator);
        const std::vector<std::string> higherTexts =
            calc::PercentColumnTexts(endsHereOrHigher, separator);
        for (int row = 0; row < 12; ++row) {
            QCOMPARE(Cell(*dialog.levelTable(), row, 1),
                     Q(hereTexts[static_cast<std::size_t>(row)]) + "%");
            QCOMPARE(Cell(*dialog.levelTable(), row, 2),
                     Q(higherTexts[static_cast<std::size_t>(row)]) + "%");
        }
        // A dialog built directly from the same odds must copy the same text, so nothing read from
        // the window differs.
        QCOMPARE(dialog.TabSeparatedText(),
                 ExactOddsDialog(odds, nullptr, separator, nullptr).TabSeparatedText());
        QCOMPARE(dialog.chart()->series().size(), 1u);  // no run yet
        // The plan tries blessed scrolls wherever their price is given, whatever the window uses.
        QCOMPARE(dialog.planTable()->rowCount(),
                 window.blessedPrice == QStringLiteral("000'000'000'000") ? 30 : 60);
    }

    void chartShowsTheLastRunOfTheSameSettings_data() {
        QTest::addColumn<QString>("afterTheRun");
        QTest::addColumn<bool>("shown");
        QTest::newRow("right after it") << "" << true;
        QTest::newRow("a setting changed") << "chance" << false;
        QTest::newRow("a setting changed and changed back") << "chance and back" << true;
        QTest::newRow("a field the run does not read changed") << "blessed price" << true;
        QTest::newRow("a later run failed") << "failed run" << false;
        QTest::newRow("a setting changed during the run") << "during" << false;
    }

    void chartShowsTheLastRunOfTheSameSettings() {
        QFETCH(QString, afterTheRun);
        QFETCH(bool, shown);
        TForm1& form = *form_;
        WindowSettings window;
        window.scrollPrice = QStringLiteral("000'000'000'010");
        window.crystals = QStringLiteral("000'000'000'002");
        window.crystalPrice = QStringLiteral("000'000'000'500");
        SetUp(window);
        // The run's experiment count, which the legend expected below states as 1000.
        form.SpinEdit3->setText(QStringLiteral("1000"));
        if (afterTheRun == u"during") {
            int observations = 0;
            // On the fifth event-loop pass of the run the chance is set to 41, and on the next it
            // is set back to 40. The settings match again at the end, but not for the whole run,
            // so the chart must leave the run out.
            RunProbe probe([&] {
                ++observations;
                form.SpinEdit2->setText(observations == 5 ? QStringLiteral("41")
                                                          : QStringLiteral("40"));
            });
            // The click returns only once the run has ended, with events processed during it,
            // which drives the probe.
            form.Button1->click();
        } else {
            form.Button1->click();
        }
        // The closing line shows the run ran to its end.
        QCOMPARE(form.Memo1->document()->lastBlock().text(),
                 QStringLiteral("-------------Финиш-------------"));
        const QMap<int, QString> shares = TallyShares(form);
        // Eleven tally lines, one per level from +4.
        QCOMPARE(shares.size(), 11);

        if (afterTheRun.startsWith(u"chance")) {
            form.SpinEdit2->setText(QStringLiteral("41"));
            if (afterTheRun.endsWith(u"back")) {
                form.SpinEdit2->setText(QStringLiteral("40"));
            }
        } else if (afterTheRun == u"blessed price") {
            // Blessed scrolls are off, so the run does not read this price, and changing it keeps
            // the run on the chart.
            form.MaskEdit4->setText(QStringLiteral("000'000'000'777"));
        } else if (afterTheRun == u"failed run") {
            // The bad item price makes the next run fail with an error. TakeErrors removes that
            // error so cleanup's check still passes. Setting the price back does not bring back
            // the earlier run.
            form.MaskEdit1->setText(QStringLiteral("009'999'999'999"));
            form.Button1->click();
            QCOMPARE(TakeErrors().size(), 1);
            form.MaskEdit1->setText(QStringLiteral("000'000'000'000"));
        }
        AskForExactOdds(form, Way::F2);
        const QList<ExactOddsDialog*> dialogs = ShownDialogs(form);
        QCOMPARE(dialogs.size(), 1);
        const OddsChart& chart = *dialogs.front()->chart();
        if (!shown) {
            QCOMPARE(chart.series().size(), 1u);
            return;
        }
        QCOMPARE(chart.series().size(), 2u);
        QCOMPARE(Q(chart.series().back().name),
                 QStringLiteral("Последний расчет, экспериментов: 1000"));
        // Each run bar's label must equal the share the log printed for the same level.
        for (int level = 4; level <= calc::kMaxLevel; ++level) {
            QCOMPARE(Q(chart.rows().at(static_cast<std::size_t>(level - 3)).bars.back().label),
                     shares.value(level));
        }
    }

    void unconvertibleFieldShowsTheErrorBox_data() {
        QTest::addColumn<Way>("way");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("blessed");
        QTest::addColumn<QString>("error");  // empty: the dialog opens
        QTest::newRow("item price, F2")
            << Way::F2 << "MaskEdit1" << false << "'009000000001' is not a valid integer value.";
        QTest::newRow("scroll price, menu")
            << Way::Menu << "MaskEdit3" << false << "'009000000003' is not a valid integer value.";
        QTest::newRow("crystal price, menu")
            << Way::Menu << "MaskEdit6" << false << "'009000000006' is not a valid integer value.";
        QTest::newRow("scroll price, the link")
            << Way::Link << "MaskEdit3" << false << "'009000000003' is not a valid integer value.";
        QTest::newRow("blessed price, blessed scrolls in use")
            << Way::F2 << "MaskEdit4" << true << "'009000000004' is not a valid integer value.";
        // The blessed price is not read for the odds when blessed scrolls are off, so the dialog
        // opens despite the bad text.
        QTest::newRow("blessed price, not in use") << Way::F2 << "MaskEdit4" << false << "";
    }

    void unconvertibleFieldShowsTheErrorBox() {
        QFETCH(Way, way);
        QFETCH(QString, field);
        QFETCH(bool, blessed);
        QFETCH(QString, error);
        TForm1& form = *form_;
        auto* edit = form.findChild<ui::MoneyEdit*>(field);
        QVERIFY(edit != nullptr);
        // "MaskEdit1" gets "009'000'000'001", and so on for the others.
        edit->setText(QStringLiteral("009'000'000'00") + field.back());
        form.CheckBox1->setChecked(blessed);
        // The focus is on the log, so no money field holds it when the request is made.
        form.Memo1->setFocus();
        AskForExactOdds(form, way);
        if (error.isEmpty()) {
            QCOMPARE(ShownDialogs(form).size(), 1);
            return;
        }
        // TakeErrors both checks the error and clears it, so cleanup's check passes.
        QCOMPARE(TakeErrors(), QStringList{error});
        QVERIFY(ShownDialogs(form).isEmpty());
    }

    void fieldWithAnUnfilledPositionKeepsTheFocus_data() {
        QTest::addColumn<Way>("way");
        QTest::newRow("F2") << Way::F2;
        QTest::newRow("the link") << Way::Link;
    }

    // As with START, a money field left with an unfilled position keeps the focus.
    void fieldWithAnUnfilledPositionKeepsTheFocus() {
        // Only F2 and the link are checked here.
        QFETCH(Way, way);
        TForm1& form = *form_;
        ui::MoneyEdit& field = *form.MaskEdit3;
        field.setFocus();
        // Delete at position 4 leaves an unfilled "_" there, which the field reports through
        // MustKeepFocus.
        field.setCursorPosition(4);
        QTest::keyClick(&field, Qt::Key_Delete);
        QVERIFY(field.MustKeepFocus());
        // The caret is moved away, so the selection checked below comes from the refusal and not
        // from where the caret was left.
        field.setCursorPosition(14);
        AskForExactOdds(form, way);
        // The request is refused with this error, no dialog opens, and the field keeps the focus
        // with the unfilled position selected.
        QCOMPARE(TakeErrors(), QStringList{QStringLiteral(
                                   "Invalid input value.  Use escape key to abandon changes.")});
        QVERIFY(ShownDialogs(form).isEmpty());
        QCOMPARE(QApplication::focusWidget(), &field);
        QCOMPARE(field.selectionStart(), 4);  // the unfilled position
        QCOMPARE(field.selectedText(), QStringLiteral("_"));

        // Once filled, the field lets the dialog open.
        QTest::keyClick(&field, Qt::Key_7);
        AskForExactOdds(form, way);
        QCOMPARE(ShownDialogs(form).size(), 1);
    }

    void nothingHappensDuringARun() {
        TForm1& form = *form_;
        int asked = 0;
        {
            // Six requests are made during the run, cycling F2, the menu and the link: asked 0 and
            // 3 use F2, 1 and 4 the menu, 2 and 5 the link.
            RunProbe probe([&] {
                if (asked < 6) {
                    AskForExactOdds(form, asked % 3 == 0   ? Way::F2
                                          : asked % 3 == 1 ? Way::Menu
                                                           : Way::Link);
                    ++asked;
                }
            });
            // The run keeps the event loop turning, and that is where the probe makes its
            // requests.
            form.Button1->click();
        }
        // Six requests show that the loop passed at least six times during the run; the probe is
        // gone by then, ending its block, so no further requests follow.
        QCOMPARE(asked, 6);
        QVERIFY(ShownDialogs(form).isEmpty());
        QCOMPARE(form.Memo1->document()->lastBlock().text(),
                 QStringLiteral("-------------Финиш-------------"));
        // And after the run they open the dialog again.
        AskForExactOdds(form, Way::F2);
        QCOMPARE(ShownDialogs(form).size(), 1);
    }

  private:
    // Writes each field of the window from the given texts, then sets the focus on the log, so F2
    // later reaches the log's key handling.
    void SetUp(const WindowSettings& window) {
        TForm1& form = *form_;
        form.MaskEdit1->setText(window.itemPrice);
        form.MaskEdit3->setText(window.scrollPrice);
        form.MaskEdit4->setText(window.blessedPrice);
        form.MaskEdit5->setText(window.crystals);
        form.MaskEdit6->setText(window.crystalPrice);
        form.SpinEdit4->setText(window.items);
        form.SpinEdit2->setText(window.chance);
        form.CheckBox1->setChecked(window.blessed);
        form.Memo1->setFocus();
    }
};

int main(int argc, char** argv) {
    // One application object serves both test classes.
    ui::Application application(argc, argv);
    ExactOddsDialogTest dialogTest;
    ExactOddsInTheWindowTest windowTest;
    const int dialogFailures = QTest::qExec(&dialogTest, argc, argv);
    // qExec returns the count of failed tests, so the exit code is the sum for both classes and is
    // 0 only when all passed.
    return dialogFailures + QTest::qExec(&windowTest, argc, argv);
}

#include "ExactOddsDialogTest.moc"
