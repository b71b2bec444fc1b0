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
  '.css': 'text/css', '.json': 'application/json',
};

// The response to one request of the page: a file of the site, or 404.
export function siteResponse(site, url) {
  const root = path.resolve(site);
  const address = new URL(url);
  if (address.origin !== ORIGIN) return { status: 404, body: '' };
  const urlPath = decodeURIComponent(address.pathname);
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

// Headless Chromium on the profile folder.
export function launchBrowser(puppeteer, profile, executablePath) {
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
  await page.setRequestInterception(true);
  page.on('request', request => request.respond(siteResponse(site, request.url())));
  return page;
}
