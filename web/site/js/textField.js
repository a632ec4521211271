// What the page's money and spin fields do alike over an <input>: the selection handed to the
// model before each edit, the model's reply shown, input that comes without key events
// (a phone's keyboard, composition, the context menu) turned into the same model calls, and
// the reason the focus came. The rules are the model's; this only forwards.

import { beep } from './beep.js';
import { focusComesBack, pageDialogIsOpen } from './errorBox.js';

export function isTyping(event) {
    return event.key.length === 1 && !event.ctrlKey && !event.metaKey && !event.altKey;
}

export function hasCommandModifier(event) {
    return event.ctrlKey || event.metaKey;
}

export class TextFieldView {
    constructor(input, model) {
        this.input = input;
        this.model = model;
        this.pressed = false;      // a press in the field brings the focus
        this.windowLeft = false;   // the page lost the focus with the field focused
        this.composing = false;
        input.addEventListener('pointerdown', () => { this.pressed = true; });
        input.addEventListener('focus', () => this.onFocus());
        input.addEventListener('blur', () => this.onBlur());
        input.addEventListener('keydown', (event) => this.onKeyDown(event));
        input.addEventListener('beforeinput', (event) => this.onBeforeInput(event));
        input.addEventListener('input', () => this.onInput());
        input.addEventListener('paste', (event) => this.onPaste(event));
        input.addEventListener('cut', (event) => this.onCut(event));
        input.addEventListener('compositionstart', () => { this.composing = true; });
        input.addEventListener('compositionend', (event) => this.onCompositionEnd(event));
        input.addEventListener('dragover', (event) => event.preventDefault());
        input.addEventListener('drop', (event) => event.preventDefault());
        this.windowListening = new AbortController();
        window.addEventListener('blur', () => {
            if (document.activeElement === input) {
                this.windowLeft = true;
            }
        }, { signal: this.windowListening.signal });
        this.showState(model.state());
    }

    // For a field that goes before the page does (the dialog's): the window's events let go.
    dispose() {
        this.windowListening.abort();
    }

    // The caret and selection as the user left them, into the model.
    readSelection() {
        const start = this.input.selectionStart ?? 0;
        const end = this.input.selectionEnd ?? start;
        if (this.input.selectionDirection === 'backward') {
            this.model.select(end, start);
        } else {
            this.model.select(start, end);
        }
    }

    showState(state) {
        if (this.input.value !== state.text) {
            this.input.value = state.text;
        }
        // A field without the focus shows no selection, and setting one would lay out the page.
        if (document.activeElement === this.input) {
            const direction = state.anchor > state.caret ? 'backward' : 'forward';
            this.input.setSelectionRange(Math.min(state.anchor, state.caret),
                                         Math.max(state.anchor, state.caret), direction);
        }
        this.stateShown();
    }

    // For a view that shows more than the text.
    stateShown() {}

    show(reply) {
        if (reply.show) {
            this.showState(reply.show);
        }
        if (reply.signal === 'beep') {
            beep(this.input);
        }
        return reply;
    }

    // One edit: the selection read, the model called, its reply shown.
    edit(operation) {
        this.readSelection();
        return this.show(operation(this.model));
    }

    // A text set by the program.
    setText(text) {
        const reply = this.model.setText(text);
        this.showState(this.model.state());
        return reply;
    }

    // How the focus came: "return" from a dialog of the page or from another window, "mouse" by a
    // press in the field, "keyboard" otherwise (Tab, the page's first focus, a step button).
    focusReason() {
        if (focusComesBack() || this.windowLeft) {
            return 'return';
        }
        return this.pressed ? 'mouse' : 'keyboard';
    }

    onFocus() {
        const reason = this.focusReason();
        this.pressed = false;
        this.windowLeft = false;
        if (reason !== 'return') {
            this.entered(reason === 'mouse');
        }
    }

    onBlur() {
        // A dialog of the page opening, or another window taking the focus, leaves nothing.
        if (pageDialogIsOpen() || !document.hasFocus()) {
            return;
        }
        this.left();
    }

    onBeforeInput(event) {
        const text = event.data ?? event.dataTransfer?.getData('text/plain') ?? '';
        switch (event.inputType) {
            case 'insertText':
            case 'insertReplacementText':
                event.preventDefault();
                this.typed(text);
                break;
            case 'deleteContentBackward':
                event.preventDefault();
                this.deletedBackward();
                break;
            case 'deleteContentForward':
                event.preventDefault();
                this.deletedForward();
                break;
            case 'historyUndo':
                event.preventDefault();
                this.undone();
                break;
            case 'insertCompositionText':
                break;  // cannot be cancelled: taken when the composition ends
            default:
                // Paste and cut come as their own events; word deletion, redo, drops, line
                // breaks would give the text another form.
                event.preventDefault();
        }
    }

    // What changed the text without an event of ours (a keyboard that sends no cancellable
    // input event) is taken as typing or deleting at the place where it changed.
    onInput() {
        if (this.composing) {
            return;
        }
        const shown = this.model.state().text;
        const now = this.input.value;
        if (now === shown) {
            return;
        }
        let prefix = 0;
        while (prefix < shown.length && prefix < now.length && shown[prefix] === now[prefix]) {
            ++prefix;
        }
        let suffix = 0;
        while (suffix < shown.length - prefix && suffix < now.length - prefix &&
               shown[shown.length - 1 - suffix] === now[now.length - 1 - suffix]) {
            ++suffix;
        }
        const inserted = now.slice(prefix, now.length - suffix);
        const removed = shown.length - prefix - suffix;
        this.input.value = shown;
        this.model.select(prefix, prefix + removed);
        if (inserted.length > 0) {
            this.show(this.typedWithSelection(inserted));
        } else if (removed > 0) {
            this.show(this.deleteSelection());
        } else {
            this.showState(this.model.state());
        }
    }

    onCompositionEnd(event) {
        this.composing = false;
        this.showState(this.model.state());
        if (event.data) {
            this.typed(event.data);
        }
    }

    onPaste(event) {
        event.preventDefault();
        this.pasted(event.clipboardData?.getData('text/plain') ?? '');
    }

    onCut(event) {
        event.preventDefault();
        const start = this.input.selectionStart;
        const end = this.input.selectionEnd;
        if (this.takesCut() && start !== end) {
            event.clipboardData?.setData('text/plain', this.input.value.slice(start, end));
        }
        this.edit((model) => model.cut());
    }

    typed(text) {
        this.readSelection();
        this.show(this.typedWithSelection(text));
    }

    // The model's edits for input that came without a key of the field's own; a field whose
    // model edits otherwise says so in its own class.
    typedWithSelection(text) {
        return this.model.type(text);
    }

    deleteSelection() {
        return this.model.deleteForward();
    }

    deletedBackward() {
        this.edit((model) => model.backspace());
    }

    deletedForward() {
        this.edit((model) => model.deleteForward());
    }

    undone() {}

    pasted(text) {
        this.edit((model) => model.paste(text));
    }

    takesCut() {
        return true;
    }
}
