#pragma once

#include <QDialog>
#include <QString>
#include <optional>
#include <string_view>
#include <vector>

#include "EnchantRun.h"
#include "ExactOdds.h"
#include "ExactOddsContents.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace ui {

class BudgetEdit;
class OddsChart;

// "Точный расчет": on its first page the exact odds of the window's settings as a table of
// levels, a chart and the amounts of money, with the shares of a finished run of the same
// settings in the chart beside the exact bars; on its second, "План", the choices of item count
// and scroll kind for a target level, the best of them, and with a budget typed each choice's
// chance within it and the best chance. It shows the contents that form/ wrote; the tables take
// the focus with Tab. Its width is set once, for the widest plan (form::WidestPlanTable).
class ExactOddsDialog : public QDialog {
  public:
    ExactOddsDialog(form::ExactOddsContents contents, QWidget* parent);
    // sampledRun: the tally of a finished run made with the settings of odds, or null.
    ExactOddsDialog(const calc::ExactOdds& odds, const calc::RunTally* sampledRun,
                    std::string_view decimalSeparator, QWidget* parent);

    // Levels +3 to +14: the level, the probability of ending there, of ending there or higher.
    QTableWidget* levelTable() const { return levelTable_; }
    // What the money and the items come to: a name, a number and its unit.
    QTableWidget* amountTable() const { return amountTable_; }
    OddsChart* chart() const { return chart_; }
    QPushButton* copyButton() const { return copyButton_; }
    QPushButton* closeButton() const { return closeButton_; }
    // "Шансы" and "План".
    QTabWidget* pages() const { return pages_; }
    QWidget* planPage() const { return planPage_; }
    // "+4" to "+14"; it starts at form::kFirstShownTargetLevel.
    QComboBox* targetLevelBox() const { return targetLevelBox_; }
    // Digits, or empty for no budget (form::BudgetFieldModel).
    BudgetEdit* budgetEdit() const { return budgetEdit_; }
    // The choices for the chosen target level.
    QTableWidget* planTable() const { return planTable_; }
    // The best choice in a sentence, or why there is no plan.
    QLabel* bestChoiceLabel() const { return bestChoiceLabel_; }
    // The best chance within the budget in a sentence; empty without a budget.
    QLabel* budgetChoiceLabel() const { return budgetChoiceLabel_; }

    // What "Копировать" puts on the clipboard, for a spreadsheet: both tables of the first page,
    // or the plan of the chosen target level while its page is shown.
    QString TabSeparatedText() const;

  private:
    void CopyToClipboard() const;
    // The chosen target within the budget typed.
    void ShowChosenTarget();
    void KeepWidestPlanColumns();

    const form::ExactOddsContents contents_;
    QTabWidget* const pages_;
    QTableWidget* const levelTable_;
    OddsChart* const chart_;
    QTableWidget* const amountTable_;
    QWidget* const planPage_;
    QComboBox* const targetLevelBox_;
    BudgetEdit* const budgetEdit_;
    QTableWidget* const planTable_;
    QLabel* const bestChoiceLabel_;
    QLabel* const budgetChoiceLabel_;
    // What the plan's page shows; none without a plan.
    std::optional<form::PlanTargetContents> shownTarget_;
    // Each column of the plan at least as wide as the widest plan needs.
    std::vector<int> widestPlanColumns_;
    QPushButton* const copyButton_;
    QPushButton* const closeButton_;
};

}  // namespace ui
