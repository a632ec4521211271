// START, Exit and the log on the page, driven with real keys and clicks: the log of links against
// the Linux runner's byte for byte in both decimal separators, the caption during a run, START,
// Exit and a field's error in the middle of one, the log's end shown and copied whole, and the
// link that carries a run's seed.
//   SITE=build-web/site ENCHANT_RUN=build/enchant-run node --test

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { describe as suite, test } from 'node:test';

import { errorBoxOpen, errorText, holdRun, newTestContext, site, slowDown, withPage } from './harness.mjs';
import { openPage } from './pageDriver.mjs';

const runner = process.env.ENCHANT_RUN;
const needsRunner = runner ? {} : { skip: 'no Linux runner given (ENCHANT_RUN)' };

// The runner's options for the settings of a link: the same names, a flag for blessed=1.
function runnerOptions(fragment) {
    const options = [];
    for (const part of fragment.replace(/^#/, '').split('&')) {
        const [key, value] = part.split('=');
        if (key === 'blessed') {
            options.push(...(value === '1' ? ['--blessed'] : []));
        } else {
            options.push(`--${key}`, value);
        }
    }
    return options;
}

function runnerOutput(fragment, separator) {
    const run = spawnSync(runner, [...runnerOptions(fragment), '--decimal-separator', separator],
                          { encoding: 'utf8', maxBuffer: 1 << 26 });
    return { status: run.status, log: run.stdout.replace(/\n$/, ''), error: run.stderr.trim() };
}

// Clicks in the middle of the control, in one move of the mouse, as fast as a user's hand.
async function clickAt(page, selector) {
    const box = await page.locator(selector).boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
}

const logText = (page) => page.evaluate(() => window.enchantPage.logText());
const running = (page) => page.evaluate(() => window.enchantPage.running());
const runEnded = (page) => page.waitForFunction(() => !window.enchantPage.running());
const caption = (page) => page.$eval('#Label12', (label) => ({ text: label.textContent, shown: !label.hidden }));
const logShown = (page) => page.$eval('.log', (log) => !log.hidden);
const captionOf = (experiment, experiments) => `Идет расчет (эксперимент ${experiment} из ${experiments})`;

// Settings from none to the largest, both ends of every range, seeds beyond 2^53.
const links = [
    '#seed=1',
    '#items=1&seed=2',
    '#items=2&chance=1&experiments=50&seed=3',
    '#items=30&chance=100&experiments=1000&seed=4',
    '#item-price=50000&scroll-price=1500&blessed-price=7000&crystals=12&crystal-price=300&items=30&chance=70&experiments=1000&blessed=1&seed=7',
    '#item-price=1000000&scroll-price=25000&crystals=10&crystal-price=300&experiments=100&seed=8',
    '#items=5&chance=50&experiments=1&seed=0',
    '#items=7&chance=99&experiments=3&seed=18446744073709551615',
    '#items=12&chance=13&experiments=200&blessed=1&blessed-price=999999999&seed=9',
    '#item-price=2147483647&scroll-price=2147483647&crystals=2147483647&crystal-price=2147483647&items=30&chance=50&experiments=20&seed=10',
    '#items=3&chance=33&experiments=7&seed=11',
    '#items=30&chance=1&experiments=1000&seed=12',
    '#items=20&chance=60&experiments=999&seed=13',
    '#items=8&chance=75&experiments=3&blessed=1&seed=14',
    '#item-price=1&scroll-price=1&blessed-price=1&crystals=1&crystal-price=1&items=10&chance=45&experiments=30&seed=15',
    '#experiments=6&seed=16',
    '#items=25&chance=85&experiments=11&seed=17',
    '#items=4&chance=20&experiments=1000&seed=18',
    '#items=30&chance=98&experiments=500&crystals=5&crystal-price=999&seed=19',
    '#items=16&experiments=100&seed=9007199254740993',
];
// A money field that does not convert: the run ends in its first experiment with the error box.
const failingLinks = [
    '#item-price=2147483648&experiments=5&seed=20',
    '#crystal-price=999999999999&items=10&chance=50&seed=21',
];

suite('the log of a link is the Linux runner\'s', needsRunner, () => {
    for (const [locale, separator] of [['ru-RU', ','], ['en-US', '.']]) {
        test(`in ${locale}, with "${separator}"`, async () => {
            const context = await newTestContext({ locale });
            try {
                const page = await openPage(context, site.address);
                assert.equal(await page.evaluate(() => window.enchantPage.decimalSeparator), separator);
                for (const link of links) {
                    await page.goto(site.address + link);
                    await page.click('#Button1');
                    await runEnded(page);
                    const expected = runnerOutput(link, separator);
                    assert.equal(expected.status, 0, link);
                    assert.ok(await logText(page) === expected.log, `the log of ${link}`);
                    assert.equal(await logShown(page), true, link);
                }
                for (const link of failingLinks) {
                    await page.goto(site.address + link);
                    await page.click('#Button1');
                    await runEnded(page);
                    const expected = runnerOutput(link, separator);
                    assert.equal(expected.status, 1, link);
                    assert.ok(!expected.log.includes('У нас остался'), `${link} fails in its first experiment`);
                    assert.equal(await errorText(page), `${expected.error}.`, link);
                    await page.click('#error-ok');
                    // The log stays hidden, the caption at the experiment that failed.
                    assert.equal(await logShown(page), false, link);
                    const experiments = new URLSearchParams(link.slice(1)).get('experiments') ?? '100';
                    assert.deepEqual(await caption(page), { text: captionOf(1, experiments), shown: true }, link);
                }
                assert.deepEqual(page.errors, []);
            } finally {
                await context.close();
            }
        });
    }
});

const largest = '#items=30&chance=100&experiments=1000&seed=5';

test('the caption shows the experiments in turn during a run, the log hidden under it', () => withPage({}, async (page) => {
    await page.evaluate(() => {
        window.frames_ = [];
        const record = () => {
            const label = document.getElementById('Label12');
            window.frames_.push({ caption: label.hidden ? null : label.textContent,
                                  log: !document.querySelector('.log').hidden });
            if (!document.documentElement.dataset.finished) {
                requestAnimationFrame(record);
            }
        };
        requestAnimationFrame(record);
    });
    await page.click('#Button1');
    await runEnded(page);
    const frames = await page.evaluate(() => {
        document.documentElement.dataset.finished = '';
        return window.frames_;
    });
    const during = frames.filter((frame) => frame.caption !== null);
    assert.ok(during.every((frame) => !frame.log), 'the log hidden while the caption shows');
    const numbers = [...new Set(during.map((frame) => {
        const match = /^Идет расчет \(эксперимент (\d+) из 1000\)$/.exec(frame.caption);
        assert.ok(match, frame.caption);
        return Number(match[1]);
    }))];
    assert.ok(numbers.length >= 2, `captions painted: ${numbers}`);
    assert.deepEqual(numbers, [...numbers].sort((a, b) => a - b));
    assert.deepEqual(await caption(page), { text: captionOf(1000, 1000), shown: false });
    assert.equal(await logShown(page), true);
}, largest));

test('START during a run does nothing; the run goes on with the link\'s seed', needsRunner, () => withPage({}, async (page) => {
    await slowDown(page);
    const release = await holdRun(page);
    await page.click('#Button1');
    await clickAt(page, '#Button1');
    await page.keyboard.press('Space');
    assert.equal(await running(page), true, 'START pressed again during the run');
    await release();
    await runEnded(page);
    assert.ok(await logText(page) === runnerOutput(largest, ',').log);
}, largest));

test('Exit during a run ends the program once the run has ended', () => withPage({}, async (page) => {
    await slowDown(page);
    const release = await holdRun(page);
    await page.click('#Button1');
    await clickAt(page, '#Button2');
    assert.equal(await running(page), true, 'the run goes on after Exit');
    assert.equal(await page.$('#closed'), null, 'ended before the run');
    await release();
    await page.waitForSelector('#closed');
    assert.equal(await page.textContent('#closed'),
                 'Расчет заточки: работа закончена, вкладку можно закрыть.');
    assert.equal(await page.evaluate(() => performance.getEntriesByName('enchant-log-shown').length), 1);
}, largest));

test('a field that stops converting in the middle of a run ends it with the error box', () => withPage({}, async (page) => {
    // The crystal price is read in every round: pasted in during the run, the next round fails.
    await page.evaluate(() => navigator.clipboard.writeText('999999999999'));
    await slowDown(page);
    // Held once the first experiments are done.
    const release = await holdRun(page, { passing: 3 });
    await page.click('#Button1');
    await page.waitForFunction(() => window.runIsHeld());
    await page.click('#MaskEdit6', { position: { x: 2, y: 5 } });
    await page.keyboard.press('Control+v');
    await release();
    await runEnded(page);
    assert.equal(await errorText(page), '\'999999999999\' is not a valid integer value.');
    const failedAt = Number(/^Идет расчет \(эксперимент (\d+) из 1000\)$/.exec((await caption(page)).text)[1]);
    assert.ok(failedAt > 1 && failedAt < 1000, `failed at ${failedAt}`);
    await page.click('#error-ok');
    assert.equal(await logShown(page), false);
    assert.equal((await caption(page)).shown, true);
    await page.keyboard.press('Escape');  // the field's text before the paste
    // Once the field converts again, a run goes to its end and the log shows.
    await page.click('#Button1');
    await runEnded(page);
    assert.equal(await errorBoxOpen(page), false);
    assert.equal(await logShown(page), true);
    assert.equal((await caption(page)).shown, false);
}, '#items=30&chance=98&experiments=1000'));

test('after a run the log\'s end is in view, the caret at the start of its last line; Ctrl+A and Ctrl+C copy it whole', needsRunner, () => withPage({}, async (page) => {
    await page.click('#Button1');
    await runEnded(page);
    const last = await page.evaluate(() => {
        const scroller = document.querySelector('.log .cm-scroller').getBoundingClientRect();
        const lines = [...document.querySelectorAll('.log .cm-line')];
        const line = lines[lines.length - 1].getBoundingClientRect();
        return { text: lines[lines.length - 1].textContent,
                 inView: line.top >= scroller.top && line.bottom <= scroller.bottom };
    });
    assert.deepEqual(last, { text: '-------------Финиш-------------', inView: true });
    // Tab brings the focus without moving the caret: typed, the text goes before the last line.
    await page.click('#Button1');
    await runEnded(page);
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'Memo1');
    await page.keyboard.type('X');
    assert.ok((await logText(page)).endsWith('\nX-------------Финиш-------------'));
    await page.keyboard.press('Control+z');
    await page.keyboard.press('Control+a');
    await page.keyboard.press('Control+c');
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    assert.ok(copied === await logText(page), 'the whole log copied');
    assert.ok(copied.startsWith('-------------Старт-------------\n') && copied.endsWith('\n-------------Финиш-------------'));
}, largest));

test('a link copied after a run carries its seed: opened, its START makes the same log', () => withPage({}, async (page) => {
    await page.click('#Button1');
    await runEnded(page);
    const first = await logText(page);
    await page.click('#CopyLink');
    const link = await page.evaluate(() => navigator.clipboard.readText());
    const seed = /&seed=(\d+)$/.exec(link)?.[1];
    assert.ok(seed, link);
    // A second START takes a seed of the clock, and the link the new one.
    await page.click('#Button1');
    await runEnded(page);
    assert.notEqual(await logText(page), first);
    const receiver = await openPage(page.context(), link);
    await receiver.click('#Button1');
    await runEnded(receiver);
    assert.ok(await logText(receiver) === first, 'the same log from the link');
    if (runner) {
        assert.ok(first === runnerOutput(`#items=15&chance=40&experiments=100&seed=${seed}`, ',').log);
    }
}));
