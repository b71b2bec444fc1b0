// What the page's tests share: the checks and their report, and the page's buttons and status
// line as a user reaches them.
import fs from 'node:fs';
import path from 'node:path';
import { ORIGIN, loadPuppeteer, sitePage } from '../../tools/web_site.mjs';

// The support for a test program run as "node TEST.mjs SITE SCRATCH": it prints "PASS name" or
// "FAIL name: why" for each check, and finish() ends it with the exit code they give.
export function pageTestSupport([site, scratch]) {
  const sourceDir = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
  const puppeteer = loadPuppeteer();
  const pause = ms => new Promise(done => setTimeout(done, ms));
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

  // The page's status line once it says something that matches.
  async function statusMatching(page, pattern) {
    await page.waitForFunction(p => new RegExp(p).test(document.getElementById('status').textContent),
                               { timeout: 20000, polling: 100 }, pattern.source);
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

  // The archives of the page's working folder, as its download list shows them (the folder is
  // made a moment after the program starts: until then the button lists nothing).
  async function listedArchives(page) {
    for (let i = 0; i < 100; ++i) {
      await page.click('#download');
      if (await page.$eval('#downloads', element => !element.hidden)) break;
      await pause(100);
    }
    return page.$$eval('#download-list a', links => links.map(link => link.textContent));
  }

  async function waitForFile(file) {
    for (let i = 0; i < 100 && !fs.existsSync(file); ++i) await pause(100);
    return fs.existsSync(file);
  }

  // The bytes of one archive of the download list, downloaded into the folder downloads.
  async function downloadedArchive(page, name, downloads) {
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    const names = await listedArchives(page);
    if (!names.includes(name)) return null;
    const file = path.join(downloads, name);
    fs.rmSync(file, { force: true });
    const links = await page.$$('#download-list a');
    await links[names.indexOf(name)].click();
    if (!(await waitForFile(file))) return null;
    await pause(200);
    return fs.readFileSync(file);
  }

  // The shipped data files (the top folder's), as the runner's dirFiles give a folder.
  function dataFiles() {
    const folder = path.join(sourceDir, 'data');
    return fs.readdirSync(folder).filter(name => fs.statSync(path.join(folder, name)).isFile())
      .map(name => ({ name, data: fs.readFileSync(path.join(folder, name)).toString('base64') }));
  }

  function finish() {
    process.exit(failures === 0 ? 0 : 1);
  }

  return { site, scratch, sourceDir, puppeteer, pause, check, statusMatching, openPage, listedArchives,
           waitForFile, downloadedArchive, dataFiles, finish };
}
