// The page's one error box: every error that leaves an event handler ends up here, as the
// desktop windows' message box: the title, a stop sign, the message and OK, and nothing else of
// the page usable until OK is pressed.

let engine = null;
let dialog = null;
let restoringFocus = false;
const waiting = [];  // messages that came while a box was up
let closed = Promise.resolve();

export function setUpErrorBox(enchant, title) {
    engine = enchant;
    dialog = document.getElementById('error-box');
    document.getElementById('error-title').textContent = title;
    document.getElementById('error-ok').addEventListener('click', closeBox);
    // Escape closes the box as OK does.
    dialog.addEventListener('cancel', (event) => {
        event.preventDefault();
        closeBox();
    });
    // The last net: an error no handler of ours caught.
    window.addEventListener('error', (event) => showError(event.error ?? event.message));
    window.addEventListener('unhandledrejection', (event) => showError(event.reason));
}

// A modal dialog of the page is up, as another window of the desktop program would be.
export function pageDialogIsOpen() {
    return document.querySelector('dialog[open]') !== null;
}

export function errorBoxIsOpen() {
    return dialog !== null && dialog.open;
}

// Settled once every box shown so far has been closed.
export function errorBoxClosed() {
    return closed;
}

// While a modal dialog of the page gives the focus back to the control that had it.
export function focusComesBack() {
    return restoringFocus;
}

// Closes a modal dialog of the page, the focus given back to the control that had it (the
// browser gives it back itself where it knows it), as to a window that is active again.
export function closeGivingFocusBack(modal, element = null) {
    restoringFocus = true;
    try {
        modal.close();
        if (element !== null && element !== document.activeElement) {
            element.focus();
        }
    } finally {
        restoringFocus = false;
    }
}

// Runs an event handler and shows an error leaving it in the box. The promise is settled once
// every box shown has been closed.
export function reportErrors(handler) {
    try {
        handler();
    } catch (error) {
        showError(error);
    }
    return closed;
}

export async function reportErrorsOf(asyncHandler) {
    try {
        await asyncHandler();
    } catch (error) {
        showError(error);
    }
    return closed;
}

function showError(error) {
    const message = error instanceof Error ? error.message
        : (typeof error === 'string' && error !== '' ? error : engine.unknownErrorText());
    const text = engine.errorBoxText(message);
    if (errorBoxIsOpen()) {
        waiting.push(text);
        return;
    }
    openBox(text);
}

let settle = null;

function openBox(text) {
    document.getElementById('error-message').textContent = text;
    if (settle === null) {
        closed = new Promise((resolve) => { settle = resolve; });
    }
    dialog.showModal();
    document.getElementById('error-ok').focus();
}

function closeBox() {
    closeGivingFocusBack(dialog);
    if (waiting.length > 0) {
        openBox(waiting.shift());
        return;
    }
    const resolve = settle;
    settle = null;
    resolve?.();
}
