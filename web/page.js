// The page around the program: its canvas, its keys, its store of files.
// The program (antifleet.js, antifleet.wasm) calls Module.page; the page
// calls the program's exports antifleet_run, antifleet_key_down and
// antifleet_text.
"use strict";
(() => {
  const folder = "/fleets";  // the program's current folder, kept in IndexedDB
  const noKey = -1;
  const inputEnded = -2;
  const width = 640;
  const height = 480;

  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d", {alpha: false});
  const statusLine = document.getElementById("status");
  const endedBox = document.getElementById("ended");
  const picker = document.getElementById("picker");

  // What the tests and the benchmark read.
  const observed = {
    frames: 0,           // puts on the canvas
    firstFrame: 0,       // performance.now() of the first
    keyFrames: [],       // ms from a key event to the program waiting again, its frame shown
    runs: 0,
    caret: null,         // {row, column} of the caret the page shows, or null
    lastEnd: null,       // {status, message} of the last run
    files: () => listFiles(),
    readFile: (name) => Array.from(Module.FS.readFile(folder + "/" + name)),
    idle: () => waiter !== null && keys.length === 0,
  };
  window.antifleet = observed;

  let keys = [];         // packed keys not yet read by the program
  let waiter = null;     // resolves the program's wait for a key
  let ended = false;     // no key can come any more: the run is being stopped
  let running = false;
  let nextEdit = null;   // the fleet file the run after this one opens
  // This tab's changes not yet stored: only they go to the store, so that
  // the files another tab of the page stored stay as it left them.
  const written = new Set();  // paths written or made
  const removed = new Set();  // paths deleted or renamed away
  const storing = new Set();  // taken from those two, until the store has them
  let storeDirty = false;
  let pulling = false;   // another tab's files coming in: no change of this tab's
  let fleetUnsaved = false;  // leaving now would lose a fleet typed in
  // The store is read while the first run starts: the program gets no key,
  // and so reads and writes no file, before it is in.
  let storeReady = false;
  let storeLoaded = null;
  // The program's memory and exports are there.
  let runtimeReady = null;
  const runtimeStarted = new Promise((done) => { runtimeReady = done; });
  let notice = null;     // told after the next sync
  let keyAt = 0;         // performance.now() of the key event not yet answered
  let scratch = 0;       // memory for the strings and keys of one event
  const scratchSize = 4096;
  const keyRoom = 64;
  let shownFiles = null;  // name -> size and time, as last listed

  function status(text) {
    statusLine.textContent = text ? "— " + text : "";
  }

  // --- Keys ---------------------------------------------------------------
  function give(packed) {
    if (packed.length === 0) return;
    if (!keyAt) keyAt = performance.now();
    // One at a time: a long paste's keys are more than a call takes.
    for (const key of packed) keys.push(key);
    if (waiter) {
      const wake = waiter;
      waiter = null;
      wake(keys.shift());
    }
  }

  function stopRun() {
    ended = true;
    if (waiter) {
      const wake = waiter;
      waiter = null;
      wake(inputEnded);
    }
  }

  function putString(text, at, room) {
    Module.stringToUTF8(text, at, room);
    return at;
  }

  // The program's keys for one key event (packed numbers).
  function keysOfEvent(code, key, modifiers) {
    if (!scratch) return [];
    const codeText = putString(code, scratch, 256);
    const keyText = putString(key, scratch + 256, 256);
    const out = scratch + 512;
    const count = Module._antifleet_key_down(codeText, keyText, modifiers, out, keyRoom);
    return Array.from(Module.HEAP32.subarray(out >> 2, (out >> 2) + count));
  }

  function keysOfText(text) {
    if (!scratch || !text) return [];
    const size = Module.lengthBytesUTF8(text) + 1;
    const room = size * 2 + 8;  // a character is a key at most, a line end one more
    const memory = Module._malloc(size + 3 + room * 4);  // the keys start at a multiple of 4
    try {
      Module.stringToUTF8(text, memory, size);
      const out = (memory + size + 3) & ~3;
      const count = Module._antifleet_text(memory, out, room);
      return Array.from(Module.HEAP32.subarray(out >> 2, (out >> 2) + count));
    } finally {
      Module._free(memory);
    }
  }

  function modifiersOf(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
           (event.metaKey ? 8 : 0);
  }

  document.addEventListener("keydown", (event) => {
    if (event.isComposing || !running) return;
    const target = event.target;
    if (target instanceof HTMLElement && target.closest("#files")) return;
    const packed = keysOfEvent(event.code || "", event.key || "", modifiersOf(event));
    if (packed.length === 0) return;  // the browser's own key
    event.preventDefault();
    give(packed);
  });

  // A soft keyboard's text, which comes without key events the page knows.
  const typed = document.getElementById("typed");
  typed.addEventListener("input", () => {
    if (running) give(keysOfText(typed.value));
    typed.value = "";
  });
  document.getElementById("type").addEventListener("click", () => typed.focus());

  document.addEventListener("paste", (event) => {
    if (!running) return;
    event.preventDefault();
    give(keysOfText(event.clipboardData.getData("text/plain")));
  });

  // The buttons press the keys they are named after: "Alt+s", "Escape", "F12".
  function pressNamed(name) {
    if (!running) return;
    if (name.startsWith("Alt+")) {
      const letter = name.slice(4);
      give(keysOfEvent("Key" + letter.toUpperCase(), letter, 4));
    } else {
      give(keysOfEvent(name, name, 0));
    }
  }
  for (const button of document.querySelectorAll("button[data-key]")) {
    button.addEventListener("click", () => {
      pressNamed(button.dataset.key);
      // Keys typed next go to the program, not to the button.
      if (!matchMedia("(pointer: coarse)").matches) canvas.focus();
    });
  }
  if (matchMedia("(pointer: coarse)").matches) document.getElementById("touch-keys").hidden = false;

  // --- The picture ----------------------------------------------------------
  function put(rgba, x, y, w, h) {
    const pixels = new Uint8ClampedArray(Module.HEAPU8.buffer, rgba, width * height * 4);
    context.putImageData(new ImageData(pixels, width, height), 0, 0, x, y, w, h);
    observed.frames += 1;
    if (!observed.firstFrame) {
      observed.firstFrame = performance.now();
      setTimeout(keepOffline, 0);
    }
  }

  // Whole device pixels per screen pixel where the tab is large enough;
  // smaller, the picture shrinks to fit keeping its shape.
  function layout() {
    const stage = canvas.parentElement.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const scale = Math.floor(Math.min(stage.width * ratio / width, stage.height * ratio / height));
    const cssScale = scale >= 1 ? scale / ratio : Math.min(stage.width / width, stage.height / height);
    canvas.style.width = width * cssScale + "px";
    canvas.style.height = height * cssScale + "px";
    placeCaret();
  }

  // The caret under the cell where typing goes, as the window draws it: two
  // screen pixels high along the cell's foot. Row 0: nothing is typed.
  const caretBox = document.getElementById("caret");
  let caretAt = {row: 0, column: 0};
  function placeCaret() {
    const {row, column} = caretAt;
    caretBox.hidden = row === 0;
    observed.caret = row === 0 ? null : {row, column};
    if (row === 0) return;
    const stage = canvas.parentElement.getBoundingClientRect();
    const shown = canvas.getBoundingClientRect();
    const scale = shown.width / width;
    const cellWidth = width / 80, cellHeight = height / 30, caretHeight = 2;
    caretBox.style.left = shown.left - stage.left + (column - 1) * cellWidth * scale + "px";
    caretBox.style.top = shown.top - stage.top + (row * cellHeight - caretHeight) * scale + "px";
    caretBox.style.width = cellWidth * scale + "px";
    caretBox.style.height = caretHeight * scale + "px";
  }
  new ResizeObserver(layout).observe(canvas.parentElement);
  window.addEventListener("resize", layout);

  // --- The store ------------------------------------------------------------
  function sync(populate) {
    return new Promise((resolve) => {
      Module.FS.syncfs(populate, (failure) => {
        if (failure) status("the browser did not keep the files: " + failure);
        resolve();
      });
    });
  }

  // A path as the folder holds it: absolute, without "." or "..".
  function absolute(path) {
    const parts = [];
    for (const part of (path.startsWith("/") ? path : Module.FS.cwd() + "/" + path).split("/")) {
      if (part === "..") parts.pop();
      else if (part && part !== ".") parts.push(part);
    }
    return "/" + parts.join("/");
  }

  function mark(path, gone) {
    if (pulling || typeof path !== "string") return;
    const at = absolute(path);
    if (!at.startsWith(folder + "/")) return;
    (gone ? removed : written).add(at);
    (gone ? written : removed).delete(at);
    storeDirty = true;
  }

  // Everything that changes the folder marks what it changed for the next
  // store.
  function watchWrites(FS) {
    const watch = (name, marks) => {
      const original = FS[name];
      FS[name] = function () {
        const result = original.apply(this, arguments);
        marks(arguments, result);
        return result;
      };
    };
    const creating = 0o100 | 0o1000;  // O_CREAT, O_TRUNC
    watch("open", ([path, flags], stream) => {
      const bits = typeof flags === "string" ? FS.modeStringToFlags(flags) : flags;
      if (bits & creating) mark(stream.path);
    });
    watch("write", ([stream]) => mark(stream.path));
    watch("truncate", ([path]) => mark(path));
    watch("ftruncate", ([fd]) => mark(FS.getStream(fd) && FS.getStream(fd).path));
    watch("mkdir", ([path]) => mark(path));
    watch("rename", ([from, to]) => {
      mark(from, true);
      mark(to);
    });
    watch("unlink", ([path]) => mark(path, true));
    watch("rmdir", ([path]) => mark(path, true));
  }

  // Only the store's folder keeps files: elsewhere nothing can be written,
  // so that a name leading out of it (../NAME, /NAME) fails as a folder
  // that cannot be written to does, instead of writing a file nothing keeps.
  function closeOutside(FS) {
    const folders = ["/"];
    while (folders.length) {
      const path = folders.pop();
      if (path === folder || path === "/proc") continue;
      for (const name of FS.readdir(path)) {
        if (name === "." || name === "..") continue;
        const inside = (path === "/" ? "" : path) + "/" + name;
        if (FS.isDir(FS.lstat(inside).mode)) folders.push(inside);
      }
      FS.chmod(path, 0o555);
    }
  }

  const idb = () => Module.FS.filesystems.IDBFS;
  const mount = {mountpoint: folder};
  const call = (fn, ...args) => new Promise((done, fail) => {
    fn(...args, (failure, result) => (failure ? fail(failure) : done(result)));
  });

  // This tab's changes into the store, in one transaction; other tabs are
  // told.
  async function push() {
    const paths = [...written, ...removed].sort();
    written.clear();
    removed.clear();
    storeDirty = false;
    if (paths.length === 0) return;
    // Still this tab's while they go in: a pull meanwhile must not take the
    // store's older state of them for another tab's.
    for (const path of paths) storing.add(path);
    try {
      await storeChanges(paths);
    } finally {
      for (const path of paths) storing.delete(path);
    }
    if (channel) channel.postMessage("stored");
  }

  async function storeChanges(paths) {
    const FS = Module.FS;
    // The files as they are now, taken before the transaction, which must
    // not wait on anything else.
    const entries = [];
    for (const path of paths)
      entries.push([path, FS.analyzePath(path).exists ? await call(idb().loadLocalEntry, path) : null]);
    try {
      await storeEntries(entries);
    } catch (failure) {
      // Tried again with the next change, unless changed again meanwhile.
      for (const [path, entry] of entries)
        if (!written.has(path) && !removed.has(path)) (entry ? written : removed).add(path);
      storeDirty = true;
      throw failure;
    }
  }

  async function storeEntries(entries) {
    const db = await call(idb().getDB, folder);
    await new Promise((done, fail) => {
      const transaction = db.transaction([idb().DB_STORE_NAME], "readwrite");
      const store = transaction.objectStore(idb().DB_STORE_NAME);
      transaction.oncomplete = done;
      transaction.onerror = () => fail(transaction.error);
      transaction.onabort = () => fail(transaction.error);
      const failed = (failure) => { if (failure) fail(failure); };
      for (const [path, entry] of entries) {
        if (entry) idb().storeRemoteEntry(store, path, entry, failed);
        else idb().removeRemoteEntry(store, path, failed);
      }
    });
  }

  // What other tabs stored since: their new and changed files come in, the
  // ones they deleted go, this tab's own changes not yet stored stay.
  async function pull() {
    const FS = Module.FS;
    const remote = (await call(idb().getRemoteSet, mount)).entries;
    const local = (await call(idb().getLocalSet, mount)).entries;
    const mine = (path) => written.has(path) || removed.has(path) || storing.has(path);
    const coming = Object.keys(remote).filter((path) => !mine(path) &&
        (!local[path] || local[path].timestamp.getTime() !== remote[path].timestamp.getTime()));
    const going = Object.keys(local).filter((path) => !remote[path] && !mine(path));
    if (coming.length === 0 && going.length === 0) return [];
    const db = await call(idb().getDB, folder);
    const store = db.transaction([idb().DB_STORE_NAME], "readonly").objectStore(idb().DB_STORE_NAME);
    const entries = [];
    for (const path of coming.sort()) entries.push([path, await call(idb().loadRemoteEntry, store, path)]);
    pulling = true;
    try {
      for (const [path, entry] of entries)
        if (entry && !mine(path)) await call(idb().storeLocalEntry, path, entry);
      for (const path of going.sort().reverse())
        if (!mine(path) && FS.analyzePath(path).exists) await call(idb().removeLocalEntry, path);
    } finally {
      pulling = false;
    }
    return [...coming, ...going].map((path) => path.slice(folder.length + 1));
  }

  const channel = typeof BroadcastChannel === "function" ? new BroadcastChannel("antifleet-store") : null;
  if (channel) {
    channel.onmessage = () => {
      if (!storeReady) return;
      pull().then((names) => { if (names.length) showFiles(names); },
                  (failure) => status("the files of another tab did not come: " + failure));
    };
  }

  // This tab's changes into the store; a failure is told.
  async function keep() {
    try {
      await push();
    } catch (failure) {
      status("the browser did not keep the files: " + failure);
    }
  }

  function listFiles() {
    const FS = Module.FS;
    const files = [];
    for (const name of FS.readdir(folder)) {
      if (name === "." || name === "..") continue;
      const stat = FS.stat(folder + "/" + name);
      if (FS.isFile(stat.mode)) files.push({name, size: stat.size, time: stat.mtime.getTime()});
    }
    files.sort((a, b) => a.name.localeCompare(b.name));
    return files;
  }

  function download(name) {
    const bytes = Module.FS.readFile(folder + "/" + name);
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes]));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  async function remove(name) {
    Module.FS.unlink(folder + "/" + name);
    await keep();
    showFiles();
  }

  // The list of the store's files; one written since it was last shown is
  // marked new, to be downloaded at once, but for those another tab wrote
  // (`others`).
  function showFiles(others = []) {
    const table = document.getElementById("file-list");
    table.replaceChildren();
    const now = new Map();
    const fresh = [];
    for (const file of listFiles()) {
      const row = table.insertRow();
      const before = shownFiles && shownFiles.get(file.name);
      if (shownFiles && !others.includes(file.name) &&
          (!before || before.time !== file.time || before.size !== file.size)) {
        row.className = "new";
        fresh.push(file.name);
      }
      now.set(file.name, file);
      row.insertCell().textContent = file.name;
      row.insertCell().textContent = file.size + " bytes";
      const get = document.createElement("button");
      get.textContent = "Download";
      get.addEventListener("click", () => download(file.name));
      row.insertCell().append(get);
      const drop = document.createElement("button");
      drop.textContent = "Delete";
      drop.addEventListener("click", () => remove(file.name));
      row.insertCell().append(drop);
    }
    if (now.size === 0) table.insertRow().insertCell().textContent = "none yet";
    shownFiles = now;
    if (fresh.length) {
      document.getElementById("files").open = true;
      status("written: " + fresh.join(", "));
    }
  }

  // A file from the picker or dropped on the page: a fleet opens in the
  // editor, forecast.txt waits for the end of the run.
  // `others`: files dropped with it, which are not taken (a run opens one).
  async function takeFile(file, others = 0) {
    await runtimeStarted;
    await storeLoaded;
    const forecast = file.name.toLowerCase() === "forecast.txt";
    // Another fleet ends the run: a fleet typed in and not saved is asked
    // for first, as leaving the page asks.
    if (!forecast && running && fleetUnsaved &&
        !confirm("The fleet on the screen is not saved. Open " + file.name + " all the same?"))
      return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    // One word, as a name after --edit is.
    const name = forecast ? "forecast.txt" : file.name.replace(/[\s/\\]/g, "_");
    Module.FS.writeFile(folder + "/" + name, bytes);
    await keep();
    showFiles();
    if (others) status(`${name} taken; one file at a time, ${others} more not taken`);
    if (forecast) {
      status("forecast.txt is in the store");
      return;
    }
    nextEdit = name;
    if (running) stopRun();
    else startRun();
  }

  document.getElementById("open").addEventListener("click", () => picker.click());
  picker.addEventListener("change", () => {
    if (picker.files.length) takeFile(picker.files[0]);
    picker.value = "";
  });
  document.addEventListener("dragover", (event) => {
    event.preventDefault();
    document.body.classList.add("dropping");
  });
  document.addEventListener("dragleave", () => document.body.classList.remove("dropping"));
  document.addEventListener("drop", (event) => {
    event.preventDefault();
    document.body.classList.remove("dropping");
    const files = event.dataTransfer.files;
    if (files.length) takeFile(files[0], files.length - 1);
  });

  // --- Runs -----------------------------------------------------------------
  function startRun() {
    const fleet = nextEdit;
    nextEdit = null;
    keys = [];
    ended = false;
    running = true;
    fleetUnsaved = false;
    // The caret of the run before is no run's.
    caretAt = {row: 0, column: 0};
    placeCaret();
    endedBox.hidden = true;
    observed.runs += 1;
    canvas.focus();
    // The run's end comes through page.runEnded; its promise has nothing more.
    Module.ccall("antifleet_run", "number", ["string"], [fleet || ""], {async: true});
  }

  document.getElementById("again").addEventListener("click", startRun);

  // --- The program's side -----------------------------------------------------
  const page = {
    put,
    caret(row, column) {
      caretAt = {row, column};
      placeCaret();
    },
    storeChanged: () => storeDirty,
    // Whether leaving the page now would lose a fleet: closing the window
    // then is one more Alt+Q, and the browser asks before the page goes.
    holdClose(hold) {
      fleetUnsaved = hold;
    },
    async syncStore() {
      await storeLoaded;
      await keep();
      showFiles();
      if (notice !== null) status(notice);
      notice = null;
    },
    takeKey() {
      if (ended) return inputEnded;
      if (!storeReady) return noKey;
      return keys.length ? keys.shift() : noKey;
    },
    waitKey() {
      if (keyAt && keys.length === 0) {
        observed.keyFrames.push(performance.now() - keyAt);
        keyAt = 0;
      }
      if (ended) return Promise.resolve(inputEnded);
      if (!storeReady) return storeLoaded.then(() => page.waitKey());
      if (keys.length) return Promise.resolve(keys.shift());
      return new Promise((resolve) => { waiter = resolve; });
    },
    // A screenshot's name is told once the store keeps it.
    notify(message) {
      if (storeDirty) notice = message;
      else status(message);
    },
    runEnded(exitStatus, message) {
      running = false;
      fleetUnsaved = false;
      const stopped = ended;
      waiter = null;
      observed.lastEnd = {status: exitStatus, message};
      // Whatever the run wrote after its last key is kept too.
      if (storeDirty) page.syncStore();
      if (nextEdit) {
        // Stopped to open a fleet: the next run starts at once.
        setTimeout(startRun, 0);
        return;
      }
      document.getElementById("ended-message").textContent =
          exitStatus !== 0 && message && !stopped ? message : "The run is over.";
      endedBox.hidden = false;
      document.getElementById("again").focus();
    },
    async encodePng(rgba, sizeAt) {
      const pixels = new Uint8ClampedArray(Module.HEAPU8.slice(rgba, rgba + width * height * 4).buffer);
      const target = new OffscreenCanvas(width, height);
      target.getContext("2d").putImageData(new ImageData(pixels, width, height), 0, 0);
      const blob = await target.convertToBlob({type: "image/png"});
      const bytes = new Uint8Array(await blob.arrayBuffer());
      const memory = Module._malloc(bytes.length);
      if (!memory) return 0;
      Module.HEAPU8.set(bytes, memory);
      Module.HEAP32[sizeAt >> 2] = bytes.length;
      return memory;
    },
  };

  function fatal(text) {
    running = false;
    document.getElementById("ended-message").textContent = "The program stopped: " + text;
    endedBox.hidden = false;
  }

  window.Module = {
    page,
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => fatal(String(what)),
    preInit: [() => {
      const FS = Module.FS;
      FS.mkdir(folder);
      FS.mount(FS.filesystems.IDBFS, {}, folder);
      FS.chdir(folder);
    }],
    onRuntimeInitialized: () => {
      const FS = Module.FS;
      scratch = Module._malloc(scratchSize);
      closeOutside(FS);
      // Read once the program's memory is there (the folder's files take
      // it when they come in), while the first run starts.
      storeLoaded = sync(true).then(() => {
        watchWrites(FS);
        storeReady = true;
        showFiles();
      });
      runtimeReady();
      startRun();
    },
  };

  window.addEventListener("beforeunload", (event) => {
    if (!running || !fleetUnsaved) return;
    event.preventDefault();
    event.returnValue = "";
  });

  layout();
  // The offline copy is fetched once the first frame is out, so as not to
  // compete with it.
  function keepOffline() {
    if ("serviceWorker" in navigator && location.protocol !== "file:")
      navigator.serviceWorker.register("sw.js").catch((failure) => status("no offline copy: " + failure));
  }
})();
