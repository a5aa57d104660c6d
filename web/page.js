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
  let storeDirty = false;
  // The store is read while the first run starts: the program gets no key,
  // and so reads and writes no file, before it is in.
  let storeReady = false;
  let storeLoaded = null;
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
    keys.push(...packed);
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

  // Everything that changes the folder marks the store for the next sync.
  function watchWrites(FS) {
    for (const name of ["write", "rename", "unlink", "truncate", "ftruncate", "mkdir", "rmdir"]) {
      const original = FS[name];
      FS[name] = function () {
        storeDirty = true;
        return original.apply(this, arguments);
      };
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
    await sync(false);
    storeDirty = false;
    showFiles();
  }

  // The list of the store's files; one written since it was last shown is
  // marked new, to be downloaded at once.
  function showFiles() {
    const table = document.getElementById("file-list");
    table.replaceChildren();
    const now = new Map();
    const fresh = [];
    for (const file of listFiles()) {
      const row = table.insertRow();
      const before = shownFiles && shownFiles.get(file.name);
      if (shownFiles && (!before || before.time !== file.time || before.size !== file.size)) {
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
  async function takeFile(file) {
    await storeLoaded;
    const bytes = new Uint8Array(await file.arrayBuffer());
    const forecast = file.name.toLowerCase() === "forecast.txt";
    // One word, as a name after --edit is.
    const name = forecast ? "forecast.txt" : file.name.replace(/[\s/\\]/g, "_");
    Module.FS.writeFile(folder + "/" + name, bytes);
    await sync(false);
    storeDirty = false;
    showFiles();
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
    if (event.dataTransfer.files.length) takeFile(event.dataTransfer.files[0]);
  });

  // --- Runs -----------------------------------------------------------------
  function startRun() {
    const fleet = nextEdit;
    nextEdit = null;
    keys = [];
    ended = false;
    running = true;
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
    async syncStore() {
      await storeLoaded;
      storeDirty = false;
      await sync(false);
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
      storeLoaded = sync(true).then(() => {
        watchWrites(FS);
        storeReady = true;
        showFiles();
      });
    }],
    onRuntimeInitialized: () => {
      scratch = Module._malloc(scratchSize);
      startRun();
    },
  };

  layout();
  // The offline copy is fetched once the first frame is out, so as not to
  // compete with it.
  function keepOffline() {
    if ("serviceWorker" in navigator && location.protocol !== "file:")
      navigator.serviceWorker.register("sw.js").catch((failure) => status("no offline copy: " + failure));
  }
})();
