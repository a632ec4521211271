// The page in Debian's Chromium, driven as a user drives it: the error box, the tab order, the
// names a screen reader says, a phone's layout and touch, the link, offline start and an
// accessibility check.
//   SITE=build-web/site node --test

import assert from 'node:assert/strict';
import { describe as suite, test } from 'node:test';

import {
    beeps, errorBoxOpen, errorText, focused, maskError, newTestContext, site, withPage,
    windowFocusOrder,
} from './harness.mjs';
import { axeSource, describeField, openPage, placeCaret, play } from './pageDriver.mjs';

suite('the mask error', () => {
    test('leaving a field with an unfilled position shows the box; OK gives the field back',
         () => withPage({}, async (page) => {
             await play(page, '<Del> <Tab>');
             assert.equal(await errorBoxOpen(page), true);
             assert.equal(await page.$eval('#error-title', (title) => title.textContent),
                          'Расчет заточки');
             assert.equal(await errorText(page), maskError);
             assert.ok(await page.isVisible('#error-box .stop-sign'));
             assert.equal(await focused(page), 'error-ok');

             // Nothing else of the page takes a click or a key until OK.
             await page.mouse.click(640, 300);
             await page.keyboard.press('Tab');
             assert.equal(await errorBoxOpen(page), true);
             assert.match(await focused(page), /^error-ok$|^$/);

             await page.click('#error-ok');
             assert.equal(await errorBoxOpen(page), false);
             assert.equal(await focused(page), 'MaskEdit1');
             assert.equal(await describeField(page, 'MaskEdit1'), '[_]00\'000\'000\'000');
         }));

    test('Escape closes the box, and a second Escape restores the text', () => withPage({}, async (page) => {
        await play(page, '<Del> <Enter>');
        assert.equal(await errorText(page), maskError);
        await page.keyboard.press('Escape');
        assert.equal(await errorBoxOpen(page), false);
        await page.keyboard.press('Escape');
        assert.equal(await describeField(page, 'MaskEdit1'), '[0]00\'000\'000\'000');
        await page.keyboard.press('Tab');
        assert.equal(await focused(page), 'SpinEdit4');
    }));

    test('a press on a spin button or START while the field keeps the focus does not go through',
         () => withPage({}, async (page) => {
             await play(page, '5 <Del>');
             for (const target of ['#SpinEdit4 + .step-buttons .step.up', '#Button1', '#SpinEdit3']) {
                 await page.click(target);
                 assert.equal(await errorText(page), maskError, target);
                 await page.click('#error-ok');
                 assert.equal(await focused(page), 'MaskEdit1', target);
             }
             assert.equal(await page.$eval('#SpinEdit4', (input) => input.value), '15');
             assert.equal(await describeField(page, 'MaskEdit1'), '5[_]0\'000\'000\'000');
         }));

    test('the focus taken away by code comes back with the box', () => withPage({}, async (page) => {
        await play(page, '<Del>');
        await page.evaluate(() => document.getElementById('Memo1').focus());
        await page.waitForSelector('#error-box[open]');
        await page.keyboard.press('Enter');
        assert.equal(await focused(page), 'MaskEdit1');
    }));
});

suite('the window', () => {
    test('tab order both ways, round from the last control to the first', () => withPage({}, async (page) => {
        const forward = [await focused(page)];
        for (let i = 0; i < windowFocusOrder.length; ++i) {
            await page.keyboard.press('Tab');
            forward.push(await focused(page));
        }
        assert.deepEqual(forward, [...windowFocusOrder, windowFocusOrder[0]]);
        const backward = [await focused(page)];
        for (let i = 0; i < windowFocusOrder.length; ++i) {
            await page.keyboard.press('Shift+Tab');
            backward.push(await focused(page));
        }
        assert.deepEqual(backward, [windowFocusOrder[0], ...[...windowFocusOrder].reverse()]);
    }));

    test('initial values and first focus', () => withPage({}, async (page) => {
        const values = await page.evaluate(() => Object.fromEntries(
            [...document.querySelectorAll('input, textarea')].filter((input) => input.id)
                .map((input) => [input.id, input.type === 'checkbox' ? input.checked : input.value])));
        assert.deepEqual(values, {
            MaskEdit1: '000\'000\'000\'000', MaskEdit3: '000\'000\'000\'000',
            MaskEdit4: '000\'000\'000\'000', MaskEdit5: '000\'000\'000\'000',
            MaskEdit6: '000\'000\'000\'000', CheckBox1: false, SpinEdit1: '1', SpinEdit2: '40',
            SpinEdit3: '100', SpinEdit4: '15',
        });
        assert.equal(await page.evaluate(() => window.enchantPage.logText()), '');
        assert.equal(await describeField(page, 'MaskEdit1'), '[0]00\'000\'000\'000');
        assert.equal(await page.isVisible('#Label12'), false);
        assert.equal(await page.isVisible('#SpinEdit1'), false);
        assert.equal(await page.title(), 'Расчет заточки');
    }));

    test('each control is named for a screen reader as in the desktop windows', () => withPage({}, async (page) => {
        const named = [
            ['textbox', 'стоимость предмета', 'MaskEdit1'],
            ['spinbutton', 'количество предметов', 'SpinEdit4'],
            ['textbox', 'стоимость скрола', 'MaskEdit3'],
            ['textbox', 'стоимость blessed скрола', 'MaskEdit4'],
            ['textbox', 'кол-во кристаллов если сломается.', 'MaskEdit5'],
            ['textbox', 'стоимость кристаллов', 'MaskEdit6'],
            ['spinbutton', 'вероятность удачной заточки', 'SpinEdit2'],
            ['checkbox', 'Использовать blessed скролы после +3', 'CheckBox1'],
            ['spinbutton', 'кол-во экспериментов', 'SpinEdit3'],
            ['button', 'СТАРТ', 'Button1'],
            ['textbox', 'Журнал расчета', 'Memo1'],
            ['button', 'Выход', 'Button2'],
            ['button', 'Копировать ссылку', 'CopyLink'],
        ];
        for (const [role, name, id] of named) {
            const control = page.getByRole(role, { name, exact: true });
            assert.equal(await control.count(), 1, name);
            assert.equal(await control.getAttribute('id'), id, name);
        }
    }));

    test('Exit says that the tab can be closed, where a page cannot close its tab', () => withPage({}, async (page) => {
        await page.click('#Button2');
        await page.waitForSelector('#closed');
        assert.equal(await page.textContent('#closed'),
                     'Расчет заточки: работа закончена, вкладку можно закрыть.');
    }));

    test('the log is editable, without wrapping; Ctrl+Z undoes the typing', () => withPage({}, async (page) => {
        await page.click('#Memo1');
        await page.keyboard.type('строка 1');
        await page.keyboard.press('Enter');
        await page.keyboard.type('x'.repeat(300));
        assert.equal(await page.evaluate(() => window.enchantPage.logText()), `строка 1\n${'x'.repeat(300)}`);
        assert.ok(await page.$eval('.log .cm-scroller', (log) => log.scrollWidth > log.clientWidth));
        await page.keyboard.press('Control+z');
        assert.equal(await page.evaluate(() => window.enchantPage.logText()), 'строка 1');
    }));

    test('the layout is the window\'s, scaled', () => withPage({}, async (page) => {
        // The log's control is its editor's frame, around the text box that takes the focus.
        const boxes = await page.evaluate(() => Object.fromEntries(['MaskEdit1', 'Label3', 'Memo1', 'Button2']
            .map((id) => { const box = (id === 'Memo1' ? document.querySelector('.log') : document.getElementById(id)).getBoundingClientRect(); return [id, [box.x, box.y, box.width, box.height]]; })));
        const client = await page.$eval('#client', (element) => element.getBoundingClientRect().x);
        const scale = boxes.Memo1[2] / 511;
        assert.ok(scale > 1.2 && scale <= 2.5, `scale ${scale}`);
        const near = (a, b) => Math.abs(a - b) < 1.5;
        assert.ok(near(boxes.MaskEdit1[0] - client, 8 * scale));
        assert.ok(near(boxes.Label3[0] - client, 170 * scale));
        assert.ok(near(boxes.Button2[2], 97 * scale));
        assert.ok(near(boxes.Button2[1] - boxes.Memo1[1], (541 - 234) * scale));
    }));
});

suite('a phone', () => {
    const phone = { viewport: { width: 360, height: 740 }, hasTouch: true, isMobile: true };

    test('one column in tab order, every control at least 44 pixels high', () => withPage(phone, async (page) => {
        const boxes = await page.evaluate((order) => order.map((id) => {
            const element = document.getElementById(id);
            const box = (element.closest('.spin-box') ?? element.closest('.check-box') ?? element)
                .getBoundingClientRect();
            return { id, top: box.top, bottom: box.bottom, left: box.left, width: box.width, height: box.height };
        }), windowFocusOrder);
        for (let i = 0; i < boxes.length; ++i) {
            assert.ok(boxes[i].height >= 44, `${boxes[i].id}: ${boxes[i].height}`);
            assert.ok(boxes[i].width >= 300, `${boxes[i].id}: ${boxes[i].width}`);
            if (i > 0) {
                assert.ok(boxes[i].top >= boxes[i - 1].bottom, `${boxes[i].id} below ${boxes[i - 1].id}`);
            }
        }
        const steps = await page.$$eval('.step', (buttons) => buttons.filter((b) => b.offsetParent)
            .map((b) => b.getBoundingClientRect().height));
        assert.ok(steps.every((height) => height >= 44), `${steps}`);
        assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), 360);
    }));

    test('taps on the step buttons and in a money field', () => withPage(phone, async (page) => {
        await page.tap('#SpinEdit2 + .step-buttons .step.up');
        await page.tap('#SpinEdit2 + .step-buttons .step.up');
        assert.equal(await page.$eval('#SpinEdit2', (input) => input.value), '42');
        assert.equal(await focused(page), 'SpinEdit2');
        // A tap places the caret where it touches, as a click does: here before the first digit.
        await page.tap('#MaskEdit3', { position: { x: 3, y: 20 } });
        assert.equal(await focused(page), 'MaskEdit3');
        assert.equal(await describeField(page, 'MaskEdit3'), '|000\'000\'000\'000');
        await page.keyboard.type('7');
        assert.equal(await describeField(page, 'MaskEdit3'), '7|00\'000\'000\'000');
    }));

    test('input that comes without key events: a phone keyboard and composition', () => withPage(phone, async (page) => {
        await page.tap('#MaskEdit3');
        await placeCaret(page, 'MaskEdit3', '|000\'000\'000\'000');
        // A virtual keyboard's text comes as input events alone.
        await page.keyboard.insertText('42');
        assert.equal(await describeField(page, 'MaskEdit3'), '42|0\'000\'000\'000');
        await page.keyboard.insertText('x');
        assert.equal(await describeField(page, 'MaskEdit3'), '42|0\'000\'000\'000');
        assert.equal(await beeps(page), 1);
        // A composition commits its text when it ends.
        const session = await page.context().newCDPSession(page);
        await session.send('Input.imeSetComposition', { text: '9', selectionStart: 1, selectionEnd: 1 });
        await session.send('Input.insertText', { text: '9' });
        assert.equal(await describeField(page, 'MaskEdit3'), '429\'|000\'000\'000');
    }));
});

suite('the link', () => {
    const example = '#item-price=50000&scroll-price=1500&items=30&chance=70&experiments=1000&blessed=1&seed=7';

    test('opening a link fills the fields; "Копировать ссылку" copies every setting', () => withPage({}, async (page) => {
        assert.equal(await page.$eval('#MaskEdit1', (input) => input.value), '000\'000\'050\'000');
        assert.equal(await page.$eval('#MaskEdit3', (input) => input.value), '000\'000\'001\'500');
        assert.equal(await page.$eval('#SpinEdit4', (input) => input.value), '30');
        assert.equal(await page.$eval('#SpinEdit2', (input) => input.value), '70');
        assert.equal(await page.$eval('#SpinEdit3', (input) => input.value), '1000');
        assert.equal(await page.$eval('#CheckBox1', (box) => box.checked), true);
        assert.equal(await page.evaluate(() => window.enchantPage.seed()), '7');
        assert.equal(await errorBoxOpen(page), false);

        await page.click('#MaskEdit5');
        await page.keyboard.press('Home');
        await page.keyboard.type('000000000012');
        await page.click('#CopyLink');
        const copied = await page.evaluate(() => navigator.clipboard.readText());
        const fragment = 'item-price=50000&scroll-price=1500&blessed-price=0&crystals=12&' +
            'crystal-price=0&items=30&chance=70&experiments=1000&blessed=1&seed=7';
        assert.equal(copied, `${site.address}#${fragment}`);
        assert.equal(await page.evaluate(() => location.hash), `#${fragment}`);

        const receiver = await openPage(page.context(), copied);
        assert.equal(await receiver.$eval('#MaskEdit5', (input) => input.value), '000\'000\'000\'012');
        assert.equal(await receiver.evaluate(() => window.enchantPage.seed()), '7');
    }, example));

    test('a value out of range is refused with a message, the default kept', () => withPage({}, async (page) => {
        assert.equal(await errorText(page),
                     'Ссылка: «items=0» — количество предметов: целое число от 1 до 30; оставлено 15\n' +
                     'Ссылка: «blessed=2» — Использовать blessed скролы после +3: 0 или 1; оставлено 0.');
        assert.equal(await page.$eval('#SpinEdit4', (input) => input.value), '15');
        assert.equal(await page.$eval('#SpinEdit2', (input) => input.value), '70');
        await page.keyboard.press('Enter');
        assert.equal(await focused(page), 'MaskEdit1');
    }, '#items=0&chance=70&blessed=2'));

    test('a link opened in the same tab sets every field again', () => withPage({}, async (page) => {
        await page.evaluate(() => { location.hash = '#chance=5'; });
        await page.waitForFunction(() => document.getElementById('SpinEdit2').value === '5');
        assert.equal(await page.$eval('#SpinEdit4', (input) => input.value), '15');
    }, '#items=3'));
});

test('the page starts and takes input with the network off', async () => {
    const context = await newTestContext({ serviceWorkers: 'allow' });
    try {
        const page = await openPage(context, site.address);
        await page.evaluate(() => navigator.serviceWorker.ready);
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null ||
                                         (location.reload(), false), null, { timeout: 10000 })
            .catch(() => {});
        await context.setOffline(true);
        const offline = await openPage(context, site.address, '#items=20');
        assert.equal(await offline.$eval('#SpinEdit4', (input) => input.value), '20');
        await offline.keyboard.type('7');
        assert.equal(await describeField(offline, 'MaskEdit1'), '7|00\'000\'000\'000');
        assert.ok(await offline.evaluate(() => document.fonts.check('11px "Wine Tahoma"')));
        // A run, its log in the editor, and the exact odds, all from the kept files.
        await offline.keyboard.press('Escape');
        await offline.click('#Button1');
        await offline.waitForFunction(() => !window.enchantPage.running());
        assert.match(await offline.evaluate(() => window.enchantPage.logText()),
                     /^-------------Старт-------------\n[^]*\n-------------Финиш-------------$/);
        await offline.keyboard.press('F2');
        await offline.waitForSelector('#exact-odds[open] svg');
    } finally {
        await context.close();
    }
});

suite('accessibility', () => {
    async function violations(page) {
        await page.addScriptTag({ path: axeSource });
        const results = await page.evaluate(() => window.axe.run(document));
        return results.violations.map((violation) => `${violation.id}: ${violation.nodes.map((node) => node.target).join(' ')}`);
    }

    test('the window has no violations', () => withPage({}, async (page) => {
        assert.deepEqual(await violations(page), []);
    }));

    test('the error box has no violations', () => withPage({}, async (page) => {
        await play(page, '<Del> <Tab>');
        assert.deepEqual(await violations(page), []);
    }));

    test('the window after a run and both pages of the exact odds have no violations', () => withPage({}, async (page) => {
        await page.click('#Button1');
        await page.waitForFunction(() => !window.enchantPage.running());
        assert.deepEqual(await violations(page), []);
        await page.keyboard.press('F2');
        await page.waitForSelector('#exact-odds[open]');
        assert.deepEqual(await violations(page), [], 'Шансы');
        await page.click('#exact-odds-tab-1');
        assert.deepEqual(await violations(page), [], 'План');
    }, '#item-price=50000&scroll-price=1500&blessed-price=7000&crystals=12&crystal-price=300&items=30&chance=70'));

    test('a phone\'s column has no violations', () => withPage(
        { viewport: { width: 360, height: 740 }, hasTouch: true, isMobile: true },
        async (page) => { assert.deepEqual(await violations(page), []); }));
});
