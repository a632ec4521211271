// The page: the window of the calculator over the same rules (calc and form, compiled to
// WebAssembly). Each event of a control becomes one call into the field models or the window's
// flow; their answer is written back to the controls. Nothing here decides what a field takes or
// shows, nor what START, Exit or F2 do.

import createEnchantModule from '../enchant.js';
import { soundBeeps } from './beep.js';
import { setUpErrorBox, reportErrors, reportErrorsOf } from './errorBox.js';
import { ExactOddsDialog } from './exactOddsDialog.js';
import { buildWindow, focusTarget } from './layout.js';
import { LogView } from './logView.js';
import { MoneyFieldView, focusedMoneyField, guardPresses } from './moneyField.js';
import { PageRun, logOf } from './run.js';
import { SpinFieldView } from './spinField.js';

performance.mark('enchant-page-script');
let enchant;
try {
    enchant = await new Promise((resolve, reject) => {
        createEnchantModule({
            // Compiled by the page's first script (index.html), which started it at once.
            instantiateWasm(imports, done) {
                window.enchantWasm.then((module) => WebAssembly.instantiate(module, imports))
                    .then(done, reject);
                return {};
            },
        }).then(resolve, reject);
    });
} catch (error) {
    // Without the module there is no window and no error box: a browser too old for
    // WebAssembly's exceptions says so in the page.
    document.getElementById('client').textContent = `Расчет не запустился: ${error.message ?? error}`;
    throw error;
}
performance.mark('enchant-module-ready');

const window_ = enchant.windowDescription();
const description = {
    controls: enchant.controls(),
    creationTexts: enchant.creationTexts(),
    focusOrder: enchant.focusOrder(),
};
document.title = window_.title;
document.getElementById('caption-bar').textContent = window_.title;
setUpErrorBox(enchant, window_.title);
soundBeeps();
guardPresses();

// The separator of the user's locale, as the desktop windows take it from theirs; asked for
// when first needed, since the browser's number formats take long to set up.
let separator = null;
function decimalSeparator() {
    separator ??= new Intl.NumberFormat(navigator.language)
        .formatToParts(1.5).find((part) => part.type === 'decimal')?.value ?? '.';
    return separator;
}

const client = document.getElementById('client');
let log = null;
const { elements, focusOrder } = buildWindow(client, description, {
    makeLog: (control) => {
        log = new LogView(control);
        return log.frame;
    },
});
const input = (name) => focusTarget(elements.get(name));
performance.mark('enchant-window-built');

const page = new enchant.Page(logOf(log, elements.get('Memo1'), elements.get('Label12')));
const fields = page.fields();
const views = new Map();
const repeat = enchant.spinRepeat();
for (const control of description.controls) {
    if (control.kind === 'MoneyField') {
        views.set(control.name, new MoneyFieldView(input(control.name), fields.moneyField(control.name)));
    } else if (control.kind === 'SpinField') {
        const box = elements.get(control.name);
        views.set(control.name, new SpinFieldView(input(control.name), fields.spinField(control.name), {
            up: box.querySelector('.step.up'),
            down: box.querySelector('.step.down'),
            separator: decimalSeparator,
            repeat,
        }));
    }
}

// A control that lies under another shows only while that one is hidden: the progress caption
// under the log.
for (const control of description.controls) {
    if (control.coveredBy) {
        elements.get(control.name).hidden = !elements.get(control.coveredBy).hidden;
    }
}

const blessedBox = input('CheckBox1');
blessedBox.addEventListener('change', () => { fields.blessed = blessedBox.checked; });

function showFields() {
    for (const view of views.values()) {
        view.showState(view.model.state());
    }
    blessedBox.checked = fields.blessed;
}

// The settings of a link, every other setting at its initial value; a part refused is said
// once the fields show the rest.
function openLink(beforeRefusals = () => {}) {
    const fragment = decodeURIComponentSafe(location.hash.replace(/^#/, ''));
    if (fragment === '') {
        beforeRefusals();
        return;
    }
    const reading = enchant.readLink(fragment);
    try {
        fields.applyLink(reading);
        showFields();
        beforeRefusals();
        reportErrors(() => reading.requireAccepted());
    } finally {
        reading.delete();
    }
}

function decodeURIComponentSafe(text) {
    try {
        return decodeURIComponent(text);
    } catch {
        return text;
    }
}

input('CopyLink').addEventListener('click', () => reportErrorsOf(async () => {
    const address = `${location.href.replace(/#.*$/, '')}#${fields.linkFragment()}`;
    history.replaceState(null, '', address);
    try {
        await navigator.clipboard.writeText(address);
    } catch (error) {
        throw new Error(`Ссылка не скопирована: ${error.message}`);
    }
}));

// The program has ended: an installed app's window closes; a tab the user opened cannot close
// itself, so the page says it is done.
function endProgram() {
    window.close();
    setTimeout(() => {
        document.body.replaceChildren(Object.assign(document.createElement('main'), {
            id: 'closed',
            textContent: `${window_.title}: работа закончена, вкладку можно закрыть.`,
        }));
    }, 100);
}

const run = new PageRun(page, { separator: decimalSeparator, endProgram });
input('Button1').addEventListener('click', () => run.start());
input('Button2').addEventListener('click', () => run.exit());

// F2 and the credit label open the exact odds as the desktop windows' F2 and log menu do.
const exactOdds = new ExactOddsDialog(page, {
    separator: decimalSeparator,
    focusedMoneyField,
    textPixels: window_.textFont.pixelHeight,
    newBudgetModel: () => new enchant.BudgetFieldModel(),
});
document.addEventListener('keydown', (event) => {
    if (event.key === `F${window_.exactOddsFunctionKey}` && !event.ctrlKey && !event.altKey &&
        !event.metaKey && !event.shiftKey && !event.repeat) {
        event.preventDefault();
        exactOdds.request();
    }
});
elements.get('Label13').addEventListener('click', () => exactOdds.request());

window.addEventListener('hashchange', () => openLink());

// Tab goes round the controls, from the last back to the first, as in the desktop windows; a
// field that keeps the focus has already stopped it.
const tabStops = focusOrder.map(input);
document.addEventListener('keydown', (event) => {
    if (event.key !== 'Tab' || event.defaultPrevented || event.ctrlKey || event.altKey ||
        event.metaKey) {
        return;
    }
    const [first, last] = [tabStops[0], tabStops[tabStops.length - 1]];
    const next = event.shiftKey ? (document.activeElement === first ? last : null)
        : (document.activeElement === last ? first : null);
    if (next !== null) {
        event.preventDefault();
        next.focus();
    }
});

// For the page's tests and for the curious: a text set as the program sets one.
window.enchantPage = {
    get decimalSeparator() { return decimalSeparator(); },
    setText(name, text) {
        if (name === 'budget') {
            exactOdds.setBudgetText(text);
        } else {
            views.get(name).setText(text);
        }
    },
    value(name) { return views.get(name).model.value(); },
    fieldText(name) { return views.get(name).model.fieldText(); },
    seed() { return fields.seedText(); },
    running() { return page.running(); },
    logText() { return log.text(); },
};

document.getElementById('window').removeAttribute('aria-busy');
// The window's first focus: the item price, its first position selected.
openLink(() => tabStops[0].focus());
document.documentElement.dataset.ready = '';
performance.mark('enchant-page-ready');
log.load();
// Browsers without idle callbacks (Safari) ask for it a little later.
if ('requestIdleCallback' in window) {
    requestIdleCallback(decimalSeparator, { timeout: 1000 });
} else {
    setTimeout(decimalSeparator, 100);
}

// Offline: the service worker keeps the site's files once the page has been opened.
if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('service-worker.js')
        .catch((error) => console.warn('The page will not start offline:', error));
}
