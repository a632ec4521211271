#pragma once

#include <QDialog>
#include <QString>
#include <string_view>

#include "EnchantRun.h"
#include "ExactOdds.h"
#include "ExactOddsContents.h"

class QPushButton;
class QTableWidget;

namespace ui {

class OddsChart;

// "Точный расчет": the exact odds of the window's settings as a table of levels, a chart and the
// amounts of money, with the shares of a finished run of the same settings in the chart beside
// the exact bars. It shows the contents that form/ wrote; the tables take the focus with Tab.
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

    // Both tables as lines of tab-separated cells, a blank line between them: what "Копировать"
    // puts on the clipboard, for a spreadsheet.
    QString TabSeparatedText() const;

  private:
    void CopyToClipboard() const;

    const form::ExactOddsContents contents_;
    QTableWidget* const levelTable_;
    OddsChart* const chart_;
    QTableWidget* const amountTable_;
    QPushButton* const copyButton_;
    QPushButton* const closeButton_;
};

}  // namespace ui
