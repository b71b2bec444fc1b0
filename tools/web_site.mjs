// The kinelab site in headless Chromium, for the browser runner and the page's tests: the
// browser is started on a profile of its own, and the page's requests are answered from the
// site's files by the caller itself, on one fixed origin, so that nothing listens on a port
// and the page's storage is found again by a browser started later on the same profile.
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

export const ORIGIN = 'http://kinelab.localhost';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.css': 'text/css', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml', '.png': 'image/png', '.gif': 'image/gif',
};

// The response to one request of the page: a file of the site, or 404.
export function siteResponse(site, url) {
  const address = new URL(url);
  if (address.origin !== ORIGIN) return { status: 404, body: '' };
  return siteFile(site, address.pathname);
}

// The response for the path of an address (URL-encoded) on a server of the site: its file, or
// 404.
export function siteFile(site, urlPathname) {
  const root = path.resolve(site);
  const urlPath = decodeURIComponent(urlPathname);
  const file = path.resolve(root, '.' + (urlPath.endsWith('/') ? urlPath + 'index.html' : urlPath));
  if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    return { status: 404, body: '' };
  }
  return {
    status: 200,
    contentType: TYPES[path.extname(file)] || 'application/octet-stream',
    body: fs.readFileSync(file),
  };
}

export function loadPuppeteer() {
  const require = createRequire(import.meta.url);
  try {
    return require('puppeteer-core');
  } catch (error) {
    process.stderr.write('kinelab: puppeteer-core is not installed (scripts/packages.sh installs it)\n');
    process.exit(1);
  }
}

// Headless Chromium on the profile folder; with blockStorage the browser keeps no data of any
// site (as with cookies and site data blocked in its settings).
export function launchBrowser(puppeteer, profile, executablePath, { blockStorage = false } = {}) {
  if (blockStorage) {
    const settings = path.join(profile, 'Default', 'Preferences');
    fs.mkdirSync(path.dirname(settings), { recursive: true });
    const preferences = fs.existsSync(settings) ? JSON.parse(fs.readFileSync(settings, 'utf8')) : {};
    preferences.profile = Object.assign({}, preferences.profile, {
      default_content_setting_values: { cookies: 2 },
    });
    fs.writeFileSync(settings, JSON.stringify(preferences));
  }
  return puppeteer.launch({
    executablePath: executablePath || process.env.KINELAB_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--mute-audio', '--no-first-run',
           '--autoplay-policy=no-user-gesture-required', '--disable-background-timer-throttling',
           '--disable-renderer-backgrounding'],
  });
}

// A new page of the browser whose requests the site's files answer.
export async function sitePage(browser, site) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 800 });
  // The runner's answers are the site: no service worker stands between.
  await page.setBypassServiceWorker(true);
  await page.setRequestInterception(true);
  page.on('request', request => request.respond(siteResponse(site, request.url())));
  return page;
}

// Make the site's storage full: every write the page makes from now on is refused, as a full
// quota refuses it (the transaction aborts with QuotaExceededError).
export async function fillStorage(page) {
  const session = await page.createCDPSession();
  await session.send('Storage.overrideQuotaForOrigin', { origin: ORIGIN, quotaSize: 1 });
}

// Play a key script on the page, as the browser runner does: settings are the runner's
// (program, script, baseDirectory, finalShot, dirFiles, heap, noDisplay), log(line) gets each
// line of the run's log and shot(file, pngBytes) each picture. Resolves to the run's end:
// { code, files } with the files of the working folder when dirFiles was given.
export async function playScript(page, settings, { timeoutSeconds = 300, log = () => {}, shot = () => {} } = {}) {
  let finish, failRun;
  const finished = new Promise((done, fail) => {
    finish = done;
    failRun = fail;
  });
  await page.exposeFunction('kinelabRunnerExit', (code, files, error) => finish({ code, files, error }));
  // A program's end unwinds its stack with an ExitStatus: the end itself comes as
  // kinelabRunnerExit.
  page.on('pageerror', error => {
    if (!/^ExitStatus/.test(error.message)) failRun(new Error(`page error: ${error.message}`));
  });
  page.on('error', error => failRun(error));
  await page.exposeFunction('kinelabRunnerLog', line => log(line));
  await page.exposeFunction('kinelabRunnerShot', (file, png) => shot(file, Buffer.from(png, 'base64')));
  await page.evaluateOnNewDocument(values => {
    window.kinelabRunner = values;
  }, settings);
  const timer = setTimeout(() => failRun(new Error(`no end of the program within ${timeoutSeconds} s`)),
                           timeoutSeconds * 1000);
  try {
    await page.goto(`${ORIGIN}/index.html`);
    const result = await finished;
    if (result.error) throw new Error(result.error);
    return { code: result.code, files: result.files };
  } finally {
    clearTimeout(timer);
  }
}
