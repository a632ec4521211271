// The window's controls as elements, from the window's description. Each control is placed by
// its rectangle (page.css scales them, and lays them out in one column on a narrow screen); the
// document order is the tab order, each field beside its label, so that a phone's column and
// the keyboard go through the controls alike.

// The credit label opens the exact odds, as F2 does: a page has no log menu to hold them. It is
// a button that reads as the label's text, left out of the tab order, which F2 serves.
export const exactOddsLink = 'Label13';

// What the page adds to the window: a link is a page's own.
export const pageControls = [
    {
        name: 'CopyLink', kind: 'Button', text: 'Копировать ссылку', visible: true,
        left: 10, top: 541, width: 130, height: 25, tabOrder: 100, font: 'Text',
    },
];

function place(element, control) {
    for (const side of ['left', 'top', 'width', 'height']) {
        element.style.setProperty(`--${side}`, control[side]);
    }
}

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

function stepButton(direction) {
    // The field itself is the spin button for the keyboard and a screen reader; the buttons,
    // for the mouse and touch, never take the focus.
    return make('span', { class: `step ${direction}`, 'aria-hidden': 'true' });
}

function controlElement(control, labelled, texts, makeLog) {
    const text = texts.get(control.name) ?? control.text;
    switch (control.kind) {
        case 'Label':
            if (control.name === exactOddsLink) {
                return make('button', { type: 'button', class: 'link', tabindex: '-1' }, text);
            }
            if (labelled.has(control.name)) {
                return make('label', { for: labelled.get(control.name) }, text);
            }
            return make('span', {}, text);
        case 'StaticText':
            return make('p', {}, text);
        case 'MoneyField':
            return make('input', {
                type: 'text', inputmode: 'numeric', autocomplete: 'off', spellcheck: 'false',
                maxlength: '15', 'aria-invalid': 'false',
            });
        case 'SpinField': {
            const box = make('div', { class: 'spin-box' });
            box.append(make('input', {
                // A field that takes no typing calls up no keyboard on a phone.
                type: 'text', role: 'spinbutton',
                inputmode: control.spin.editorEnabled ? 'numeric' : 'none',
                autocomplete: 'off', spellcheck: 'false', maxlength: String(control.spin.maxLength),
                'aria-valuemin': String(control.spin.minimum),
                'aria-valuemax': String(control.spin.maximum),
            }));
            const buttons = make('span', { class: 'step-buttons' });
            buttons.append(stepButton('up'), stepButton('down'));
            box.append(buttons);
            return box;
        }
        case 'CheckBox': {
            const box = make('label');
            box.append(make('input', { type: 'checkbox' }), make('span', {}, text));
            return box;
        }
        case 'Button':
            return make('button', { type: 'button' }, text);
        case 'Log':
            return makeLog(control);
        default:
            return make('span', {}, text);
    }
}

// The element that takes the focus and carries the control's name.
export function focusTarget(element) {
    return element.matches('input, textarea, button') ? element
        : element.querySelector('input, [contenteditable], [role="textbox"]');
}

// The controls in tab order, each with the controls that go with it in a column: its label
// first, a control beside it on its row before or after it, a control that lies under it after
// it. A control beside none of them goes first.
function columnOrder(controls, focusOrder) {
    const byName = new Map(controls.map((control) => [control.name, control]));
    const labels = new Set(controls.map((control) => control.labelledBy).filter(Boolean));
    const cells = new Map(focusOrder.map((name) => [name, { before: [], after: [] }]));
    const prelude = [];
    const overlapsRow = (a, b) => a.top < b.top + b.height && b.top < a.top + a.height;
    for (const control of controls) {
        if (!control.visible || cells.has(control.name) || labels.has(control.name)) {
            continue;
        }
        if (control.coveredBy && cells.has(control.coveredBy)) {
            cells.get(control.coveredBy).after.push(control.name);
            continue;
        }
        let nearest = null;
        for (const name of focusOrder) {
            const other = byName.get(name);
            if (!overlapsRow(control, other)) {
                continue;
            }
            const distance = Math.abs(control.left - other.left);
            if (nearest === null || distance < nearest.distance) {
                nearest = { other, distance };
            }
        }
        if (nearest === null) {
            prelude.push(control.name);
        } else {
            const cell = cells.get(nearest.other.name);
            (control.left >= nearest.other.left ? cell.after : cell.before).push(control.name);
        }
    }
    const order = [...prelude.map((name) => [name])];
    for (const name of focusOrder) {
        const control = byName.get(name);
        const cell = cells.get(name);
        order.push([...(control.labelledBy ? [control.labelledBy] : []), ...cell.before, name,
                    ...cell.after]);
    }
    return order;
}

// Builds the controls into the client area; returns each control's element by name, and the
// names in tab order. makeLog(control) makes the log's element.
export function buildWindow(client, description, { makeLog }) {
    const controls = [...description.controls, ...pageControls];
    const texts = new Map(description.creationTexts.map((entry) => [entry.control, entry.text]));
    const labelled = new Map(controls.filter((control) => control.labelledBy)
        .map((control) => [control.labelledBy, control.name]));
    const focusOrder = [...description.focusOrder, ...pageControls.map((control) => control.name)];
    const elements = new Map();
    for (const control of controls) {
        const element = controlElement(control, labelled, texts, makeLog);
        element.classList.add('control', control.kind.replace(/[A-Z]/g,
            (letter, at) => (at ? '-' : '') + letter.toLowerCase()));
        if (control.font === 'Caption') {
            element.classList.add('caption');
        }
        place(element, control);
        focusTarget(element)?.setAttribute('id', control.name);
        if (element.id === '' && !focusTarget(element)) {
            element.id = control.name;
        }
        element.hidden = !control.visible;
        elements.set(control.name, element);
    }
    for (const names of columnOrder(controls, focusOrder)) {
        const cell = make('div', { class: 'cell' });
        cell.append(...names.map((name) => elements.get(name)));
        client.append(cell);
    }
    const hidden = make('div', { class: 'cell', hidden: '' });
    hidden.append(...controls.filter((control) => !control.visible)
        .map((control) => elements.get(control.name)));
    client.append(hidden);
    return { elements, focusOrder };
}
