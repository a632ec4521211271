// A spin field of the page: SpinFieldModel behind an <input role="spinbutton">, with a step
// button each way that repeats while held, as the desktop windows' do. The separator is a
// function that gives the locale's decimal separator.

import { TextFieldView, hasCommandModifier, isTyping } from './textField.js';

export class SpinFieldView extends TextFieldView {
    constructor(input, model, { up, down, separator, repeat }) {
        super(input, model);
        this.separator = separator;
        this.repeat = repeat;
        this.enteringByButton = false;
        this.timer = null;
        for (const [button, steps] of [[up, 1], [down, -1]]) {
            button.addEventListener('pointerdown', (event) => this.pressStep(event, button, steps));
            for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
                button.addEventListener(type, () => this.releaseStep());
            }
            button.addEventListener('contextmenu', (event) => event.preventDefault());
            button.addEventListener('mousedown', (event) => event.preventDefault());
        }
    }

    stateShown() {
        this.input.setAttribute('aria-valuenow', String(this.model.value()));
        this.input.setAttribute('aria-valuetext', this.input.value);
    }

    entered(byMouse) {
        const byButton = this.enteringByButton;
        this.enteringByButton = false;
        this.show(this.model.enter(byMouse && !byButton));
    }

    left() {
        this.edit((model) => model.leave());
    }

    // A press on a step button moves the focus into the field first, then steps; held, it steps
    // again after the delay and then at every interval.
    pressStep(event, button, steps) {
        if (event.button !== 0) {
            return;
        }
        event.preventDefault();  // the button never takes the focus
        if (document.activeElement !== this.input) {
            this.enteringByButton = true;
            this.input.focus();
            this.enteringByButton = false;
        }
        if (document.activeElement !== this.input) {
            return;  // the field that had the focus kept it
        }
        button.setPointerCapture?.(event.pointerId);
        this.edit((model) => model.step(steps));
        this.releaseStep();
        this.timer = setTimeout(() => {
            this.edit((model) => model.step(steps));
            this.timer = setInterval(() => this.edit((model) => model.step(steps)),
                                     this.repeat.intervalMs);
        }, this.repeat.delayMs);
    }

    releaseStep() {
        clearTimeout(this.timer);
        clearInterval(this.timer);
        this.timer = null;
    }

    onKeyDown(event) {
        const key = event.key;
        const command = hasCommandModifier(event);
        const plain = !command && !event.altKey && !event.shiftKey;
        if ((key === 'ArrowUp' || key === 'ArrowDown') && plain) {
            event.preventDefault();
            this.edit((model) => model.step(key === 'ArrowUp' ? 1 : -1));
        } else if (key === 'Enter') {
            event.preventDefault();
            this.edit((model) => model.pressEnter());
        } else if (key === 'Backspace' && !command && !event.altKey) {
            event.preventDefault();
            this.edit((model) => model.backspace());
        } else if (key === 'Delete' && plain) {
            event.preventDefault();
            this.edit((model) => model.deleteForward());
        } else if (isTyping(event)) {
            event.preventDefault();
            this.typed(key);
        } else if (command && ['z', 'y', 'backspace', 'delete'].includes(key.toLowerCase())) {
            event.preventDefault();  // the model keeps no undo history
        }
    }

    typedWithSelection(text) {
        return this.model.type(text, this.separator());
    }

    takesCut() {
        return this.model.takesPasteAndCut();
    }
}
