// Figures of the web page in headless Chromium, for docs/performance.md: the time from the
// start of the page's loading to its first picture (the intro's, and kinelab's with ?nointro),
// and the CPU the page uses while kinelab waits at its main menu and while it plays the plan
// animation of tour case 2, each over SECONDS (20 by default): the page's main thread
// (TaskDuration) and every process of the browser (/proc, user and system time), in CPU
// seconds per second; beside them the same figures of a yardstick page (see yardstick()).
//
//   NODE_PATH=<puppeteer-core's folder> node tools/web_measure.mjs SITE [SECONDS]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { ORIGIN, launchBrowser, loadPuppeteer, sitePage } from './web_site.mjs';

const [site, secondsArgument] = process.argv.slice(2);
const seconds = Number(secondsArgument || 20);
const puppeteer = loadPuppeteer();
const pause = ms => new Promise(done => setTimeout(done, ms));
const ticksPerSecond = 100;  // USER_HZ of /proc/<pid>/stat

// CPU seconds used so far by the browser's processes (every process below it).
function browserCpuSeconds(rootPid) {
  const children = new Map();
  const times = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const parent = Number(fields[1]);
      times.set(Number(entry), Number(fields[11]) + Number(fields[12]));
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch (error) {
      // The process ended meanwhile.
    }
  }
  let ticks = 0;
  const pending = [rootPid];
  while (pending.length > 0) {
    const pid = pending.pop();
    ticks += times.get(pid) || 0;
    pending.push(...(children.get(pid) || []));
  }
  return ticks / ticksPerSecond;
}

async function firstPicture(query) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kinelab-measure-'));
  const browser = await launchBrowser(puppeteer, profile);
  try {
    const results = [];
    // The first load seeds the storage; the later ones find it filled.
    for (let i = 0; i < 4; ++i) {
      const page = await sitePage(browser, site);
      await page.goto(`${ORIGIN}/index.html${query}`);
      await page.waitForFunction(() => document.body.dataset.firstPicture, { timeout: 30000 });
      results.push(Number(await page.evaluate(() => document.body.dataset.firstPicture)));
      await page.close();
    }
    return results;
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// CPU seconds per second over the measured seconds, from two samples.
async function cpuOver(page, pid, seconds) {
  const before = await page.metrics();
  const cpuBefore = browserCpuSeconds(pid);
  await pause(seconds * 1000);
  const after = await page.metrics();
  const cpuAfter = browserCpuSeconds(pid);
  return {
    pageMainThread: (after.TaskDuration - before.TaskDuration) / seconds,
    browserProcesses: (cpuAfter - cpuBefore) / seconds,
  };
}

// The main menu, then the plan animation of tour case 2, reached with keys as a user does.
async function menuAndTour() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kinelab-measure-'));
  const browser = await launchBrowser(puppeteer, profile);
  try {
    const page = await sitePage(browser, site);
    await page.goto(`${ORIGIN}/index.html?nointro`);
    await page.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 30000 });
    const keys = async (...names) => {
      for (const name of names) {
        await pause(1000);
        await page.keyboard.press(name);
      }
    };
    await keys('Enter', 'Enter');
    await pause(2000);
    const pid = browser.process().pid;
    const menu = await cpuOver(page, pid, seconds);
    // Percorso guidato, case 2, its two previews, then the plan animation.
    await keys('ArrowDown', 'ArrowDown', 'Enter', '2', 'Enter', 'Enter');
    await pause(2000);
    const tour = await cpuOver(page, pid, seconds);
    return { menu, tour };
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// The yardstick: the least a page that animates costs in this browser, a page that puts a
// 100x100 rectangle on a 640x350 canvas every 30 ms (the animation's frame), and the same
// page doing nothing.
async function yardstick() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kinelab-measure-'));
  const browser = await launchBrowser(puppeteer, profile);
  const peer = interval => `<!doctype html><body style="margin:0;background:#000">
    <canvas id="c" width="640" height="350" style="width:1016px;height:762px"></canvas><script>
    (() => {
      const context = document.getElementById('c').getContext('2d');
      const picture = new ImageData(100, 100);
      let n = 0;
      if (${interval} > 0) setInterval(() => {
        n += 1;
        for (let i = 0; i < picture.data.length; i += 4) { picture.data[i] = n * 7; picture.data[i + 3] = 255; }
        context.putImageData(picture, (n * 3) % 540, 10);
      }, ${interval});
    })();
    </script></body>`;
  try {
    const pid = browser.process().pid;
    let page = await browser.newPage();
    await page.setViewport({ width: 1024, height: 800 });
    await page.setContent(peer(0));
    await pause(2000);
    const still = await cpuOver(page, pid, seconds);
    await page.close();
    page = await browser.newPage();
    await page.setViewport({ width: 1024, height: 800 });
    await page.setContent(peer(30));
    await pause(2000);
    const moving = await cpuOver(page, pid, seconds);
    return { still, moving };
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

const figures = cpu => `page main thread ${cpu.pageMainThread.toFixed(4)}, ` +
  `all browser processes ${cpu.browserProcesses.toFixed(4)} CPU-s/s`;

const withIntro = await firstPicture('');
const noIntro = await firstPicture('?nointro');
console.log(`first picture, intro (ms, first load then three reloads): ${withIntro.join(' ')}`);
console.log(`first picture, ?nointro (ms, first load then three reloads): ${noIntro.join(' ')}`);
const { menu, tour } = await menuAndTour();
console.log(`main menu over ${seconds} s: ${figures(menu)}`);
console.log(`tour case 2, plan animation, over ${seconds} s: ${figures(tour)}`);
const peer = await yardstick();
console.log(`yardstick, a still page, over ${seconds} s: ${figures(peer.still)}`);
console.log(`yardstick, a 100x100 rectangle every 30 ms, over ${seconds} s: ${figures(peer.moving)}`);
