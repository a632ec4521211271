// The log control: its editor (logEditor.js, CodeMirror) is the largest script of the page, so
// it is loaded once the window is usable; until then the log is an empty text box of the same
// name, and what a run writes waits for the editor.

export class LogView {
    // control: the log's description.
    constructor(control) {
        this.frame = document.createElement('div');
        this.standIn = document.createElement('div');
        this.standIn.className = 'stand-in';
        for (const [name, value] of Object.entries({
            id: control.name, role: 'textbox', 'aria-multiline': 'true',
            'aria-label': control.accessibleName, tabindex: '0',
        })) {
            this.standIn.setAttribute(name, value);
        }
        this.frame.append(this.standIn);
        this.control = control;
        this.editor = null;
        this.waiting = { pieces: [''], endShown: false };
    }

    // Loads the editor and puts it in place of the stand-in, with what was written meanwhile.
    load() {
        this.loaded ??= import('./logEditor.js').then(({ LogEditor }) => {
            const editor = new LogEditor({ id: this.control.name, label: this.control.accessibleName });
            const hadFocus = document.activeElement === this.standIn;
            editor.setPieces(this.waiting.pieces);
            this.standIn.replaceWith(editor.dom);
            this.editor = editor;
            if (this.waiting.endShown) {
                editor.showEnd();
            }
            if (hadFocus) {
                editor.view.focus();
            }
            this.waiting = null;
            document.documentElement.dataset.logReady = '';
        });
        return this.loaded;
    }

    text() {
        return this.editor?.text() ?? this.waiting.pieces.join('');
    }

    setText(text) {
        this.setPieces([text]);
    }

    setPieces(pieces) {
        if (this.editor) {
            this.editor.setPieces(pieces);
        } else {
            this.waiting = { pieces: [...pieces], endShown: false };
        }
    }

    appendLine(line) {
        if (this.editor) {
            this.editor.appendLine(line);
        } else {
            const { pieces } = this.waiting;
            pieces.push(pieces.join('') === '' ? line : `\n${line}`);
        }
    }

    showEnd() {
        if (this.editor) {
            this.editor.showEnd();
        } else {
            this.waiting.endShown = true;
        }
    }
}
