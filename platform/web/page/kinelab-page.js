// The kinelab web page: it starts the intro and then the program, shows their screen on the
// canvas, passes them the keyboard, plays their tones, keeps their working folder in the
// browser's storage, and lets the user take archives out of it and put archives into it.
// The browser runner (scripts/web-run.sh) sets window.kinelabRunner before the page loads:
// then one program plays a key script and the page reports to the runner.
'use strict';

(() => {
  const FOLDER = '/kinelab';
  const FACTORIES = { kinelab: 'createKinelab', kinelabd: 'createKinelabd', kineintro: 'createKineintro' };
  // WebKeyAction::Kind (platform/web/web_keys.h).
  const KEY_NONE = 0, KEY_TOGGLE_FULLSCREEN = 4;
  // WebKeyFlags.
  const SHIFT = 1, CTRL = 2, ALT = 4, ALT_GRAPH = 8, LEFT_ALT = 16, REPEAT = 32;

  const runner = window.kinelabRunner || null;
  const params = new URLSearchParams(location.search);
  // The language the programs are told to speak (their --lang): the runner's, when it names
  // one; without it they speak Italian, as the page does.
  const language = (runner && runner.language) || '';
  // ?embed: the bare picture for a frame in a course page. Until the first click on it the page
  // leaves the keys, the wheel and the sound alone, so that the host page keeps them.
  const embedded = params.has('embed');
  let engaged = !embedded;
  if (embedded) document.body.classList.add('embed');
  const screenBox = document.getElementById('screen');
  const display = document.getElementById('display');
  const statusLine = document.getElementById('status');

  let current = null;      // the program running (its module), or the last one that ran
  let layoutOut = 0;       // six ints in that module's memory for kl_screen_layout
  let leftAlt = false;
  let wake = null;         // ends the program's wait for input

  function say(text) {
    statusLine.textContent = text;
  }

  // ---- the screen ---------------------------------------------------------------

  // The canvas holds the screen enlarged by whole numbers (only the rectangles that changed
  // are put on it), and its style stretches it once to the 4:3 picture, with the one linear
  // step of the window's look: the browser scales it, at no cost to the program.
  function present(heap, pixels, rects, screen, prescale, [x, y, width, height]) {
    // When the first picture came, in milliseconds from the start of the page's loading.
    if (!document.body.dataset.firstPicture) {
      document.body.dataset.firstPicture = String(Math.round(performance.now()));
    }
    const canvasWidth = screen[0] * prescale[0], canvasHeight = screen[1] * prescale[1];
    if (display.width !== canvasWidth || display.height !== canvasHeight) {
      display.width = canvasWidth;
      display.height = canvasHeight;
    }
    const ratio = window.devicePixelRatio || 1;
    const style = display.style;
    style.left = `${x / ratio}px`;
    style.top = `${y / ratio}px`;
    style.width = `${width / ratio}px`;
    style.height = `${height / ratio}px`;
    // Opaque, and drawn without waiting for the page's next frame: the browser then copies
    // less of it at each one.
    const context = display.getContext('2d', { alpha: false, desynchronized: true });
    let at = pixels;
    for (let i = 0; i < rects.length; i += 4) {
      const w = rects[i + 2], h = rects[i + 3];
      const bytes = new Uint8ClampedArray(heap.buffer, at, w * h * 4);
      context.putImageData(new ImageData(bytes, w, h), rects[i], rects[i + 1]);
      at += w * h * 4;
    }
  }

  // The screen's box in device pixels, for the program's layout of the picture in it.
  function boxSize() {
    const ratio = window.devicePixelRatio || 1;
    return [Math.max(1, Math.round(screenBox.clientWidth * ratio)),
            Math.max(1, Math.round(screenBox.clientHeight * ratio))];
  }
  function layoutChanged() {
    const mod = current;
    if (mod && mod.running && typeof mod._kl_output_size === 'function') mod._kl_output_size(...boxSize());
  }
  new ResizeObserver(layoutChanged).observe(screenBox);
  window.addEventListener('resize', layoutChanged);

  // Full screen for the whole page, so that the key bar of a tablet stays at hand.
  function toggleFullscreen() {
    const page = document.documentElement;
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (page.requestFullscreen) {
      page.requestFullscreen().catch(() => say('Lo schermo intero non è disponibile.'));
    } else {
      say('Lo schermo intero non è disponibile.');
    }
    display.focus();
  }
  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);

  function bytesOfBase64(text) {
    const raw = atob(text);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  function base64OfBytes(bytes) {
    let raw = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      raw += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(raw);
  }

  function download(name, blob) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  // ---- the pictures the program takes: F12, Shift+F12 and Shift+F11 -----------------

  const pictureNumbers = {};
  const PICTURE_TYPES = { png: 'image/png', gif: 'image/gif', svg: 'image/svg+xml' };

  // A picture file from the program: the runner writes it where its script said, the page
  // downloads it as NAME-NNN.EXT, numbered kind by kind from 000.
  function savePicture(path, bytes) {
    if (runner) {
      window.kinelabRunnerShot(path, base64OfBytes(bytes));
      return true;
    }
    const base = path.slice(path.lastIndexOf('/') + 1);
    const dot = base.lastIndexOf('.');
    const stem = base.slice(0, dot), type = base.slice(dot + 1);
    pictureNumbers[stem] = (pictureNumbers[stem] || 0) + 1;
    const name = stem + '-' + String(pictureNumbers[stem] - 1).padStart(3, '0') + '.' + type;
    download(name, new Blob([bytes], { type: PICTURE_TYPES[type] || 'application/octet-stream' }));
    return true;
  }

  // While a recording runs, a small red REC stands in the corner of the screen.
  const recordingMark = document.createElement('span');
  recordingMark.textContent = 'REC';
  recordingMark.hidden = true;
  Object.assign(recordingMark.style, {
    position: 'absolute', right: '0.5em', bottom: '0.5em', padding: '0 0.3em',
    color: '#FF5555', background: '#000', font: 'bold 0.8em monospace', pointerEvents: 'none',
  });
  screenBox.appendChild(recordingMark);

  function recording(running, note) {
    recordingMark.hidden = !running;
    if (note) say(note);
  }

  // ---- sound: the window's square wave, through Web Audio --------------------------

  const audio = { context: null, gain: null, oscillator: null, wave: null, hz: 0 };

  function squareWave(context) {
    // The odd harmonics of a unit square wave, (4/pi) sum sin(k x)/k; the browser leaves out
    // those above half its sample rate, as the window's generator does.
    const harmonics = 4096;
    const real = new Float32Array(harmonics);
    const imag = new Float32Array(harmonics);
    for (let k = 1; k < harmonics; k += 2) imag[k] = 4 / (Math.PI * k);
    return context.createPeriodicWave(real, imag, { disableNormalization: true });
  }

  function tone(hz, peak, ramp) {
    if (!audio.context) {
      if (hz === 0 || !engaged) return;
      try {
        audio.context = new AudioContext();
      } catch (error) {
        return;
      }
      audio.wave = squareWave(audio.context);
      audio.gain = audio.context.createGain();
      audio.gain.gain.value = 0;
      audio.gain.connect(audio.context.destination);
    }
    if (hz === audio.hz) return;
    const now = audio.context.currentTime;
    const gain = audio.gain.gain;
    gain.cancelScheduledValues(now);
    gain.setValueAtTime(gain.value, now);
    let start = now;
    if (audio.oscillator) {
      // Fade the old tone out first, so that neither a stop nor a change of pitch clicks.
      gain.linearRampToValueAtTime(0, now + ramp);
      audio.oscillator.stop(now + ramp);
      audio.oscillator = null;
      start = now + ramp;
    }
    audio.hz = hz;
    if (hz === 0) return;
    const oscillator = audio.context.createOscillator();
    oscillator.setPeriodicWave(audio.wave);
    oscillator.frequency.value = hz;
    oscillator.connect(audio.gain);
    oscillator.start(start);
    gain.setValueAtTime(0, start);
    gain.linearRampToValueAtTime(peak, start + ramp);
    audio.oscillator = oscillator;
  }

  function resumeAudio() {
    if (audio.context && audio.context.state === 'suspended') audio.context.resume();
  }

  // ---- waiting ------------------------------------------------------------------

  // The page's body says while the program waits for input (data-waiting), for whoever drives
  // the page from outside.
  function waitForInput(ms) {
    document.body.dataset.waiting = '1';
    return new Promise(done => {
      const timer = setTimeout(finish, ms);
      function finish() {
        clearTimeout(timer);
        if (wake === finish) wake = null;
        delete document.body.dataset.waiting;
        done();
      }
      wake = finish;
    });
  }

  function wakeProgram() {
    if (wake) wake();
  }

  // A turn for the browser without the delay of a timer.
  const channel = new MessageChannel();
  const yields = [];
  channel.port1.onmessage = () => {
    const done = yields.shift();
    if (done) done();
  };
  function yieldToBrowser() {
    return new Promise(done => {
      yields.push(done);
      channel.port2.postMessage(0);
    });
  }

  // ---- calls into the program ------------------------------------------------------

  // Call body with the texts as C strings in the program's memory. The program's exports are
  // called directly: ccall would take a program that waits (for a key, a delay) for one that
  // is in the middle of this call, and hold its end back.
  function withStrings(mod, texts, body) {
    const pointers = texts.map(text => {
      const size = mod.lengthBytesUTF8(text) + 1;
      const pointer = mod._malloc(size);
      mod.stringToUTF8(text, pointer, size);
      return pointer;
    });
    try {
      return body(...pointers);
    } finally {
      pointers.forEach(pointer => mod._free(pointer));
    }
  }

  // ---- the keyboard -------------------------------------------------------------

  function keyDown(event) {
    if (event.code === 'AltLeft') leftAlt = true;
    if (!engaged) return;
    resumeAudio();
    const mod = current;
    if (!mod || !mod.running) return;
    let flags = 0;
    if (event.shiftKey) flags |= SHIFT;
    if (event.ctrlKey) flags |= CTRL;
    if (event.altKey) flags |= ALT;
    if (event.getModifierState && event.getModifierState('AltGraph')) flags |= ALT_GRAPH;
    if (leftAlt) flags |= LEFT_ALT;
    if (event.repeat) flags |= REPEAT;
    const kind = pressKey(mod, event.key, event.code, flags, event.repeat);
    if (kind !== KEY_NONE) event.preventDefault();
  }

  // A key (KeyboardEvent.key and .code, WebKeyFlags) for the program, from the keyboard or the
  // key bar; what it meant (WebKeyAction::Kind).
  function pressKey(mod, key, code, flags, repeat = false) {
    const kind = withStrings(mod, [key, code], (k, c) => mod._kl_key_down(k, c, flags));
    if (kind === KEY_NONE) return kind;
    if (kind === KEY_TOGGLE_FULLSCREEN && !repeat) toggleFullscreen();
    wakeProgram();
    return kind;
  }

  window.addEventListener('keydown', keyDown);
  window.addEventListener('keyup', event => {
    if (event.code === 'AltLeft') leftAlt = false;
  });
  window.addEventListener('blur', () => {
    leftAlt = false;
  });
  // ---- the key bar of a touch screen ------------------------------------------------

  // A device whose pointer is a finger gets the key bar (and keeps it if a mouse comes later).
  const coarse = window.matchMedia ? window.matchMedia('(pointer: coarse)') : null;
  const showKeyBar = () => {
    if (coarse && coarse.matches) document.body.classList.add('touch');
  };
  showKeyBar();
  if (coarse && coarse.addEventListener) coarse.addEventListener('change', showKeyBar);

  // Each button of the bar is the key of that name. It acts on the press, and keeps the focus
  // where it is, so that the device keyboard stays open while the bar is used.
  for (const button of document.querySelectorAll('#keybar button[data-key]')) {
    button.addEventListener('pointerdown', event => {
      event.preventDefault();
      resumeAudio();
      const mod = current;
      if (mod && mod.running) pressKey(mod, button.dataset.key, button.dataset.code || button.dataset.key, 0);
    });
    button.addEventListener('click', event => event.preventDefault());
  }

  // The device keyboard types into a text field whose input goes to the program as keys: the
  // field itself keeps nothing.
  const typed = document.getElementById('typed');
  document.getElementById('typing').addEventListener('click', () => typed.focus());
  typed.addEventListener('beforeinput', event => {
    event.preventDefault();
    const mod = current;
    if (!mod || !mod.running) return;
    if (event.inputType === 'insertText' || event.inputType === 'insertReplacementText') {
      for (const character of event.data || '') pressKey(mod, character, '', 0);
    } else if (event.inputType === 'deleteContentBackward') {
      pressKey(mod, 'Backspace', 'Backspace', 0);
    } else if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
      pressKey(mod, 'Enter', 'Enter', 0);
    }
  });
  // What an input method composed comes as one input at its end.
  typed.addEventListener('input', () => {
    const mod = current;
    if (typed.value && mod && mod.running) {
      for (const character of typed.value) pressKey(mod, character, '', 0);
    }
    typed.value = '';
  });

  // ---- the pointer: button presses, motion and the wheel, in the canvas's pixels -------

  // PointerEvent::Kind and the buttons (platform/pointer.h).
  const BUTTON_DOWN = 0, BUTTON_UP = 1, MOTION = 2, WHEEL = 3;
  const BUTTONS = [1, 2, 3];  // left, middle, right, by the DOM's button numbers
  // Pixels of a wheel's notch as browsers report it when they count in pixels.
  const WHEEL_NOTCH_PIXELS = 100;

  function pointer(kind, event, button, notches) {
    const mod = current;
    if (!mod || !mod.running) return;
    const rect = screenBox.getBoundingClientRect();
    if (rect.width === 0 || rect.height === 0) return;
    const ratio = window.devicePixelRatio || 1;
    const [width, height] = boxSize();
    mod._kl_pointer(kind, (event.clientX - rect.left) * ratio, (event.clientY - rect.top) * ratio,
                    width, height, button, (event.buttons & 1) ? 1 : 0, notches);
    wakeProgram();
  }

  function wheelNotches(event) {
    // Away from the user (deltaY < 0) turns the view in, as a positive notch.
    if (event.deltaY === 0) return 0;
    const steps = event.deltaMode === 0 ? Math.abs(event.deltaY) / WHEEL_NOTCH_PIXELS
                : event.deltaMode === 1 ? Math.abs(event.deltaY) / 3 : Math.abs(event.deltaY);
    return -Math.sign(event.deltaY) * Math.max(1, Math.round(steps));
  }

  // Fingers on the picture: one drags as the left button does, two pinch as the wheel turns
  // (a notch for each PINCH_NOTCH of the distance between them), and a short touch that does
  // not move is a tap, a key where the program waits for one.
  const fingers = new Map();  // pointerId -> { x, y, startX, startY, start }
  const PINCH_NOTCH = 1.15;
  const TAP_MS = 400, TAP_PIXELS = 12;
  let pinchDistance = 0;
  const fingerDistance = () => {
    const [a, b] = [...fingers.values()];
    return Math.hypot(a.x - b.x, a.y - b.y);
  };

  function touchDown(event) {
    fingers.set(event.pointerId, { x: event.clientX, y: event.clientY, startX: event.clientX,
                                   startY: event.clientY, start: performance.now() });
    if (fingers.size === 1) {
      pointer(BUTTON_DOWN, event, BUTTONS[0], 0);
    } else if (fingers.size === 2) {
      // The drag of the first finger ends where it is; the pinch starts.
      const [first] = fingers.keys();
      const one = fingers.get(first);
      pointer(BUTTON_UP, { clientX: one.x, clientY: one.y, buttons: 0 }, BUTTONS[0], 0);
      pinchDistance = fingerDistance();
    }
  }

  function touchMove(event) {
    const finger = fingers.get(event.pointerId);
    if (!finger) return;
    finger.x = event.clientX;
    finger.y = event.clientY;
    if (fingers.size === 1) {
      pointer(MOTION, { clientX: event.clientX, clientY: event.clientY, buttons: 1 }, 0, 0);
    } else if (fingers.size === 2 && pinchDistance > 0) {
      const notches = Math.trunc(Math.log(fingerDistance() / pinchDistance) / Math.log(PINCH_NOTCH));
      if (notches !== 0) {
        pointer(WHEEL, event, 0, notches);
        pinchDistance *= Math.pow(PINCH_NOTCH, notches);
      }
    }
  }

  function touchUp(event) {
    const finger = fingers.get(event.pointerId);
    if (!finger) return;
    const single = fingers.size === 1;
    fingers.delete(event.pointerId);
    if (!single) return;
    pointer(BUTTON_UP, { clientX: event.clientX, clientY: event.clientY, buttons: 0 }, BUTTONS[0], 0);
    const still = Math.hypot(event.clientX - finger.startX, event.clientY - finger.startY) < TAP_PIXELS;
    const mod = current;
    if (still && performance.now() - finger.start < TAP_MS && mod && mod.running && mod._kl_tap()) {
      wakeProgram();
    }
  }

  screenBox.addEventListener('pointerdown', event => {
    if (!engaged) {
      // The first click only takes the keys and the sound over.
      engaged = true;
      document.body.classList.add('engaged');
      display.focus();
      return;
    }
    resumeAudio();
    if (event.pointerType !== 'touch') display.focus();
    try {
      // A drag that leaves the canvas goes on.
      screenBox.setPointerCapture(event.pointerId);
    } catch (error) {
      // A played event has no real pointer to capture.
    }
    if (event.pointerType === 'touch') {
      touchDown(event);
    } else if (BUTTONS[event.button]) {
      pointer(BUTTON_DOWN, event, BUTTONS[event.button], 0);
    }
  });
  screenBox.addEventListener('pointerup', event => {
    if (!engaged) return;
    if (event.pointerType === 'touch') {
      touchUp(event);
    } else if (BUTTONS[event.button]) {
      pointer(BUTTON_UP, event, BUTTONS[event.button], 0);
    }
  });
  screenBox.addEventListener('pointercancel', event => {
    if (event.pointerType === 'touch') fingers.delete(event.pointerId);
  });
  screenBox.addEventListener('pointermove', event => {
    if (!engaged) return;
    if (event.pointerType === 'touch') {
      touchMove(event);
    } else {
      pointer(MOTION, event, 0, 0);
    }
  });
  screenBox.addEventListener('wheel', event => {
    if (!engaged) return;
    event.preventDefault();
    const notches = wheelNotches(event);
    if (notches !== 0) pointer(WHEEL, event, 0, notches);
  }, { passive: false });
  screenBox.addEventListener('contextmenu', event => event.preventDefault());

  // The runner plays a pointer event of its script at the middle of the page pixel (x, y).
  function playPointer(kind, x, y, button, leftHeld, notches) {
    const mod = current;
    if (!mod || !layoutOut) return;
    mod._kl_screen_layout(...boxSize(), 640, 350, layoutOut);
    const [left, top, width, height] = mod.HEAP32.subarray(layoutOut >> 2, (layoutOut >> 2) + 4);
    const rect = screenBox.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const clientX = rect.left + (left + (x + 0.5) * width / 640) / ratio;
    const clientY = rect.top + (top + (y + 0.5) * height / 350) / ratio;
    const init = { clientX, clientY, bubbles: true, cancelable: true, pointerId: 1, isPrimary: true,
                   pointerType: 'mouse', buttons: leftHeld ? 1 : 0 };
    if (kind === WHEEL) {
      display.dispatchEvent(new WheelEvent('wheel', Object.assign(init, {
        deltaY: -notches * WHEEL_NOTCH_PIXELS, deltaMode: 0 })));
      return;
    }
    const type = kind === BUTTON_DOWN ? 'pointerdown' : kind === BUTTON_UP ? 'pointerup' : 'pointermove';
    if (kind !== MOTION) {
      init.button = BUTTONS.indexOf(button);
      if (kind === BUTTON_DOWN) init.buttons = 1 << init.button;
    }
    display.dispatchEvent(new PointerEvent(type, init));
  }

  // The runner plays a key of its script as the keyboard would give it: the left Alt is
  // pressed around an Alt combination.
  function playKey(key, code, flags) {
    const init = {
      key, code, bubbles: true, cancelable: true,
      shiftKey: (flags & SHIFT) !== 0, ctrlKey: (flags & CTRL) !== 0, altKey: (flags & ALT) !== 0,
    };
    const withLeftAlt = (flags & LEFT_ALT) !== 0;
    if (withLeftAlt) {
      window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Alt', code: 'AltLeft', altKey: true }));
    }
    window.dispatchEvent(new KeyboardEvent('keydown', init));
    window.dispatchEvent(new KeyboardEvent('keyup', init));
    if (withLeftAlt) window.dispatchEvent(new KeyboardEvent('keyup', { key: 'Alt', code: 'AltLeft' }));
  }

  // ---- the working folder ---------------------------------------------------------

  // The browser's storage, opened once for every program of the page (null: storage blocked,
  // the folder lives in memory only; kinelab-store.js).
  let store = null;
  const storeReady = KinelabStore.open().then(opened => (store = opened));

  // Say once, where it stays visible, what the page cannot keep.
  let storageNoticeShown = false;
  function storageNotice(text) {
    if (storageNoticeShown) return;
    storageNoticeShown = true;
    const notice = document.getElementById('storage-notice');
    notice.textContent = text;
    notice.hidden = false;
  }
  const NOTICE_NO_STORAGE = 'Il browser non conserva i dati di questa pagina: gli archivi ' +
    'salvati restano solo fino a quando la pagina viene chiusa o ricaricata.';
  const NOTICE_REFUSED = 'Il browser ha rifiutato di conservare un archivio (spazio esaurito?): ' +
    'ciò che non è stato salvato resta solo fino a quando la pagina viene chiusa o ricaricata.';

  // Put a file into a program's folder in one step (a program reading the old one keeps it).
  function putInFolder(mod, name, data) {
    const temporary = FOLDER + '/.kinelab-incoming';
    mod.FS.writeFile(temporary, data);
    mod.FS.rename(temporary, FOLDER + '/' + name);
  }

  // The folder of a program that starts: what the storage holds (with, once, the folder of the
  // earlier page's storage) and the shipped files it lacks or that the site has made anew; for
  // the runner with a folder of its own, that folder's files in place of those of the same
  // names.
  async function openFolder(mod, FS, folder) {
    await storeReady;
    let held = new Map(), record;
    if (!store) {
      storageNotice(NOTICE_NO_STORAGE);
    } else {
      try {
        await store.importOld();
        held = await store.files();
        record = await store.meta(KinelabStore.SHIPPED_KEY);
      } catch (error) {
        console.warn('kinelab: browser storage: ' + error);
        // A record that cannot be read changes nothing: the shipped files are not refreshed.
        record = null;
      }
    }
    const runnerFiles = runner && runner.dirFiles;
    const own = runnerFiles ? runnerFiles.map(f => ({ name: f.name, data: bytesOfBase64(f.data) })) : [];
    const shipped = runnerFiles ? { files: [], record: undefined } : await shippedFiles(held, record);
    for (const file of [...own, ...shipped.files]) held.set(file.name, file.data);
    for (const [name, data] of held) FS.writeFile(folder + '/' + name, data);
    try {
      if (store) {
        for (const file of own) await store.writeOwn(file.name, file.data);
        if (shipped.record !== undefined) {
          await store.write(shipped.files, { [KinelabStore.SHIPPED_KEY]: shipped.record });
        }
      }
    } catch (error) {
      console.warn('kinelab: browser storage: ' + error);
      storageNotice(NOTICE_REFUSED);
    } finally {
      // From now on the folder takes archives from the computer and from other tabs.
      mod.hasFolder = true;
      mod.folderMade();
    }
  }

  // Whether version a ("kinelab 1.2") comes before version b, number by number.
  function olderVersion(a, b) {
    const numbers = text => (String(text).match(/\d+/g) || []).map(Number);
    const [x, y] = [numbers(a), numbers(b)];
    for (let i = 0; i < Math.max(x.length, y.length); ++i) {
      if ((x[i] || 0) !== (y[i] || 0)) return (x[i] || 0) < (y[i] || 0);
    }
    return false;
  }

  // The shipped files to put into a folder that holds held (name -> bytes), by the rule of the
  // native launcher's working folder, with the digests of the shipped files (data/SHA256SUMS)
  // and the record of what was copied in (record: { version, files: name -> digest }; null
  // when it could not be read, undefined when there is none):
  //   nothing of that name: the shipped file goes in and is recorded;
  //   a name that differs only in case: the student's, never touched;
  //   recorded with the shipped digest: nothing to do;
  //   recorded with another digest: unchanged since it went in (a save or an upload of it drops
  //     it from the record in the same transaction), so the new shipped file replaces it,
  //     unless this site is older than the one that filled the folder last;
  //   not recorded: recorded if it is the shipped file, otherwise the student's.
  // Returns the files to put (files) and the record as it then stands (record; undefined when
  // nothing changed).
  async function shippedFiles(held, record) {
    const [sums, version] = await Promise.all([
      fetch('data/SHA256SUMS').then(response => response.text()),
      fetch('data/version').then(response => response.text()).then(text => text.trim()),
    ]);
    const shipped = sums.split('\n').map(line => line.match(/^([0-9a-f]{64})  (.+)$/))
      .filter(match => match && !match[2].includes('/')).map(match => ({ digest: match[1], name: match[2] }));
    const unreadable = record === null;
    const before = record || { version: '', files: {} };
    const older = before.version !== '' && olderVersion(version, before.version);
    const next = { version: older ? before.version : version, files: {} };
    const lower = new Map([...held.keys()].map(name => [name.toLowerCase(), name]));
    const fetchShipped = async name => {
      const response = await fetch('data/' + name);
      if (!response.ok) throw new Error('cannot load data/' + name);
      return new Uint8Array(await response.arrayBuffer());
    };
    const same = (a, b) => a.length === b.length && a.every((byte, i) => byte === b[i]);
    const files = [];
    for (const { name, digest } of shipped) {
      const recorded = before.files[name];
      if (!held.has(name)) {
        if (lower.has(name.toLowerCase())) continue;
        files.push({ name, data: await fetchShipped(name) });
        next.files[name] = digest;
      } else if (unreadable || recorded === digest) {
        if (recorded !== undefined) next.files[name] = recorded;
      } else if (recorded !== undefined) {
        if (older) {
          next.files[name] = recorded;
        } else {
          files.push({ name, data: await fetchShipped(name) });
          next.files[name] = digest;
        }
      } else {
        const data = await fetchShipped(name).catch(() => null);
        if (data && same(data, held.get(name))) next.files[name] = digest;
      }
    }
    const changed = !unreadable && JSON.stringify(next) !== JSON.stringify(before);
    return { files, record: changed ? next : undefined };
  }

  // A program's store of a file (path relative to cwd): kept in the browser's storage before
  // it takes its name; false when the storage refused it. Without storage, and for a file
  // outside the working folder, the program's memory is all there is.
  async function keepFile(cwd, path, data) {
    const full = path.startsWith('/') ? path : cwd.replace(/\/$/, '') + '/' + path;
    const slash = full.lastIndexOf('/');
    await storeReady;
    if (!store || full.slice(0, slash) !== FOLDER) return true;
    try {
      await store.writeOwn(full.slice(slash + 1), data);
      return true;
    } catch (error) {
      console.warn('kinelab: browser storage: ' + error);
      storageNotice(NOTICE_REFUSED);
      return false;
    }
  }

  // The files another tab wrote come into the folder of the program running here.
  storeReady.then(() => {
    if (!store) return;
    store.onChange((name, data) => {
      const mod = current;
      if (mod && mod.running && mod.hasFolder) putInFolder(mod, name, data);
    });
  });

  // Leaving the page while a file is being stored would lose it: the browser asks first.
  window.addEventListener('beforeunload', event => {
    if (store && store.pending > 0) {
      event.preventDefault();
      event.returnValue = '';
    }
  });

  function archiveNames(mod) {
    return mod.FS.readdir(FOLDER).filter(name => /\.(dwg|fct)$/i.test(name)).sort();
  }

  // A zip archive of the files (stored, not compressed: archives are small text files).
  function zipOf(files) {
    const crcTable = new Uint32Array(256);
    for (let n = 0; n < 256; ++n) {
      let c = n;
      for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
      crcTable[n] = c >>> 0;
    }
    const crc32 = bytes => {
      let c = 0xFFFFFFFF;
      for (const b of bytes) c = crcTable[(c ^ b) & 0xFF] ^ (c >>> 8);
      return (c ^ 0xFFFFFFFF) >>> 0;
    };
    const now = new Date();
    const dosTime = (now.getHours() << 11) | (now.getMinutes() << 5) | (now.getSeconds() >> 1);
    const dosDate = ((now.getFullYear() - 1980) << 9) | ((now.getMonth() + 1) << 5) | now.getDate();
    const parts = [], central = [];
    let offset = 0;
    for (const file of files) {
      const name = new TextEncoder().encode(file.name);
      const crc = crc32(file.data);
      const header = (signature, extra) => {
        const view = new DataView(new ArrayBuffer(extra));
        view.setUint32(0, signature, true);
        return view;
      };
      // The names are UTF-8 (general purpose flag bit 11), so that accented names read back.
      const UTF8_NAMES = 0x0800;
      const local = header(0x04034b50, 30);
      local.setUint16(4, 20, true);
      local.setUint16(6, UTF8_NAMES, true);
      local.setUint16(10, dosTime, true);
      local.setUint16(12, dosDate, true);
      local.setUint32(14, crc, true);
      local.setUint32(18, file.data.length, true);
      local.setUint32(22, file.data.length, true);
      local.setUint16(26, name.length, true);
      const entry = header(0x02014b50, 46);
      entry.setUint16(4, 20, true);
      entry.setUint16(6, 20, true);
      entry.setUint16(8, UTF8_NAMES, true);
      entry.setUint16(12, dosTime, true);
      entry.setUint16(14, dosDate, true);
      entry.setUint32(16, crc, true);
      entry.setUint32(20, file.data.length, true);
      entry.setUint32(24, file.data.length, true);
      entry.setUint16(28, name.length, true);
      entry.setUint32(42, offset, true);
      parts.push(local, name, file.data);
      central.push(entry, name);
      offset += 30 + name.length + file.data.length;
    }
    const centralSize = central.reduce((size, part) => size + part.byteLength, 0);
    const end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054b50, true);
    end.setUint16(8, files.length, true);
    end.setUint16(10, files.length, true);
    end.setUint32(12, centralSize, true);
    end.setUint32(16, offset, true);
    return new Blob([...parts, ...central, end], { type: 'application/zip' });
  }

  const downloads = document.getElementById('downloads');
  const downloadList = document.getElementById('download-list');

  document.getElementById('download').addEventListener('click', () => {
    const mod = current;
    if (!mod || !mod.hasFolder) {
      say('La cartella di lavoro non è ancora pronta.');
      return;
    }
    const names = archiveNames(mod);
    if (names.length === 0) {
      say('Nella cartella di lavoro non ci sono archivi.');
      return;
    }
    downloadList.textContent = '';
    for (const name of names) {
      const item = document.createElement('li');
      const link = document.createElement('a');
      link.href = '#';
      link.textContent = name;
      link.addEventListener('click', event => {
        event.preventDefault();
        download(name, new Blob([mod.FS.readFile(FOLDER + '/' + name)]));
      });
      item.appendChild(link);
      downloadList.appendChild(item);
    }
    downloads.hidden = false;
  });
  document.getElementById('download-zip').addEventListener('click', () => {
    const mod = current;
    const files = archiveNames(mod).map(name => ({ name, data: mod.FS.readFile(FOLDER + '/' + name) }));
    download('kinelab-archivi.zip', zipOf(files));
  });
  document.getElementById('download-close').addEventListener('click', () => {
    downloads.hidden = true;
    display.focus();
  });

  // Biggest archive accepted from the computer: far more than any body or motion needs.
  const MAX_UPLOAD_BYTES = 1 << 20;
  const uploadInput = document.getElementById('upload-file');
  document.getElementById('upload').addEventListener('click', () => uploadInput.click());
  uploadInput.addEventListener('change', async () => {
    const file = uploadInput.files[0];
    uploadInput.value = '';
    if (file) say(await putArchive(file.name, new Uint8Array(await file.arrayBuffer())));
    display.focus();
  });

  // Put an archive into the working folder if the program reads it; the message to show.
  async function putArchive(fileName, data) {
    const mod = current;
    if (!mod || !mod.running || typeof mod._kl_check_archive !== 'function') {
      return 'Gli archivi si caricano mentre il programma è in funzione.';
    }
    // Until the folder is made, an archive put in would be written over by it.
    await mod.folderReady;
    // The name the save dialog would store, or why there is none.
    const answer = withStrings(mod, [fileName], name => mod.UTF8ToString(mod._kl_upload_name(name)));
    if (answer[0] !== '+') return `Archivio ${fileName} rifiutato: ${answer.slice(1)}.`;
    const name = answer.slice(1);
    if (data.length > MAX_UPLOAD_BYTES) {
      return `Archivio ${fileName} rifiutato: è troppo grande per un corpo o un moto.`;
    }
    const checkFolder = '/kinelab-check';
    if (!mod.FS.analyzePath(checkFolder).exists) mod.FS.mkdir(checkFolder);
    const checkPath = checkFolder + '/' + name;
    mod.FS.writeFile(checkPath, data);
    let message;
    try {
      message = withStrings(mod, [checkPath], path => mod.UTF8ToString(mod._kl_check_archive(path)));
    } finally {
      mod.FS.unlink(checkPath);
    }
    if (message) return `Archivio ${fileName} rifiutato: ${message.split(checkPath).join(name)}`;
    const existing = mod.FS.readdir(FOLDER).find(other => other.toLowerCase() === name.toLowerCase());
    if (existing && !(runner || confirm(`${existing} è già nella cartella di lavoro: sostituirlo?`))) {
      return `Archivio ${fileName} non caricato.`;
    }
    const stored = existing || name;
    if (!(await keepFile(FOLDER, stored, data))) {
      return `Archivio ${fileName} non caricato: il browser ha rifiutato di conservarlo.`;
    }
    putInFolder(mod, stored, data);
    return stored === fileName ? `Archivio ${stored} caricato nella cartella di lavoro.`
                               : `Archivio ${fileName} caricato nella cartella di lavoro come ${stored}.`;
  }

  // ---- the programs ---------------------------------------------------------------

  function loadScript(url) {
    return new Promise((done, fail) => {
      const script = document.createElement('script');
      script.src = url;
      script.onload = done;
      script.onerror = () => fail(new Error('cannot load ' + url));
      document.head.appendChild(script);
    });
  }

  const page = {
    runner, present, boxSize, tone, waitForInput, yieldToBrowser, playKey, playPointer, keepFile,
    runnerLog(line) {
      if (window.kinelabRunnerLog) window.kinelabRunnerLog(line);
    },
    savePicture, recording,
  };

  // Run one program to its end; its exit code. The page's body tells which programs started
  // and whether the last one still runs.
  async function run(name) {
    await loadScript(name + '.js');
    document.body.dataset.started = ((document.body.dataset.started || '') + ' ' + name).trim();
    document.body.dataset.state = 'running';
    return new Promise((done, fail) => {
      const mod = {
        arguments: language ? ['--lang=' + language] : [],
        kinelabPage: Object.assign({}, page, {
          // The folder is made before the program's first wait.
          openFolder: (FS, folder) => openFolder(mod, FS, folder),
        }),
        print: line => console.log(line),
        printErr: line => console.warn(line),
        onExit: code => {
          mod.running = false;
          document.body.dataset.state = 'ended';
          done(code);
        },
        onAbort: what => {
          mod.running = false;
          fail(new Error(String(what)));
        },
      };
      mod.running = true;
      mod.folderReady = new Promise(done => {
        mod.folderMade = done;
      });
      mod.preRun = [() => {
        current = mod;
        layoutOut = 0;
      }];
      mod.onRuntimeInitialized = () => {
        layoutOut = mod._malloc(24);
      };
      window[FACTORIES[name]](mod).catch(fail);
    });
  }

  // The files of the working folder, for the runner to take back.
  function folderFiles(mod) {
    return mod.FS.readdir(FOLDER)
      .filter(name => mod.FS.isFile(mod.FS.stat(FOLDER + '/' + name).mode))
      .map(name => ({ name, data: base64OfBytes(mod.FS.readFile(FOLDER + '/' + name)) }));
  }

  async function start() {
    const asked = runner ? runner.program : params.get('program');
    const program = FACTORIES[asked] ? asked : 'kinelab';
    const intro = !runner && !params.has('nointro') && program !== 'kineintro';
    try {
      if (intro) await run('kineintro');
      const code = await run(program);
      if (runner) {
        window.kinelabRunnerExit(code, runner.dirFiles ? folderFiles(current) : []);
      } else {
        say(code === 0 ? 'Programma terminato. Ricaricare la pagina per ricominciare.'
                       : `Programma terminato con il codice ${code}. Ricaricare la pagina per ricominciare.`);
      }
    } catch (error) {
      if (runner) {
        window.kinelabRunnerExit(-1, [], String(error && error.stack || error));
      } else {
        say('Errore: ' + error.message);
      }
    }
  }

  // A program's end unwinds its stack with an ExitStatus, which may surface from a wait's
  // promise: it is the end that onExit reports, not an error of the page.
  const isExit = reason => reason && reason.name === 'ExitStatus';
  window.addEventListener('unhandledrejection', event => {
    if (isExit(event.reason)) event.preventDefault();
  });
  window.addEventListener('error', event => {
    if (isExit(event.error)) event.preventDefault();
  });

  // Offline: the service worker keeps the site (sw.js); at each start it fetches the site
  // again, and says when the whole site is kept (the body's data-offline).
  if ('serviceWorker' in navigator && !runner) {
    navigator.serviceWorker.addEventListener('message', event => {
      if (event.data === 'cached') document.body.dataset.offline = 'ready';
    });
    navigator.serviceWorker.register('sw.js')
      .then(() => navigator.serviceWorker.ready)
      .then(registration => registration.active.postMessage('refresh'))
      .catch(error => console.warn('kinelab: no offline copy of the site: ' + error));
  }

  if (!embedded) display.focus();
  start();
})();
