// The budget field of the plan's page: BudgetFieldModel behind an <input>. It takes digits and
// drops grouping marks; it has no unfilled positions and never keeps the focus. changed() is
// called whenever its text changes.

import { TextFieldView, hasCommandModifier, isTyping } from './textField.js';

export class BudgetFieldView extends TextFieldView {
    constructor(input, model, changed) {
        super(input, model);
        this.changed = changed;
        this.shownText = model.state().text;
    }

    stateShown() {
        const text = this.model.state().text;
        if (text !== this.shownText) {
            this.shownText = text;
            this.changed?.();
        }
    }

    entered() {}

    left() {}

    onKeyDown(event) {
        const key = event.key;
        const command = hasCommandModifier(event);
        const plain = !command && !event.altKey && !event.shiftKey;
        if (key === 'Delete' && plain) {
            event.preventDefault();
            this.edit((model) => model.deleteForward());
        } else if (key === 'Backspace' && !command && !event.altKey) {
            event.preventDefault();
            this.edit((model) => model.backspace());
        } else if (isTyping(event)) {
            event.preventDefault();
            this.typed(key);
        } else if (command && ['z', 'y', 'backspace', 'delete'].includes(key.toLowerCase())) {
            event.preventDefault();  // the model keeps no undo history
        }
        // Enter and Escape go to the dialog; caret movement, select all and copy as the input
        // does them; paste and cut come as their own events.
    }
}
