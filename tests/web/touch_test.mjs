// The kinelab page on a touch screen (headless Chromium emulating a tablet: touch events, no
// mouse, no keyboard): a student taps through the intro and the title pages, reaches the
// animation of tour case 3 with the key bar, pauses it and turns it with a finger, zooms it with
// two, swipes sideways without leaving the page, then types a motion and its name through the
// key bar and the device keyboard and saves it. The saved motion must be the one the same keys
// save when a key script types them.
//
//   node touch_test.mjs SITE SCRATCH
//
// Prints "PASS name" or "FAIL name: why" for each check.
import fs from 'node:fs';
import path from 'node:path';
import { ORIGIN, launchBrowser, playScript, sitePage } from '../../tools/web_site.mjs';
import { pageTestSupport } from './page_support.mjs';

const { site, scratch, sourceDir, puppeteer, pause, check, openPage, listedArchives, downloadedArchive,
        dataFiles, finish } = pageTestSupport(process.argv.slice(2));

const browser = await launchBrowser(puppeteer, path.join(scratch, 'profile-touch'));
try {
  const page = await sitePage(browser, site);
  await page.setViewport({ width: 1024, height: 768, hasTouch: true, isMobile: true });
  const errors = [];
  page.on('pageerror', error => {
    if (!/^ExitStatus/.test(error.message)) errors.push(error.message);
  });
  await page.goto(`${ORIGIN}/index.html`);
  const session = await page.createCDPSession();

  // Until the program waits for input (a read, or a poll with nothing to do), or for a while
  // (a screen that polls between delays never says it waits).
  const waiting = async () => {
    await page.waitForFunction(() => document.body.dataset.waiting === '1', { timeout: 3000, polling: 50 })
      .catch(() => {});
    await pause(100);
  };
  const picture = async () => (await page.$('#display')).boundingBox();
  const tapPicture = async () => {
    const box = await picture();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  };
  // A key of the bar, by its label, once the program waits for input (now: at once, for a
  // drawing that never stops to wait).
  const bar = async (label, now = false) => {
    if (!now) await waiting();
    const buttons = await page.$$('#keybar button[data-key]');
    for (const button of buttons) {
      if (await button.evaluate(b => b.textContent) === label) {
        await button.tap();
        await pause(150);
        return;
      }
    }
    throw new Error(`no key ${label} on the bar`);
  };
  // Text through the device keyboard (input as an on-screen keyboard gives it, without key
  // events), then Invio on the bar.
  const type = async (text, enter = true) => {
    await waiting();
    await (await page.$('#typing')).tap();
    for (const character of text) {
      await page.keyboard.sendCharacter(character);
      await pause(60);
    }
    if (enter) await bar('Invio');
  };
  // A tap on each of count pages that wait for a key.
  const tapPages = async count => {
    for (let i = 0; i < count; ++i) {
      await waiting();
      await pause(300);
      await tapPicture();
    }
  };
  // From an animation through the drawings that follow it (the other animation or the axodes,
  // then the polhodes), Esc on each once it has had a moment.
  const leaveDrawings = async () => {
    await bar('Esc', true);
    for (let i = 0; i < 4; ++i) {
      await pause(1500);
      await bar('Esc', true);
    }
  };
  const shot = async () => (await page.$('#display')).screenshot();
  const touches = points => points.map(([x, y], id) => ({ x, y, id }));
  const touch = (type, points) => session.send('Input.dispatchTouchEvent', { type, touchPoints: touches(points) });

  await check('touch_screen_shows_the_key_bar', async () => {
    const shown = await page.$eval('#keybar', bar => getComputedStyle(bar).display !== 'none');
    const style = await page.$eval('#screen', box => getComputedStyle(box).touchAction);
    return shown && style === 'none' ? '' : `key bar shown: ${shown}, touch-action of the picture: ${style}`;
  });

  await check('taps_go_through_the_intro_and_the_title_pages', async () => {
    // The intro waits for a key at its last page.
    for (let i = 0; i < 60; ++i) {
      if (await page.evaluate(() => document.body.dataset.started) === 'kineintro kinelab') break;
      if (await page.evaluate(() => document.body.dataset.waiting === '1')) await tapPicture();
      await pause(500);
    }
    const started = await page.evaluate(() => document.body.dataset.started);
    if (started !== 'kineintro kinelab') return `started "${started}"`;
    await tapPages(2);
    return '';
  });

  let paused = null;
  await check('the_key_bar_reaches_the_animation_of_tour_case_3_and_pauses_it', async () => {
    // Percorso guidato, case 3, its two previews (a tap each), then the plan animation and,
    // after Esc, the axonometric one.
    for (const label of ['↓', '↓', 'Invio', '↓', '↓', 'Invio']) await bar(label);
    await tapPages(2);
    await pause(1500);
    await bar('Esc', true);
    await pause(2000);
    await bar('Spazio', true);
    await pause(800);
    paused = await shot();
    await pause(1000);
    return Buffer.compare(paused, await shot()) === 0 ? '' : 'the picture still moves after Spazio';
  });

  let turned = null;
  await check('a_finger_drag_turns_the_paused_animation', async () => {
    const box = await picture();
    const x = box.x + box.width / 2, y = box.y + box.height / 2;
    await touch('touchStart', [[x, y]]);
    for (let k = 1; k <= 10; ++k) {
      await touch('touchMove', [[x + 12 * k, y + 4 * k]]);
      await pause(30);
    }
    await touch('touchEnd', []);
    await pause(800);
    turned = await shot();
    return Buffer.compare(paused, turned) !== 0 ? '' : 'the picture did not turn';
  });

  await check('a_two_finger_pinch_zooms_it', async () => {
    const box = await picture();
    const x = box.x + box.width / 2, y = box.y + box.height / 2;
    await touch('touchStart', [[x - 40, y], [x + 40, y]]);
    for (let k = 1; k <= 10; ++k) {
      await touch('touchMove', [[x - 40 - 15 * k, y], [x + 40 + 15 * k, y]]);
      await pause(30);
    }
    await touch('touchEnd', []);
    await pause(800);
    return Buffer.compare(turned, await shot()) !== 0 ? '' : 'the picture did not zoom';
  });

  await check('a_sideways_swipe_leaves_the_page_in_place', async () => {
    const before = await page.evaluate(() => [location.href, history.length]);
    const box = await picture();
    await session.send('Input.synthesizeScrollGesture', {
      x: Math.round(box.x + box.width - 20), y: Math.round(box.y + box.height / 2),
      xDistance: 600, yDistance: 0, gestureSourceType: 'touch', speed: 2000,
    });
    await pause(800);
    const after = await page.evaluate(() => [location.href, history.length, window.scrollX, window.scrollY,
                                             document.body.dataset.state]);
    const why = [];
    if (after[0] !== before[0] || after[1] !== before[1]) why.push(`the page went to ${after[0]}`);
    if (after[2] !== 0 || after[3] !== 0) why.push(`the page scrolled to ${after[2]},${after[3]}`);
    if (after[4] !== 'running') why.push('the program is gone');
    const overscroll = await page.evaluate(() => getComputedStyle(document.body).overscrollBehaviorX);
    if (overscroll !== 'none') why.push(`overscroll-behavior-x is ${overscroll}`);
    return why.join('; ');
  });

  await check('a_motion_typed_with_the_key_bar_and_the_device_keyboard_is_saved', async () => {
    // Out of the tour cycle (both animations, the axodes and the polhodes) to the end of the
    // program, then the page anew, past its title pages.
    await leaveDrawings();
    await bar('S');
    await bar('Invio');
    await page.waitForFunction(() => document.body.dataset.state === 'ended', { timeout: 20000, polling: 100 });
    await page.goto(`${ORIGIN}/index.html?nointro`);
    await page.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 20000, polling: 100 });
    await tapPages(2);
    // The keys of tests/web/save_motion.keys from the main menu on, the motion saved as
    // "toccata".
    for (const label of ['↓', '↓', '↓', 'Invio']) await bar(label);
    await type('e', false);
    await bar('Invio');
    await type('cubo');
    await type('na', false);
    await type('5');
    const laws = [['l', '0.5', '0'], ['l', '0', '0.4'], ['l', '2', '0'], ['s', '0.5', '0', '10', '0'],
                  ['l', '0', '0'], ['l', '0', '20']];
    for (const [kind, ...numbers] of laws) {
      await type(kind, false);
      for (const number of numbers) await type(number);
    }
    for (const label of ['↓', '↓', '↓', '↓', 'Invio', 'N', 'N', 'Invio']) await bar(label);
    await pause(3000);
    await leaveDrawings();
    await bar('S');
    await bar('S');
    await type('toccata');
    await bar('Invio');
    await page.waitForFunction(() => document.body.dataset.state === 'ended', { timeout: 20000, polling: 100 });

    // The same keys as a key script, in a tab of the same browser.
    const script = fs.readFileSync(path.join(sourceDir, 'tests/web/save_motion.keys'), 'utf8')
      .replace(/^line salvata$/m, 'line scritta');
    const dirFiles = dataFiles();
    const run = await playScript(await sitePage(browser, site),
                                 { program: 'kinelab', script, baseDirectory: scratch, dirFiles, finalShot: '' },
                                 { timeoutSeconds: 120 });
    const expected = run.files.find(file => file.name === 'scritta.fct');
    const downloads = path.join(scratch, 'downloads-touch');
    fs.mkdirSync(downloads, { recursive: true });
    const reloaded = await openPage(browser, '?nointro');
    await reloaded.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 20000, polling: 100 });
    await listedArchives(reloaded);
    const saved = await downloadedArchive(reloaded, 'toccata.fct', downloads);
    if (!saved) return 'toccata.fct is not in the working folder';
    if (!expected) return 'the key script saved nothing';
    return Buffer.compare(saved, Buffer.from(expected.data, 'base64')) === 0
      ? '' : `toccata.fct holds ${saved.toString('latin1').slice(0, 300)}`;
  });

  await check('the_touch_session_made_no_page_error', async () => (errors.length ? errors.join('; ') : ''));
} finally {
  await browser.close();
}
finish();
