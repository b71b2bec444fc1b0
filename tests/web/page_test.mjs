// The kinelab page as a user meets it, in headless Chromium: the intro first and then the
// program (or the program alone with ?nointro), an archive put into the working folder from
// the computer (a broken one refused with the reader's message), the archives taken out one
// by one or as a zip, and the working folder found again after a reload.
//
//   node page_test.mjs SITE SCRATCH
//
// Prints "PASS name" or "FAIL name: why" for each check.
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync, spawnSync } from 'node:child_process';
import { ORIGIN, launchBrowser, loadPuppeteer, sitePage } from '../../tools/web_site.mjs';

const [site, scratch] = process.argv.slice(2);
const sourceDir = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
let failures = 0;

function report(name, why) {
  if (why) {
    failures += 1;
    console.log(`FAIL ${name}: ${why}`);
  } else {
    console.log(`PASS ${name}`);
  }
}

async function check(name, body) {
  try {
    report(name, await body());
  } catch (error) {
    report(name, String(error && error.message || error));
  }
}

const puppeteer = loadPuppeteer();
const pause = ms => new Promise(done => setTimeout(done, ms));

// The page's status line once it says something that matches.
async function statusMatching(page, pattern) {
  await page.waitForFunction(p => new RegExp(p).test(document.getElementById('status').textContent),
                             { timeout: 20000 }, pattern.source);
  return page.$eval('#status', element => element.textContent);
}

async function openPage(browser, query) {
  const page = await sitePage(browser, site);
  const errors = [];
  page.on('pageerror', error => {
    if (!/^ExitStatus/.test(error.message)) errors.push(error.message);
  });
  await page.goto(`${ORIGIN}/index.html${query}`);
  page.kinelabErrors = errors;
  return page;
}

async function startOrder() {
  const browser = await launchBrowser(puppeteer, path.join(scratch, 'profile-start'));
  try {
    await check('page_starts_the_intro_and_then_the_program', async () => {
      // The intro waits for a key at its requirement notice, as in the window; once it has
      // ended, the page starts kinelab.
      const page = await openPage(browser, '');
      await page.waitForFunction(() => document.body.dataset.started === 'kineintro', { timeout: 20000 });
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
      await page.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 20000 });
      const started = await page.evaluate(() => document.body.dataset.started);
      return started === 'kinelab' ? '' : `started "${started}"`;
    });
    await check('a_real_key_press_reaches_the_program', async () => {
      // Alt-X on the title page ends kinelab, as in the window: the page reports the end.
      const page = await openPage(browser, '?nointro');
      await page.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 20000 });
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
  const longName = path.join(scratch, 'nome-troppo-lungo.fct');
  fs.copyFileSync(path.join(sourceDir, 'data/centro.fct'), longName);

  let browser = await launchBrowser(puppeteer, profile);
  try {
    const page = await openPage(browser, '?nointro');
    await page.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 20000 });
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
  } finally {
    await browser.close();
  }

  // A new browser on the same storage: the uploaded archive is there, the broken one is not,
  // and the archives come out one by one or as a zip.
  browser = await launchBrowser(puppeteer, profile);
  try {
    const page = await openPage(browser, '?nointro');
    await page.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 20000 });
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    // The working folder is mounted a moment after the program starts: until then the button
    // says so and lists nothing.
    for (let i = 0; i < 100; ++i) {
      await page.click('#download');
      if (await page.$eval('#downloads', element => !element.hidden)) break;
      await pause(100);
    }
    const names = await page.$$eval('#download-list a', links => links.map(link => link.textContent));
    await check('uploaded_archive_is_listed_after_a_reload', async () => {
      if (!names.includes('prova.dwg')) return `listed: ${names.join(' ')}`;
      if (names.includes('rotto.dwg')) return 'the refused archive was kept';
      return '';
    });
    await check('download_lists_every_archive_of_the_working_folder', async () => {
      const shipped = fs.readdirSync(path.join(sourceDir, 'data')).filter(n => /\.(dwg|fct)$/.test(n));
      const expected = [...shipped, 'prova.dwg'].sort();
      return JSON.stringify(names) === JSON.stringify(expected) ? '' : `listed: ${names.join(' ')}`;
    });
    const waitForFile = async file => {
      for (let i = 0; i < 100 && !fs.existsSync(file); ++i) await pause(100);
      return fs.existsSync(file);
    };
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

await startOrder();
await archives();
process.exit(failures === 0 ? 0 : 1);
