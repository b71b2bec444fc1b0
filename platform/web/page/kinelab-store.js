// The working folder's store in the browser: one IndexedDB record per file, written file by
// file when the file changes, so that tabs of the page on one browser never write over each
// other's files. A write is done when its transaction has committed; a refused one (a full
// quota, an aborted transaction, storage blocked) is reported to the caller. Every tab is told
// of the files another tab wrote (BroadcastChannel), so that its folder shows them too.
'use strict';

window.KinelabStore = (() => {
  const DATABASE = 'kinelab';
  const VERSION = 1;
  const FILES = 'files';  // name as on disk -> Uint8Array
  const META = 'meta';    // the records of the page's own (see the keys below)
  // The shipped files as the store got them (the refresh rule, kinelab-page.js).
  const SHIPPED_KEY = 'shipped';
  // Where the earlier page kept the folder: Emscripten's IDBFS, one record per path.
  const OLD_DATABASE = '/kinelab';
  const OLD_STORE = 'FILE_DATA';
  const OLD_FOLDER = '/kinelab/';
  const REGULAR_FILE = 0o100000, FILE_TYPE = 0o170000;
  // A write whose transaction says nothing for this long is taken as refused: the program
  // must not wait on it for good.
  const WRITE_TIMEOUT_MS = 20000;
  const CHANNEL = 'kinelab-files';

  function done(request) {
    return new Promise((resolve, reject) => {
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }

  function committed(transaction) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        try {
          transaction.abort();
        } catch (error) {
          // It ended meanwhile.
        }
        reject(new Error('the browser\'s storage did not answer'));
      }, WRITE_TIMEOUT_MS);
      transaction.oncomplete = () => {
        clearTimeout(timer);
        resolve();
      };
      transaction.onabort = () => {
        clearTimeout(timer);
        reject(transaction.error || new Error('the write was aborted'));
      };
    });
  }

  function openDatabase() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open(DATABASE, VERSION);
      request.onupgradeneeded = () => {
        request.result.createObjectStore(FILES);
        request.result.createObjectStore(META);
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new Error('the storage is held by an older page'));
    });
  }

  // The files of the earlier page's database, or null when there is none. Opening a database
  // that does not exist would make one: the upgrade that such an open starts is aborted.
  function oldFiles() {
    return new Promise(resolve => {
      let request;
      try {
        request = indexedDB.open(OLD_DATABASE);
      } catch (error) {
        resolve(null);
        return;
      }
      request.onupgradeneeded = () => request.transaction.abort();
      request.onerror = () => resolve(null);
      request.onsuccess = async () => {
        const db = request.result;
        try {
          if (!db.objectStoreNames.contains(OLD_STORE)) {
            resolve([]);
            return;
          }
          const store = db.transaction(OLD_STORE, 'readonly').objectStore(OLD_STORE);
          const [keys, values] = await Promise.all([done(store.getAllKeys()), done(store.getAll())]);
          const files = [];
          keys.forEach((key, i) => {
            const entry = values[i];
            const name = String(key).startsWith(OLD_FOLDER) ? String(key).slice(OLD_FOLDER.length) : '';
            if (name && !name.includes('/') && entry && entry.contents &&
                (entry.mode & FILE_TYPE) === REGULAR_FILE) {
              files.push({ name, data: new Uint8Array(entry.contents) });
            }
          });
          resolve(files);
        } catch (error) {
          resolve(null);
        } finally {
          db.close();
        }
      };
    });
  }

  class Store {
    constructor(db) {
      this.db = db;
      this.pending = 0;
      this.listeners = [];
      this.channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(CHANNEL) : null;
      if (this.channel) {
        this.channel.onmessage = async event => {
          const name = event.data && event.data.name;
          if (typeof name !== 'string') return;
          const data = await this.read(name).catch(() => undefined);
          if (data) this.listeners.forEach(listener => listener(name, data));
        };
      }
      // Another tab of a newer page may need the database changed: this one lets it go.
      db.onversionchange = () => db.close();
    }

    // Call listener(name, data) when another tab wrote a file.
    onChange(listener) {
      this.listeners.push(listener);
    }

    // Every file: a Map from name to bytes.
    async files() {
      const store = this.db.transaction(FILES, 'readonly').objectStore(FILES);
      const [keys, values] = await Promise.all([done(store.getAllKeys()), done(store.getAll())]);
      return new Map(keys.map((key, i) => [key, values[i]]));
    }

    async read(name) {
      return done(this.db.transaction(FILES, 'readonly').objectStore(FILES).get(name));
    }

    async meta(key) {
      return done(this.db.transaction(META, 'readonly').objectStore(META).get(key));
    }

    // Write files ({name, data}) and meta records ({key: value}) in one transaction; done
    // when it has committed. The other tabs are told of each file.
    async write(files, meta = {}) {
      await this.transact(files, transaction => {
        for (const [key, value] of Object.entries(meta)) transaction.objectStore(META).put(value, key);
      });
    }

    // A file the user wrote (a save, an upload): from now on it is theirs, and no new version
    // of the shipped files replaces it. The record of the shipped files changes in the same
    // transaction, so that a refused write changes neither.
    async writeOwn(name, data) {
      await this.transact([{ name, data }], transaction => {
        const meta = transaction.objectStore(META);
        const request = meta.get(SHIPPED_KEY);
        request.onsuccess = () => {
          const shipped = request.result;
          if (shipped && shipped.files && Object.hasOwn(shipped.files, name)) {
            delete shipped.files[name];
            meta.put(shipped, SHIPPED_KEY);
          }
        };
      });
    }

    // Put the files and do more (more(transaction)) in one read-write transaction.
    async transact(files, more) {
      this.pending += 1;
      try {
        const transaction = this.db.transaction([FILES, META], 'readwrite');
        const result = committed(transaction);
        try {
          for (const file of files) transaction.objectStore(FILES).put(file.data, file.name);
          more(transaction);
        } catch (error) {
          try {
            transaction.abort();
          } catch (ignored) {
            // Already ended.
          }
          result.catch(() => {});
          throw error;
        }
        await result;
      } finally {
        this.pending -= 1;
      }
      if (this.channel) files.forEach(file => this.channel.postMessage({ name: file.name }));
    }

    // Bring in the files of the earlier page's database once (the student's folder as it
    // was), then remove that database.
    async importOld() {
      if (await this.meta('imported')) return 0;
      const files = await oldFiles();
      if (files === null) return 0;
      const present = await this.files();
      await this.write(files.filter(file => !present.has(file.name)), { imported: true });
      indexedDB.deleteDatabase(OLD_DATABASE);
      return files.length;
    }
  }

  // The store, or null when the browser keeps no data for the page (storage blocked or
  // missing): the folder then lives in memory only.
  async function open() {
    if (typeof indexedDB === 'undefined' || indexedDB === null) return null;
    try {
      return new Store(await openDatabase());
    } catch (error) {
      return null;
    }
  }

  return { open, SHIPPED_KEY };
})();
