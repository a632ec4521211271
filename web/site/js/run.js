// START, Exit and the log. The run goes in steps: one call into the module runs experiments
// until the browser is due its turn (the flow decides when), then the page lets it repaint the
// caption and take input, and goes on in the next task. What START, Exit and a step do is the
// flow's; this only carries the calls and shows the log.

import { errorBoxClosed, errorBoxIsOpen, reportErrors } from './errorBox.js';

const utf8 = new TextDecoder();

// The log's editor and the progress caption under its element, as the module writes them. A
// hidden log's pieces are kept and put into the editor at once when it shows.
export function logOf(editor, element, caption) {
    let pieces = null;
    return {
        text: () => (pieces === null ? editor.text() : pieces.join('')),
        clear: () => {
            pieces = null;
            editor.setText('');
        },
        appendLine: (line) => editor.appendLine(line),
        hide: () => {
            element.hidden = true;
            caption.hidden = false;
        },
        // Views of the module's memory, good only during the call.
        setHiddenText: (bytes) => { pieces = [utf8.decode(bytes)]; },
        appendHiddenText: (bytes) => { pieces.push(utf8.decode(bytes)); },
        show: () => {
            if (pieces !== null) {
                editor.setPieces(pieces);
                pieces = null;
            }
            caption.hidden = true;
            element.hidden = false;
            editor.showEnd();
            performance.mark('enchant-log-shown');
        },
        setCaption: (text) => { caption.textContent = text; },
    };
}

export class PageRun {
    // page: the module's Page; separator(): the browser's decimal separator; endProgram(): what
    // the page does once the program has ended.
    constructor(page, { separator, endProgram }) {
        this.page = page;
        this.separator = separator;
        this.endProgram = endProgram;
        this.exitAfterRun = false;
        this.nextTask = new MessageChannel();
        this.nextTask.port1.onmessage = () => this.step();
    }

    // START; during a run the flow does nothing.
    start() {
        reportErrors(() => {
            performance.mark('enchant-run-start');
            if (this.page.start(this.separator())) {
                document.documentElement.dataset.running = '';
                this.step();
            }
        });
    }

    // Exit: the program ends now, or once the run has.
    exit() {
        reportErrors(() => {
            if (this.page.exit() === 'endProgramAfterRun') {
                this.exitAfterRun = true;
            } else {
                this.endProgram();
            }
        });
    }

    step() {
        // An error box up in the middle of a run holds it, as the desktop windows' box does.
        if (errorBoxIsOpen()) {
            errorBoxClosed().then(() => this.nextTask.port2.postMessage(null));
            return;
        }
        let step = 'over';  // an error ends the run
        const boxesClosed = reportErrors(() => { step = this.page.continueRun(); });
        if (step === 'handleInput') {
            this.nextTask.port2.postMessage(null);
            return;
        }
        delete document.documentElement.dataset.running;
        if (this.exitAfterRun) {
            boxesClosed.then(() => this.endProgram());
        }
    }
}
