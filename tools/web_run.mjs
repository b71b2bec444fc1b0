// web-run: plays a key script on the kinelab web page in headless Chromium, as kinelab-run
// plays it headless: the same log lines (console, beep, shot, script-end, exit) and pictures.
//
//   node web_run.mjs --site DIR [--program kinelab|kinelabd|kineintro] [--dir DIR]
//                    [--heap BYTES] [--no-display] [--log FILE] [--final FILE.png]
//                    [--lang CODE] [--profile DIR] [--storage full|blocked] [--browser PATH]
//                    [--timeout SECONDS] SCRIPT
//
// Options take their value as --option=VALUE or --option VALUE, as kinelab-run's do, and
// --heap, --no-display and --lang mean what they mean there: the free heap the program starts
// with, a machine without a usable display, and the language the page tells the program.
// The page comes from the site folder (--site) through the runner itself. --dir gives the page's
// working folder the files of DIR for the run and copies the files the program leaves there
// back into DIR, except the files the runner itself wrote there meanwhile (the log, the shots).
// --profile keeps the browser's storage (and so the working folder) in DIR from
// one run to the next; without it every run starts with a fresh browser. --storage plays a
// browser whose storage refuses every write (full: a quota of one byte) or keeps no site data at
// all (blocked: the profile's setting for cookies and site data, which stays in a --profile).
// The exit code is the program's, as with kinelab-run (3 when the script ran out).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fillStorage, launchBrowser, loadPuppeteer, playScript, sitePage } from './web_site.mjs';

const USAGE =
  'usage: web-run.sh [--program kinelab|kinelabd|kineintro] [--dir DIR] [--heap BYTES] ' +
  '[--no-display] [--log FILE] [--final FILE.png] [--lang CODE] [--profile DIR] ' +
  '[--storage full|blocked] SCRIPT';
const USAGE_EXIT_CODE = 2;

function usage(message) {
  if (message) process.stderr.write(`web-run: ${message}\n`);
  process.stderr.write(USAGE + '\n');
  process.exit(USAGE_EXIT_CODE);
}

function parseArguments(argv) {
  const options = { program: 'kinelab', timeout: 300 };
  const valued = {
    '--site': 'site', '--program': 'program', '--dir': 'dir', '--log': 'log', '--final': 'final',
    '--profile': 'profile', '--browser': 'browser', '--timeout': 'timeout', '--heap': 'heap',
    '--lang': 'lang', '--storage': 'storage',
  };
  for (let i = 0; i < argv.length; ++i) {
    const arg = argv[i];
    const equals = arg.startsWith('--') ? arg.indexOf('=') : -1;
    const name = equals > 0 ? arg.slice(0, equals) : arg;
    if (valued[name]) {
      if (equals > 0) {
        options[valued[name]] = arg.slice(equals + 1);
      } else {
        if (i + 1 >= argv.length) usage(`${arg} needs a value`);
        options[valued[name]] = argv[++i];
      }
    } else if (arg === '--no-display') {
      options.noDisplay = true;
    } else if (arg === '--help') {
      process.stdout.write(USAGE + '\n');
      process.exit(0);
    } else if (arg.startsWith('-')) {
      usage(`unknown option ${arg}`);
    } else if (options.script === undefined) {
      options.script = arg;
    } else {
      usage('more than one script');
    }
  }
  if (!['kinelab', 'kinelabd', 'kineintro'].includes(options.program)) usage(`unknown program ${options.program}`);
  if (options.storage !== undefined && !['full', 'blocked'].includes(options.storage)) {
    usage(`--storage takes full or blocked, not '${options.storage}'`);
  }
  if (!options.script) usage('no script');
  if (!options.site) usage('no site (--site)');
  // A number of bytes, as kinelab-run takes it: digits only.
  if (options.heap !== undefined && !/^[0-9]+$/.test(options.heap)) {
    usage(`--heap needs a number of bytes, not '${options.heap}'`);
  }
  // The page's program counts its heap in a 32-bit long.
  if (options.heap !== undefined && Number(options.heap) > 2147483647) {
    usage(`--heap takes at most 2147483647 bytes in the browser, not '${options.heap}'`);
  }
  options.timeout = Number(options.timeout);
  if (!(options.timeout > 0)) usage('bad --timeout');
  return options;
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  const start = process.cwd();
  const fromStart = file => (path.isAbsolute(file) ? file : path.join(start, file));
  let scriptText;
  try {
    scriptText = fs.readFileSync(fromStart(options.script), 'utf8');
  } catch (error) {
    usage(`cannot read ${options.script}`);
  }
  // The files the runner itself writes during the run (the log, the shots): the copy of the
  // page's folder back into --dir never writes over them.
  const ownFiles = new Set();
  const own = file => ownFiles.add(path.resolve(file));
  let log = null;
  if (options.log) {
    try {
      log = fs.openSync(fromStart(options.log), 'w');
      own(fromStart(options.log));
    } catch (error) {
      usage(`cannot write ${options.log}`);
    }
  }
  let dirFiles = null;
  const dir = options.dir ? fromStart(options.dir) : null;
  if (dir) {
    if (!fs.existsSync(dir) || !fs.statSync(dir).isDirectory()) usage(`cannot enter ${options.dir}`);
    dirFiles = fs.readdirSync(dir)
      .filter(name => fs.statSync(path.join(dir, name)).isFile())
      .map(name => ({ name, data: fs.readFileSync(path.join(dir, name)).toString('base64') }));
  }

  const puppeteer = loadPuppeteer();
  const profile = options.profile ? fromStart(options.profile) : fs.mkdtempSync(path.join(os.tmpdir(), 'kinelab-web-run-'));
  const browser = await launchBrowser(puppeteer, profile, options.browser,
                                      { blockStorage: options.storage === 'blocked' });
  let exitCode = 1;
  try {
    const page = await sitePage(browser, options.site);
    if (options.storage === 'full') await fillStorage(page);
    page.on('console', message => {
      if (message.type() === 'warning' || message.type() === 'error') {
        process.stderr.write(message.text() + '\n');
      } else {
        process.stdout.write(message.text() + '\n');
      }
    });
    const result = await playScript(page, {
      program: options.program, script: scriptText, baseDirectory: start,
      finalShot: options.final ? fromStart(options.final) : '', dirFiles,
      heap: options.heap === undefined ? '' : options.heap, noDisplay: options.noDisplay ? 1 : 0,
      language: options.lang === undefined ? '' : options.lang,
    }, {
      timeoutSeconds: options.timeout,
      log: line => {
        if (log !== null) fs.writeSync(log, line + '\n');
      },
      shot: (file, png) => {
        try {
          own(file);
          fs.writeFileSync(file, png);
        } catch (error) {
          process.stderr.write(`web-run: cannot write ${file}\n`);
        }
      },
    });
    for (const file of result.files) {
      const target = path.join(dir, file.name);
      if (!ownFiles.has(path.resolve(target))) fs.writeFileSync(target, Buffer.from(file.data, 'base64'));
    }
    exitCode = result.code;
  } catch (error) {
    process.stderr.write(`web-run: ${error.message}\n`);
    exitCode = 1;
  } finally {
    await browser.close().catch(() => {});
    if (log !== null) fs.closeSync(log);
    if (!options.profile) fs.rmSync(profile, { recursive: true, force: true });
  }
  process.exit(exitCode);
}

main();
