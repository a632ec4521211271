// The page's log control: CodeMirror 6, which lays out only the lines in view, so that a log of
// two million characters shows at once where a <textarea> lays out every line first. Plain text
// without wrapping, scrolled both ways, edited with the keyboard's usual keys, undone with
// Ctrl+Z, and selected and copied whole with Ctrl+A and Ctrl+C. What the run writes is not
// undone: each run's text is a new document.
// Bundled by the build (esbuild) into the site's js/logEditor.js.

import { history, historyKeymap, standardKeymap } from '@codemirror/commands';
import { EditorState, Text, Transaction } from '@codemirror/state';
import { EditorView, keymap } from '@codemirror/view';

export class LogEditor {
    // id and label: the text box's id and its name for screen readers. this.dom is the editor's
    // element, whose attributes are its own: the page places it in an element of its own.
    constructor({ id, label }) {
        this.extensions = [
            history(),
            keymap.of([...standardKeymap, ...historyKeymap]),
            // The text box is a tab stop as it is; said outright for checkers that look for one.
            EditorView.contentAttributes.of({ id, 'aria-label': label, spellcheck: 'false', tabindex: '0' }),
        ];
        this.view = new EditorView({ state: this.stateOf('') });
        this.dom = this.view.dom;
    }

    stateOf(text) {
        return EditorState.create({ doc: text, extensions: this.extensions });
    }

    // Lines with '\n' between them.
    text() {
        return this.view.state.doc.toString();
    }

    setText(text) {
        this.view.setState(this.stateOf(text));
    }

    // The text of pieces in turn, each one's first line going on the last line of the one before,
    // without joining them into one string first.
    setPieces(pieces) {
        const lines = [];
        for (const piece of pieces) {
            const parts = piece.split('\n');
            if (lines.length > 0) {
                lines[lines.length - 1] += parts.shift();
            }
            for (const part of parts) {
                lines.push(part);
            }
        }
        this.view.setState(this.stateOf(Text.of(lines)));
    }

    // As a text control appends: a line break before the line, but in an empty log.
    appendLine(line) {
        const end = this.view.state.doc.length;
        this.view.dispatch({
            changes: { from: end, insert: end === 0 ? line : `\n${line}` },
            annotations: Transaction.addToHistory.of(false),
        });
    }

    // Its end in view, the caret at the start of its last line.
    showEnd() {
        const { doc } = this.view.state;
        const lastLine = doc.line(doc.lines).from;
        this.view.dispatch({
            selection: { anchor: lastLine },
            effects: EditorView.scrollIntoView(lastLine, { y: 'end', x: 'start' }),
        });
    }
}
