// "Точный расчет": the exact odds of the window's settings in a modal dialog of the page, with
// the desktop dialogs' two pages: "Шансы", the tables of levels and amounts and the chart, and
// "План", the target level and the budget to choose and its tables and sentences. Every text, table and
// sentence is the module's (form's contents); one it adds shows here as the others do. Whether
// the dialog opens is the flow's.

import { BudgetFieldView } from './budgetField.js';
import { drawChart } from './chart.js';
import { closeGivingFocusBack, errorBoxIsOpen, reportErrors, reportErrorsOf } from './errorBox.js';

function make(tag, attributes = {}, text = '') {
    const element = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes)) {
        element.setAttribute(name, value);
    }
    if (text) {
        element.textContent = text;
    }
    return element;
}

// A table of the contents: its header over the columns when it has one, otherwise its first
// column names the rows; each column aligned as the contents say, numbers on their separators.
function tableElement(table) {
    const element = make('table', { 'aria-label': table.name });
    const alignment = (column) => `align-${table.alignment[column] ?? 'left'}`;
    if (table.header.length > 0) {
        const row = make('tr');
        table.header.forEach((text, column) => {
            row.append(make('th', { scope: 'col', class: alignment(column) }, text));
        });
        element.append(make('thead'));
        element.tHead.append(row);
    }
    const body = make('tbody');
    for (const cells of table.rows) {
        const row = make('tr');
        cells.forEach((text, column) => {
            const rowHeader = table.header.length === 0 && column === 0;
            row.append(make(rowHeader ? 'th' : 'td',
                            rowHeader ? { scope: 'row', class: alignment(column) } : { class: alignment(column) },
                            text));
        });
        body.append(row);
    }
    element.append(body);
    return element;
}

function shown(element) {
    if (element.checkVisibility) {
        return element.checkVisibility({ visibilityProperty: true });
    }
    return element.getClientRects().length > 0 && getComputedStyle(element).visibility === 'visible';
}

// The elements that Tab goes through, in order.
function tabStops(root) {
    return [...root.querySelectorAll('button, select, input, [tabindex]')].filter((element) =>
        element.tabIndex >= 0 && !element.disabled && shown(element));
}

export class ExactOddsDialog {
    // separator(): the browser's decimal separator; focusedMoneyField(): the money field that has
    // the focus, or null; textPixels: the window font's height at 96 dpi; newBudgetModel(): a
    // new BudgetFieldModel of the module.
    constructor(page, { separator, focusedMoneyField, textPixels, newBudgetModel }) {
        this.page = page;
        this.separator = separator;
        this.focusedMoneyField = focusedMoneyField;
        this.newBudgetModel = newBudgetModel;
        this.budgetModel = null;
        this.textPixels = textPixels;
        this.contents = null;
        this.dialog = document.getElementById('exact-odds');
        this.dialog.addEventListener('cancel', (event) => {
            event.preventDefault();
            this.close();
        });
        this.dialog.addEventListener('keydown', (event) => this.onKeyDown(event));
        this.resizing = new ResizeObserver(() => this.drawChart());
    }

    // F2 and the credit label.
    request() {
        if (this.dialog.open || errorBoxIsOpen()) {
            return;
        }
        reportErrors(() => {
            const field = this.focusedMoneyField();
            switch (this.page.exactOddsRequested(field?.model.mustKeepFocus() ?? false)) {
                case 'leaveFocusedField':
                    field.mayLeave();  // refused with the mask error; the field keeps the focus
                    break;
                case 'openDialog':
                    this.open(this.page.exactOddsNow(this.separator()));
                    break;
                default:
                    break;  // during a run
            }
        });
    }

    open(contents) {
        this.contents = contents;
        this.texts = contents.texts();
        this.returnFocus = document.activeElement === document.body ? null : document.activeElement;
        const { texts } = this;
        const title = make('h2', { id: 'exact-odds-title' }, texts.title);
        this.tabs = make('div', { role: 'tablist', class: 'tabs' });
        const pages = make('div', { class: 'pages' });
        this.pages = [this.oddsPage(texts.odds), this.planPage(texts.plan)];
        this.pages.forEach(({ title: pageTitle, element }, index) => {
            const tab = make('button', {
                type: 'button', role: 'tab', id: `exact-odds-tab-${index}`,
                'aria-controls': element.id,
            }, pageTitle);
            tab.addEventListener('click', () => this.showPage(index));
            element.setAttribute('role', 'tabpanel');
            element.setAttribute('aria-labelledby', tab.id);
            this.tabs.append(tab);
            pages.append(element);
        });
        const copy = make('button', { type: 'button', id: 'exact-odds-copy' }, texts.copyButton);
        copy.addEventListener('click', () => this.copy());
        this.closeButton = make('button', { type: 'button', id: 'exact-odds-close', class: 'default' },
                                texts.closeButton);
        this.closeButton.addEventListener('click', () => this.close());
        const buttons = make('div', { class: 'dialog-buttons' });
        buttons.append(copy, this.closeButton);
        this.dialog.replaceChildren(title, this.tabs, pages, buttons);
        this.showPage(0);
        this.dialog.showModal();
        // The default button has the focus, as in the desktop dialogs.
        this.closeButton.focus();
        this.drawChart();
        this.resizing.observe(this.chart);
        if (document.fonts.status !== 'loaded') {
            document.fonts.ready.then(() => this.drawChart());
        }
    }

    oddsPage(odds) {
        const element = make('div', { id: 'exact-odds-odds', class: 'odds-page', tabindex: '0' });
        const tables = make('div', { class: 'odds-tables' });
        tables.append(...odds.tables.map(tableElement));
        // Drawn anew to the width it is given, it scrolls only on a screen narrower than its
        // least width, for the pointer; the keyboard reads its bars in the tables beside it.
        this.chart = make('div', { class: 'chart', tabindex: '-1' });
        element.append(tables, this.chart);
        return { title: odds.title, element };
    }

    planPage(plan) {
        const element = make('div', { id: 'exact-odds-plan', class: 'plan-page' });
        const choice = make('div', { class: 'target-choice' });
        const label = make('label', { for: 'target-level' }, plan.targetLabel);
        this.targetBox = make('select', { id: 'target-level' });
        for (const target of plan.targets) {
            const option = make('option', { value: String(target.targetLevel) }, target.name);
            option.selected = target.targetLevel === plan.firstTarget;
            this.targetBox.append(option);
        }
        this.targetBox.disabled = plan.targets.length === 0;
        this.targetBox.addEventListener('change', () => this.showTarget());
        const budgetLabel = make('label', { for: 'budget' }, plan.budgetLabel);
        const budgetInput = make('input', {
            id: 'budget', type: 'text', inputmode: 'numeric', autocomplete: 'off',
            spellcheck: 'false', size: String(plan.budgetMaxLength + 6),
        });
        budgetInput.disabled = plan.targets.length === 0;
        this.budgetModel = this.newBudgetModel();
        this.budgetField = new BudgetFieldView(budgetInput, this.budgetModel, () => this.showTarget());
        const budgetChoice = make('span', { class: 'budget-choice' });
        budgetChoice.append(budgetLabel, budgetInput);
        choice.append(label, this.targetBox, budgetChoice);
        // Reached with Tab, so that the keyboard scrolls it and a screen reader reads it.
        this.planTables = make('div', { class: 'plan-tables', tabindex: '0', role: 'group',
                                        'aria-label': plan.title });
        this.sentences = make('div', { class: 'sentences' });
        element.append(choice, this.planTables, this.sentences);
        this.showTarget();
        if (plan.targets.length === 0) {
            this.planTables.hidden = true;
            this.sentences.replaceChildren(make('p', {}, plan.unavailable));
        }
        return { title: plan.title, element };
    }

    // A text set as the program sets one, while the dialog is open.
    setBudgetText(text) {
        this.budgetField.setText(text);
    }

    // The target chosen, with the chances within the budget typed; null without a plan.
    showTarget() {
        if (this.texts.plan.targets.length === 0 || this.budgetModel === null) {
            this.shownTarget = null;
            return;
        }
        const target = this.contents.targetWithin(Number(this.targetBox.value), this.budgetModel);
        this.shownTarget = target;
        this.planTables.replaceChildren(...target.tables.map(tableElement));
        this.sentences.replaceChildren(...target.sentences.map((text) => make('p', {}, text)));
    }

    showPage(index) {
        this.shownPage = index;
        [...this.tabs.children].forEach((tab, tabIndex) => {
            tab.setAttribute('aria-selected', String(tabIndex === index));
            tab.tabIndex = tabIndex === index ? 0 : -1;
        });
        // Hidden but in place (page.css), so that the dialog keeps its size from page to page.
        this.pages.forEach(({ element }, pageIndex) => {
            element.classList.toggle('shown', pageIndex === index);
        });
    }

    drawChart() {
        if (this.contents === null || this.chart.clientWidth === 0) {
            return;
        }
        drawChart(this.chart, this.texts.odds,
                  (...layoutArguments) => this.contents.chartLayout(...layoutArguments), this.textPixels);
    }

    // What "Копировать" copies: the plan of the target shown while its page is, otherwise both
    // tables of the first page.
    copiedText() {
        const target = this.shownPage === 1 ? this.shownTarget : null;
        return target?.copiedText ?? this.texts.odds.copiedText;
    }

    copy() {
        const text = this.copiedText();
        reportErrorsOf(async () => {
            try {
                await navigator.clipboard.writeText(text);
            } catch (error) {
                throw new Error(`Не скопировано: ${error.message}`);
            }
        });
    }

    close() {
        if (!this.dialog.open) {
            return;
        }
        this.resizing.disconnect();
        closeGivingFocusBack(this.dialog, this.returnFocus);
        this.dialog.replaceChildren();
        this.contents.delete();
        this.contents = null;
        this.budgetField.dispose();
        this.budgetField = null;
        this.budgetModel.delete();
        this.budgetModel = null;
    }

    onKeyDown(event) {
        if (event.key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey) {
            // The focus goes round the dialog's controls.
            const stops = tabStops(this.dialog);
            const [first, last] = [stops[0], stops[stops.length - 1]];
            const next = event.shiftKey ? (document.activeElement === first ? last : null)
                : (document.activeElement === last ? first : null);
            if (next) {
                event.preventDefault();
                next.focus();
            }
        } else if (event.target.getAttribute('role') === 'tab' &&
                   ['ArrowLeft', 'ArrowRight', 'Home', 'End'].includes(event.key)) {
            event.preventDefault();
            const count = this.pages.length;
            const index = { ArrowLeft: this.shownPage - 1 + count, ArrowRight: this.shownPage + 1,
                            Home: 0, End: count - 1 }[event.key] % count;
            this.showPage(index);
            this.tabs.children[index].focus();
        } else if (event.key === 'Enter' && !event.target.matches('button, select')) {
            // Закрыть is the default button.
            event.preventDefault();
            this.close();
        }
    }
}
