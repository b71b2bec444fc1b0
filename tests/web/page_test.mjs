// The kinelab page as a user meets it, in headless Chromium: the intro first and then the
// program (or the program alone with ?nointro), an archive put into the working folder from
// the computer (a broken one refused with the reader's message), the archives taken out one
// by one or as a zip, and the working folder found again after a reload.
//
//   node page_test.mjs SITE SCRATCH
//
// Prints "PASS name" or "FAIL name: why" for each check.
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { execFileSync, spawnSync } from 'node:child_process';
import { ORIGIN, launchBrowser, playScript, siteFile, sitePage } from '../../tools/web_site.mjs';
import { pageTestSupport } from './page_support.mjs';

const { site, scratch, sourceDir, puppeteer, pause, check, statusMatching, openPage, listedArchives,
        waitForFile, downloadedArchive, dataFiles, finish } = pageTestSupport(process.argv.slice(2));

async function startOrder() {
  const browser = await launchBrowser(puppeteer, path.join(scratch, 'profile-start'));
  try {
    await check('page_starts_the_intro_and_then_the_program', async () => {
      // The intro waits for a key at its requirement notice, as in the window; once it has
      // ended, the page starts kinelab.
      const page = await openPage(browser, '');
      await page.waitForFunction(() => document.body.dataset.started === 'kineintro', { timeout: 20000, polling: 100 });
      for (let i = 0; i < 60; ++i) {
        if (await page.evaluate(() => document.body.dataset.started) !== 'kineintro') break;
        await page.keyboard.press('Enter');
        await pause(1000);
      }
      const started = await page.evaluate(() => document.body.dataset.started);
      if (started !== 'kineintro kinelab') return `started "${started}"`;
      if (page.kinelabErrors.length > 0) return 'page errors: ' + page.kinelabErrors.join('; ');
      return '';
    });
    await check('nointro_starts_the_program_alone', async () => {
      const page = await openPage(browser, '?nointro');
      await page.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 20000, polling: 100 });
      const started = await page.evaluate(() => document.body.dataset.started);
      return started === 'kinelab' ? '' : `started "${started}"`;
    });
    await check('a_real_key_press_reaches_the_program', async () => {
      // Alt-X on the title page ends kinelab, as in the window: the page reports the end.
      const page = await openPage(browser, '?nointro');
      await page.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 20000, polling: 100 });
      // Each title page takes its key once it is drawn.
      await pause(1000);
      await page.keyboard.press('Enter');
      await pause(1000);
      await page.keyboard.press('Enter');
      await pause(1000);
      await page.keyboard.down('AltLeft');
      await page.keyboard.press('KeyX');
      await page.keyboard.up('AltLeft');
      const text = await statusMatching(page, /terminato/);
      return /terminato\./.test(text) ? '' : `status "${text}"`;
    });
    await check('the_page_says_it_wants_the_keyboard_and_links_the_manual', async () => {
      const page = await openPage(browser, '?nointro');
      const hint = await page.$eval('#hint', element => element.innerText);
      if (!/tastiera/.test(hint)) return `the line under the picture says "${hint}"`;
      const href = await page.$eval('#hint a', link => link.href);
      const manual = await page.goto(href);
      const text = await manual.text();
      if (!manual.ok() || !/<h2[^>]*>Italiano/.test(text)) return `the manual's link gives ${manual.status()}`;
      // Every picture of the manual is on the site.
      const missing = [...text.matchAll(/<img [^>]*src="([^"]+)"/g)].map(m => m[1])
        .filter(src => !fs.existsSync(path.join(site, 'manual', src)));
      return missing.length === 0 ? '' : `pictures missing: ${missing.join(' ')}`;
    });
    await check('an_embedded_page_takes_the_keys_only_after_a_click', async () => {
      // A course page (same origin, as on a school's own server) with the page in a frame and
      // enough text to scroll.
      const host = await sitePage(browser, site);
      await host.goto(`${ORIGIN}/kinelab.css`);
      await host.evaluate(() => {
        document.open();
        document.write('<!doctype html><body style="margin:0"><p>Lezione</p>' +
          '<iframe id="frame" src="/index.html?embed&nointro" style="width:640px;height:480px"></iframe>' +
          '<div style="height:4000px"></div></body>');
        document.close();
      });
      const frameHandle = await host.waitForSelector('#frame');
      const frame = await frameHandle.contentFrame();
      await frame.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 20000, polling: 100 });
      await pause(1500);
      const why = [];
      if (await frame.$eval('#bar', bar => getComputedStyle(bar).display !== 'none')) why.push('the buttons show');
      const box = await frame.$eval('#display', canvas => [canvas.clientWidth, canvas.clientHeight]);
      if (box[0] !== 640 || box[1] !== 480) why.push(`the picture is ${box.join('x')}`);
      // Keys before the click are the course page's: it scrolls, and the program goes on.
      await host.keyboard.press('PageDown');
      await host.keyboard.down('AltLeft');
      await host.keyboard.press('KeyX');
      await host.keyboard.up('AltLeft');
      await pause(800);
      if (await host.evaluate(() => window.scrollY) === 0) why.push('the course page did not scroll');
      if (await frame.evaluate(() => document.body.dataset.state) !== 'running') why.push('a key before the click reached the program');
      // After a click on the picture the keys are the program's: past the title pages, Alt-X
      // in the menu ends it.
      await frameHandle.click();
      for (let i = 0; i < 2; ++i) {
        await pause(1000);
        await host.keyboard.press('Enter');
      }
      await pause(1000);
      await host.keyboard.down('AltLeft');
      await host.keyboard.press('KeyX');
      await host.keyboard.up('AltLeft');
      try {
        await frame.waitForFunction(() => document.body.dataset.state === 'ended', { timeout: 10000, polling: 100 });
      } catch (error) {
        why.push('Alt-X after the click did not reach the program');
      }
      await host.close();
      return why.join('; ');
    });
    await check('the_full_screen_button_and_alt_enter_switch_full_screen', async () => {
      const page = await openPage(browser, '?nointro');
      await page.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 20000, polling: 100 });
      const full = () => page.evaluate(() => document.fullscreenElement !== null);
      await page.click('#fullscreen');
      await pause(500);
      if (!(await full())) return 'the button did not go full screen';
      await page.keyboard.down('AltLeft');
      await page.keyboard.press('Enter');
      await page.keyboard.up('AltLeft');
      await pause(500);
      return (await full()) ? 'Alt+Enter did not leave full screen' : '';
    });
  } finally {
    await browser.close();
  }
}

async function archives() {
  const profile = path.join(scratch, 'profile-archives');
  const downloads = path.join(scratch, 'downloads');
  fs.mkdirSync(downloads, { recursive: true });
  const broken = path.join(scratch, 'rotto.dwg');
  fs.writeFileSync(broken, 'questo non e un corpo\r\n');
  const good = path.join(scratch, 'prova.dwg');
  fs.copyFileSync(path.join(sourceDir, 'data/cubo.dwg'), good);
  const longName = path.join(scratch, 'un-nome-davvero-troppo-lungo.fct');
  fs.copyFileSync(path.join(sourceDir, 'data/centro.fct'), longName);

  let browser = await launchBrowser(puppeteer, profile);
  try {
    const page = await openPage(browser, '?nointro');
    await page.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 20000, polling: 100 });
    // The questions the page asks, each answered yes.
    const asked = [];
    page.on('dialog', dialog => {
      asked.push(dialog.message());
      dialog.accept();
    });
    const input = await page.$('#upload-file');
    const upload = async file => {
      await page.evaluate(() => { document.getElementById('status').textContent = ''; });
      await input.uploadFile(file);
      return statusMatching(page, /Archivio/);
    };
    await check('upload_refuses_an_archive_that_does_not_read', async () => {
      const text = await upload(broken);
      const listed = await page.evaluate(() => document.body.dataset.started);
      if (!/rifiutato: rotto\.dwg/.test(text)) return `status "${text}"`;
      return listed ? '' : 'page lost its program';
    });
    await check('upload_refuses_a_name_the_file_dialogs_cannot_take', async () => {
      const text = await upload(longName);
      return /rifiutato: il nome/.test(text) ? '' : `status "${text}"`;
    });
    await check('upload_puts_a_good_archive_into_the_working_folder', async () => {
      const text = await upload(good);
      return /prova\.dwg caricato/.test(text) ? '' : `status "${text}"`;
    });
    await check('upload_names_an_archive_as_the_save_dialog_would', async () => {
      // The browser's name, and what the status line must say of it.
      const cases = [
        ['città.fct', /^Archivio città\.fct caricato nella cartella di lavoro\.$/],
        ['cubo (1).dwg', /^Archivio cubo \(1\)\.dwg caricato nella cartella di lavoro come cubo\.dwg\.$/],
        ['Cubo Mio.dwg', /^Archivio Cubo Mio\.dwg caricato nella cartella di lavoro come CuboMio\.dwg\.$/],
        ['źaba.fct', /^Archivio źaba\.fct rifiutato: il carattere ź non si può scrivere nel nome\.$/],
      ];
      // cubo.dwg is there already: the page asks before it replaces it.
      asked.length = 0;
      const why = [];
      for (const [name, expected] of cases) {
        const file = path.join(scratch, 'names', name);
        fs.mkdirSync(path.dirname(file), { recursive: true });
        fs.copyFileSync(name.endsWith('.fct') ? path.join(sourceDir, 'data/centro.fct') : good, file);
        const text = await upload(file);
        if (!expected.test(text)) why.push(`${name}: "${text}"`);
      }
      if (asked.length !== 1 || !/cubo\.dwg è già/.test(asked[0])) why.push(`asked: ${asked.join(' | ')}`);
      return why.join('; ');
    });
  } finally {
    await browser.close();
  }

  // A new browser on the same storage: the uploaded archive is there, the broken one is not,
  // and the archives come out one by one or as a zip.
  browser = await launchBrowser(puppeteer, profile);
  try {
    const page = await openPage(browser, '?nointro');
    await page.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 20000, polling: 100 });
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    const names = await listedArchives(page);
    await check('uploaded_archive_is_listed_after_a_reload', async () => {
      if (!names.includes('prova.dwg')) return `listed: ${names.join(' ')}`;
      if (names.includes('rotto.dwg')) return 'the refused archive was kept';
      return '';
    });
    await check('download_lists_every_archive_of_the_working_folder', async () => {
      const shipped = fs.readdirSync(path.join(sourceDir, 'data')).filter(n => /\.(dwg|fct)$/.test(n));
      const expected = [...shipped, 'prova.dwg', 'città.fct', 'CuboMio.dwg'].sort();
      return JSON.stringify(names) === JSON.stringify(expected) ? '' : `listed: ${names.join(' ')}`;
    });
    await check('download_gives_one_archive_as_it_is', async () => {
      const links = await page.$$('#download-list a');
      await links[names.indexOf('prova.dwg')].click();
      const file = path.join(downloads, 'prova.dwg');
      if (!(await waitForFile(file))) return 'no prova.dwg downloaded';
      return Buffer.compare(fs.readFileSync(file), fs.readFileSync(good)) === 0 ? '' : 'prova.dwg changed';
    });
    await check('download_gives_all_archives_as_a_zip', async () => {
      await page.click('#download-zip');
      const zip = path.join(downloads, 'kinelab-archivi.zip');
      if (!(await waitForFile(zip))) return 'no zip downloaded';
      // The zip read by another reader: every archive, with its bytes.
      const listing = execFileSync('python3', ['-c', `
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
bad = z.testzip()
print("bad" if bad else "ok")
for info in z.infolist(): print(info.filename, info.file_size)
print(z.read("cubo.dwg") == open(sys.argv[2], "rb").read())
`, zip, path.join(sourceDir, 'data/cubo.dwg')]).toString().trim().split('\n');
      if (listing[0] !== 'ok') return 'the zip does not read';
      const inZip = listing.slice(1, -1).map(line => line.split(' ')[0]).sort();
      if (JSON.stringify(inZip) !== JSON.stringify(names)) return `zip holds ${inZip.join(' ')}`;
      return listing[listing.length - 1] === 'True' ? '' : 'cubo.dwg changed in the zip';
    });
    await check('f12_downloads_the_screen_as_a_png_of_the_page', async () => {
      await page.click('#download-close');
      await page.keyboard.press('F12');
      const file = path.join(downloads, 'kinelab-shot-000.png');
      if (!(await waitForFile(file))) return 'no kinelab-shot-000.png downloaded';
      await pause(300);
      const png = fs.readFileSync(file);
      const signature = png.subarray(1, 4).toString('latin1');
      const width = png.readUInt32BE(16), height = png.readUInt32BE(20);
      if (signature !== 'PNG') return 'not a PNG';
      // The title page, at the page's own size, as the page shot the manual's picture is
      // made from.
      if (width !== 640 || height !== 350) return `a ${width}x${height} picture`;
      const differing = String(spawnSync('compare', ['-metric', 'AE', file,
        path.join(sourceDir, 'docs/shots/raw/title.png'), 'null:']).stderr).trim();
      if (differing !== '0') return `${differing} pixels differ from docs/shots/raw/title.png`;
      // A palette picture of four bits a pixel, as the programs on the machine write.
      const depth = png[24], colourType = png[25];
      return depth === 4 && colourType === 3 ? '' : `bit depth ${depth}, colour type ${colourType}`;
    });
    await check('shift_f12_records_a_gif_and_shift_f11_saves_a_figure', async () => {
      await page.keyboard.down('Shift');
      await page.keyboard.press('F12');
      await page.keyboard.up('Shift');
      const marked = await page.$eval('#screen span', mark => !mark.hidden && mark.textContent);
      if (marked !== 'REC') return 'no REC while recording';
      await pause(500);
      await page.keyboard.down('Shift');
      await page.keyboard.press('F12');
      await page.keyboard.press('F11');
      await page.keyboard.up('Shift');
      const gif = path.join(downloads, 'kinelab-anim-000.gif');
      const svg = path.join(downloads, 'kinelab-fig-000.svg');
      if (!(await waitForFile(gif))) return 'no kinelab-anim-000.gif downloaded';
      if (!(await waitForFile(svg))) return 'no kinelab-fig-000.svg downloaded';
      await pause(300);
      if (await page.$eval('#screen span', mark => !mark.hidden)) return 'REC stays after the stop';
      const size = String(spawnSync('identify', ['-format', '%w %h ', gif]).stdout).trim();
      if (!size.startsWith('640 480')) return `the GIF reads as ${size}`;
      const figure = fs.readFileSync(svg, 'latin1');
      return figure.includes('viewBox="0 0 640 350"') ? '' : 'the figure is not of the page';
    });
  } finally {
    await browser.close();
  }
}

// Two tabs of the page on one browser. Each plays a key script that types a motion and saves
// it, both at once: two names are both kept, and one name saved by both holds one of the two
// motions whole. A file one tab puts into the folder is in the other tab's folder too, before
// a reload.
async function twoTabs() {
  const profile = path.join(scratch, 'profile-tabs');
  const downloads = path.join(scratch, 'downloads-tabs');
  fs.mkdirSync(downloads, { recursive: true });
  const saveScript = fs.readFileSync(path.join(sourceDir, 'tests/web/save_motion.keys'), 'utf8');
  // The motion saved, under the name given (replacing the archive of that name with replace);
  // z = height instead of 20.
  const saving = (name, height, replace) => saveScript
    .replace(/^line salvata$/m, `line ${name}` + (replace ? '\ntype s' : ''))
    .replace(/^line 20$/m, `line ${height}`);
  const shippedFiles = dataFiles();
  // The first two runs also put a stesso.fct into the folder, which both later runs replace.
  const withOld = [...shippedFiles,
                   { name: 'stesso.fct', data: shippedFiles.find(f => f.name === 'centro.fct').data }];
  const browser = await launchBrowser(puppeteer, profile);
  try {
    // Both tabs at once, each in its working folder as the storage holds it when it starts.
    const play = async (script, shots, dirFiles) => {
      const page = await sitePage(browser, site);
      return playScript(page, { program: 'kinelab', script, baseDirectory: shots, dirFiles, finalShot: '' },
                        { timeoutSeconds: 120 });
    };
    const folders = [path.join(scratch, 'tab1'), path.join(scratch, 'tab2')];
    folders.forEach(folder => fs.mkdirSync(folder, { recursive: true }));
    const runs = await Promise.all([play(saving('tabuno', 20), folders[0], withOld),
                                    play(saving('tabdue', 30), folders[1], withOld)]);
    const again = await Promise.all([play(saving('stesso', 20, true), folders[0], shippedFiles),
                                     play(saving('stesso', 30, true), folders[1], shippedFiles)]);
    const saved = (run, name) => {
      const file = run.files.find(f => f.name === name);
      return file ? Buffer.from(file.data, 'base64') : null;
    };
    const page = await openPage(browser, '?nointro');
    await page.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 20000, polling: 100 });
    await check('two_tabs_saving_two_names_both_keep_them', async () => {
      const why = [];
      for (const [run, name] of [[runs[0], 'tabuno.fct'], [runs[1], 'tabdue.fct']]) {
        if (run.code !== 0) why.push(`the run saving ${name} ended with ${run.code}`);
        const kept = await downloadedArchive(page, name, downloads);
        if (!kept) why.push(`${name} is gone after a reload`);
        else if (!saved(run, name) || Buffer.compare(kept, saved(run, name)) !== 0) why.push(`${name} changed`);
      }
      return why.join('; ');
    });
    await check('two_tabs_saving_one_name_leave_one_whole_file', async () => {
      const first = saved(again[0], 'stesso.fct'), second = saved(again[1], 'stesso.fct');
      if (!first || !second || Buffer.compare(first, second) === 0) return 'the two tabs did not save two motions';
      const kept = await downloadedArchive(page, 'stesso.fct', downloads);
      if (!kept) return 'stesso.fct is gone after a reload';
      return Buffer.compare(kept, first) === 0 || Buffer.compare(kept, second) === 0
        ? '' : `stesso.fct holds neither motion: ${kept.toString('latin1').slice(0, 200)}`;
    });
    await check('a_file_one_tab_stores_comes_into_the_other_tabs_folder', async () => {
      const other = await openPage(browser, '?nointro');
      await other.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 20000, polling: 100 });
      await listedArchives(other);
      const upload = path.join(scratch, 'tabtre.fct');
      fs.copyFileSync(path.join(sourceDir, 'data/centro.fct'), upload);
      const input = await page.$('#upload-file');
      await input.uploadFile(upload);
      await statusMatching(page, /tabtre\.fct caricato/);
      for (let i = 0; i < 50; ++i) {
        if ((await listedArchives(other)).includes('tabtre.fct')) return '';
        await pause(100);
      }
      return 'the other tab does not list tabtre.fct';
    });
  } finally {
    await browser.close();
  }
}

// The storage as students meet it in other browsers: blocked (the page says once that saves
// will not survive a reload, and the folder works in memory), the folder of the earlier page's
// storage brought in, and a store still going on when the page is left.
async function storageStates() {
  let browser = await launchBrowser(puppeteer, path.join(scratch, 'profile-blocked'), undefined,
                                    { blockStorage: true });
  try {
    await check('without_storage_the_page_says_that_saves_will_not_survive', async () => {
      const page = await openPage(browser, '?nointro');
      await page.waitForFunction(() => !document.getElementById('storage-notice').hidden,
                                 { timeout: 20000, polling: 100 });
      const text = await page.$eval('#storage-notice', element => element.textContent);
      if (!/ricaricata/.test(text)) return `the notice says "${text}"`;
      const upload = path.join(scratch, 'memoria.fct');
      fs.copyFileSync(path.join(sourceDir, 'data/centro.fct'), upload);
      await (await page.$('#upload-file')).uploadFile(upload);
      await statusMatching(page, /memoria\.fct caricato/);
      return (await listedArchives(page)).includes('memoria.fct') ? '' : 'the folder lost the upload';
    });
  } finally {
    await browser.close();
  }

  browser = await launchBrowser(puppeteer, path.join(scratch, 'profile-earlier'));
  try {
    await check('the_earlier_pages_folder_is_brought_in_once', async () => {
      // The earlier page kept the folder in Emscripten's IDBFS database "/kinelab".
      const setup = await sitePage(browser, site);
      await setup.goto(`${ORIGIN}/kinelab.css`);
      await setup.evaluate(() => new Promise((resolve, reject) => {
        const request = indexedDB.open('/kinelab', 21);
        request.onupgradeneeded = () => request.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
        request.onerror = () => reject(request.error);
        request.onsuccess = () => {
          const transaction = request.result.transaction('FILE_DATA', 'readwrite');
          const store = transaction.objectStore('FILE_DATA');
          const text = new TextEncoder().encode('tutto il moto di prima\r\n');
          store.put({ timestamp: new Date(), mode: 0o40777 }, '/kinelab');
          store.put({ timestamp: new Date(), mode: 0o100666, contents: text }, '/kinelab/vecchio.fct');
          transaction.oncomplete = () => {
            request.result.close();
            resolve();
          };
        };
      }));
      await setup.close();
      const page = await openPage(browser, '?nointro');
      await page.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 20000, polling: 100 });
      if (!(await listedArchives(page)).includes('vecchio.fct')) return 'vecchio.fct was not brought in';
      const reloaded = await openPage(browser, '?nointro');
      await reloaded.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 20000, polling: 100 });
      if (!(await listedArchives(reloaded)).includes('vecchio.fct')) return 'vecchio.fct is gone after a reload';
      const databases = await reloaded.evaluate(async () => (await indexedDB.databases()).map(d => d.name));
      return databases.includes('/kinelab') ? 'the earlier database is still there' : '';
    });
    await check('leaving_while_a_file_is_stored_asks_first', async () => {
      const page = await openPage(browser, '?nointro');
      await page.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 20000, polling: 100 });
      await listedArchives(page);
      await page.click('#download-close');
      // Another tab holds the storage for a while, so that the upload's store waits for it.
      const holder = await sitePage(browser, site);
      await holder.goto(`${ORIGIN}/kinelab.css`);
      const held = holder.evaluate(() => new Promise(resolve => {
        const request = indexedDB.open('kinelab');
        request.onsuccess = () => {
          const store = request.result.transaction('files', 'readwrite').objectStore('files');
          const until = Date.now() + 4000;
          const spin = () => {
            if (Date.now() < until) store.get('x').onsuccess = spin;
          };
          spin();
          store.transaction.oncomplete = () => resolve();
        };
      }));
      await pause(300);
      const upload = path.join(scratch, 'attesa.fct');
      fs.copyFileSync(path.join(sourceDir, 'data/centro.fct'), upload);
      await (await page.$('#upload-file')).uploadFile(upload);
      await pause(300);
      let asked = '';
      page.on('dialog', dialog => {
        asked = dialog.type();
        dialog.dismiss();
      });
      await page.close({ runBeforeUnload: true });
      await pause(500);
      await held;
      return asked === 'beforeunload' ? '' : `leaving asked ${asked ? 'with a ' + asked : 'nothing'}`;
    });
  } finally {
    await browser.close();
  }
}

// A new version of the site refreshes the shipped files the student never changed and keeps
// the student's own; a page of an older version than the one that filled the folder refreshes
// nothing back. The new version is a copy of the site with cubo.dwg and prisma.dwg changed and
// a new shipped nuovo.fct.
async function siteUpdates() {
  const newer = path.join(scratch, 'site-newer');
  fs.cpSync(site, newer, { recursive: true });
  const data = name => path.join(newer, 'data', name);
  fs.appendFileSync(data('cubo.dwg'), '\r\n');
  fs.appendFileSync(data('prisma.dwg'), '\r\n');
  fs.copyFileSync(data('centro.fct'), data('nuovo.fct'));
  const digest = file => crypto.createHash('sha256').update(fs.readFileSync(file)).digest('hex');
  const sums = fs.readFileSync(data('SHA256SUMS'), 'utf8').trim().split('\n')
    .filter(line => !/  (cubo\.dwg|prisma\.dwg)$/.test(line))
    .concat(['cubo.dwg', 'prisma.dwg', 'nuovo.fct'].map(name => `${digest(data(name))}  ${name}`)).sort();
  fs.writeFileSync(data('SHA256SUMS'), sums.join('\n') + '\n');
  fs.writeFileSync(data('version'), 'kinelab 99.0\n');
  const mine = path.join(scratch, 'updates', 'prisma.dwg');
  fs.mkdirSync(path.dirname(mine), { recursive: true });
  fs.writeFileSync(mine, fs.readFileSync(path.join(sourceDir, 'data/cubo.dwg')));
  const downloads = path.join(scratch, 'downloads-updates');
  fs.mkdirSync(downloads, { recursive: true });

  const browser = await launchBrowser(puppeteer, path.join(scratch, 'profile-updates'));
  const open = async siteDir => {
    const page = await sitePage(browser, siteDir);
    page.on('dialog', dialog => dialog.accept());
    await page.goto(`${ORIGIN}/index.html?nointro`);
    await page.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 20000, polling: 100 });
    await listedArchives(page);
    return page;
  };
  const holds = async (page, name, file) => {
    const bytes = await downloadedArchive(page, name, downloads);
    return bytes !== null && Buffer.compare(bytes, fs.readFileSync(file)) === 0;
  };
  try {
    // The student's own prisma.dwg, put in from the computer.
    const first = await open(site);
    await (await first.$('#upload-file')).uploadFile(mine);
    await statusMatching(first, /prisma\.dwg caricato/);
    await first.close();
    const second = await open(newer);
    await check('a_new_site_refreshes_the_shipped_files_the_student_never_changed', async () => {
      const why = [];
      if (!(await holds(second, 'cubo.dwg', data('cubo.dwg')))) why.push('cubo.dwg is not the new one');
      if (!(await holds(second, 'nuovo.fct', data('nuovo.fct')))) why.push('nuovo.fct did not come');
      if (!(await holds(second, 'prisma.dwg', mine))) why.push('prisma.dwg is no longer the student\'s');
      return why.join('; ');
    });
    await second.close();
    const third = await open(site);
    await check('an_older_site_refreshes_nothing_back', async () => (
      await holds(third, 'cubo.dwg', data('cubo.dwg')) ? '' : 'cubo.dwg went back to the older one'));
  } finally {
    await browser.close();
  }
}

// After one visit the page opens without network, and the student's archives are there. The
// site is served here by a real server (a service worker needs one), which is then stopped.
async function offline() {
  const server = http.createServer((request, response) => {
    const answer = siteFile(site, new URL(request.url, 'http://x').pathname);
    response.writeHead(answer.status, answer.contentType ? { 'Content-Type': answer.contentType } : {});
    response.end(answer.body);
  });
  await new Promise(done => server.listen(0, '127.0.0.1', done));
  const address = `http://127.0.0.1:${server.address().port}`;
  const browser = await launchBrowser(puppeteer, path.join(scratch, 'profile-offline'));
  try {
    const page = await browser.newPage();
    await page.goto(`${address}/index.html?nointro`);
    await page.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 20000, polling: 100 });
    await check('the_page_can_be_installed_and_keeps_the_site', async () => {
      await page.waitForFunction(() => document.body.dataset.offline === 'ready', { timeout: 60000, polling: 100 });
      const manifest = await page.evaluate(async () => {
        const link = document.querySelector('link[rel=manifest]');
        return (await fetch(link.href)).json();
      });
      return manifest.start_url && manifest.icons.length > 0 && manifest.display === 'standalone'
        ? '' : `the manifest is ${JSON.stringify(manifest)}`;
    });
    const upload = path.join(scratch, 'offline', 'lontano.fct');
    fs.mkdirSync(path.dirname(upload), { recursive: true });
    fs.copyFileSync(path.join(sourceDir, 'data/centro.fct'), upload);
    await (await page.$('#upload-file')).uploadFile(upload);
    await statusMatching(page, /lontano\.fct caricato/);
    server.closeAllConnections();
    await new Promise(done => server.close(done));
    await check('offline_the_page_opens_with_the_students_archives', async () => {
      // The server really is gone.
      const served = await fetch(`${address}/kinelab.css`).then(() => true, () => false);
      if (served) return 'the server still answers';
      await page.reload();
      await page.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 20000, polling: 100 });
      const names = await listedArchives(page);
      const why = [];
      if (!names.includes('lontano.fct')) why.push(`listed: ${names.join(' ')}`);
      if (!names.includes('cubo.dwg')) why.push('the shipped archives are missing');
      return why.join('; ');
    });
  } finally {
    await browser.close();
    server.close();
  }
}

await startOrder();
await archives();
await twoTabs();
await storageStates();
await siteUpdates();
await offline();
finish();
