// A money field of the page: MoneyFieldModel behind an <input>. While the field was edited and
// still has an unfilled position it may not be left: Tab, Enter, a press elsewhere and the focus
// taken away all end in the mask error, and the press does not go through.

import { reportErrors, errorBoxIsOpen } from './errorBox.js';
import { TextFieldView, hasCommandModifier, isTyping } from './textField.js';

let focusedField = null;
let swallowingGesture = false;

// Whether a press on the element would give the focus to it (or to the control it labels).
function takesFocus(element) {
    return element.closest('input, textarea, button, select, label, [tabindex], .step') !== null;
}

// The money field that has the focus, or null.
export function focusedMoneyField() {
    return focusedField !== null && document.activeElement === focusedField.input
        ? focusedField : null;
}

// A press elsewhere while the focused field must keep the focus is cancelled, with the rest of
// its gesture, and the field raises its mask error instead.
export function guardPresses() {
    document.addEventListener('pointerdown', (event) => {
        const field = focusedField;
        if (field === null || document.activeElement !== field.input ||
            event.target === field.input || errorBoxIsOpen() || !field.model.mustKeepFocus()) {
            return;
        }
        event.preventDefault();
        event.stopImmediatePropagation();
        swallowingGesture = true;
        if (takesFocus(event.target)) {
            field.mayLeave();
        }
    }, true);
    const swallow = (event) => {
        if (swallowingGesture && !event.target.closest?.('#error-box')) {
            event.preventDefault();
            event.stopImmediatePropagation();
        }
    };
    for (const type of ['mousedown', 'mouseup', 'click', 'dblclick', 'contextmenu', 'touchend']) {
        document.addEventListener(type, swallow, true);
    }
    // The click that ends the gesture comes in the same task as the release.
    const endGesture = () => {
        if (swallowingGesture) {
            setTimeout(() => { swallowingGesture = false; }, 0);
        }
    };
    document.addEventListener('pointerup', endGesture, true);
    document.addEventListener('pointercancel', endGesture, true);
}

export class MoneyFieldView extends TextFieldView {
    entered(byMouse) {
        focusedField = this;
        this.show(this.model.enter(byMouse));
    }

    // The focus went without asking (code, assistive technology): taken back when the field
    // must keep it.
    left() {
        this.readSelection();
        const reply = this.model.leave();
        if (reply.signal !== 'maskError') {
            if (focusedField === this) {
                focusedField = null;
            }
            return;
        }
        setTimeout(() => this.keepFocus(reply), 0);
    }

    // Tab, Enter or a press elsewhere asks the field to give up the focus.
    mayLeave() {
        this.readSelection();
        const reply = this.model.askToLeave();
        if (reply.signal !== 'maskError') {
            return true;
        }
        this.keepFocus(reply);
        return false;
    }

    keepFocus(maskError) {
        if (document.activeElement !== this.input) {
            this.input.focus();
        }
        this.show(maskError);
        // The box and the focus coming back may have moved the selection.
        reportErrors(() => this.model.validateEdit()).then(() => this.show(maskError));
    }

    onKeyDown(event) {
        const key = event.key;
        const command = hasCommandModifier(event);
        const letter = key.toLowerCase();
        if (key === 'Escape' || (command && !event.shiftKey && !event.altKey && letter === 'z')) {
            event.preventDefault();
            this.edit((model) => model.escape());
        } else if (key === 'Enter') {
            event.preventDefault();
            this.mayLeave();
        } else if (key === 'Tab') {
            if (!this.mayLeave()) {
                event.preventDefault();
            }
        } else if (key === 'Delete' && !command && !event.shiftKey && !event.altKey) {
            event.preventDefault();
            this.edit((model) => model.deleteForward());
        } else if (key === 'Backspace' && !command && !event.altKey) {
            event.preventDefault();
            this.edit((model) => model.backspace());
        } else if (isTyping(event)) {
            event.preventDefault();
            this.typed(key);
        } else if (command && ['y', 'backspace', 'delete'].includes(letter)) {
            // Word deletion and redo would shift or grow the text.
            event.preventDefault();
        }
        // Caret movement, select all, copy, and paste and cut (their own events) go as the
        // input does them.
    }

    undone() {
        this.edit((model) => model.escape());
    }
}
