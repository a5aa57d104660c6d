// Drives the browser's build with real key events and holds it to the
// native program's results: canvas pixels against the headless display's
// screenshots for the same keys, the .anf byte for byte, the store across
// reloads, a fleet opened through the file input, the page from the service
// worker with the server gone. Usage (from browser_test.sh):
// node browser_test.mjs SITE NATIVE_FOLDER EDIT_FOLDER FLEET_FILE BAD_FOLDER
// FORECAST BUTTONS_FOLDER
import assert from "node:assert/strict";
import {readFileSync} from "node:fs";
import {join} from "node:path";

import {alt, differences, settle, type, withSite} from "./chromium.mjs";

const [site, nativeDir, editDir, fleetFile, badDir, forecast, buttonsDir] = process.argv.slice(2);
const native = (name) => readFileSync(join(nativeDir, name));

async function expectPicture(page, pngBytes, what) {
  await settle(page);
  assert.equal(await differences(page, pngBytes), "", `the canvas ${what}`);
}

// The caret the page shows over the canvas, in screen pixels from the
// canvas's corner; null when none is shown. Read after two frames: a change
// of the page's layout (the file list after an upload) moves the canvas at
// once and the caret with the resize observer's call before the next paint.
const caretShown = (page) => page.evaluate(async () => {
  await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
  const at = window.antifleet.caret;
  const box = document.getElementById("caret");
  if (!at || box.hidden) return at || box.hidden ? {at, hidden: box.hidden} : null;
  const placed = box.getBoundingClientRect();
  const shown = document.getElementById("screen").getBoundingClientRect();
  const scale = shown.width / 640;
  return {row: at.row, column: at.column, x: Math.round((placed.left - shown.left) / scale),
          y: Math.round((placed.top - shown.top) / scale), width: Math.round(placed.width / scale),
          height: Math.round(placed.height / scale)};
});

// The caret under cell (row, column), two pixels high along its foot.
function expectCaret(shown, row, column, what) {
  assert.deepEqual(shown, {row, column, x: (column - 1) * 8, y: row * 16 - 2, width: 8, height: 2},
                   `the caret ${what}`);
}

const storeFile = (page, name) => page.evaluate((file) => window.antifleet.readFile(file), name);
const storeNames = (page) => page.evaluate(() => window.antifleet.files().map((file) => file.name));

await withSite(site, "the browser's build gives the native program's pixels and files",
               async (browser, url, server) => {
  const page = await browser.newPage();
  page.on("pageerror", (failure) => console.error("page error:", failure.message));
  await page.setViewport({width: 1300, height: 1000});
  await page.goto(url);
  await expectPicture(page, native("antifleet-001.png"), "at the start");
  await page.keyboard.press("F12");
  // forecast.txt goes into the store for the end of the run, which goes on.
  await (await page.$("#picker")).uploadFile(forecast);
  await page.waitForFunction(() => window.antifleet.files().some((f) => f.name === "forecast.txt"));
  assert.equal(await page.evaluate(() => window.antifleet.runs), 1);

  // The caret stands where typing goes, over the canvas and not in it:
  // the canvas is the headless picture, which has none.
  const startCaret = await caretShown(page);
  assert.ok(startCaret && startCaret.row > 0, `a caret at the start: ${JSON.stringify(startCaret)}`);
  expectCaret(startCaret, startCaret.row, startCaret.column, "at the start");
  await type(page, "5\r6\r4\r3\rRaider\r20\r2\r15\r30\r0\r3\r4\r5\r3\r2.5\r");
  await expectPicture(page, native("antifleet-002.png"), "after typing the fleet");
  await page.keyboard.press("F12");

  await alt(page, "s");
  await type(page, "FLEET\r");
  await page.keyboard.press("Escape");
  await settle(page);
  expectCaret(await caretShown(page), 2, 7, "after Speed=");
  await type(page, "5\r90\r80\r164\r");
  await expectPicture(page, native("antifleet-003.png"), "at the verdict");
  await page.keyboard.press("F12");
  await type(page, "RESULT\r");
  await expectPicture(page, native("antifleet-004.png"), "showing forecast.txt");
  assert.deepEqual(await caretShown(page), {at: null, hidden: true}, "no caret at forecast.txt");
  await page.keyboard.press("F12");
  await page.keyboard.press("Enter");  // the key after forecast.txt
  await page.waitForFunction(() => window.antifleet.lastEnd !== null, {timeout: 10000});
  assert.deepEqual(await page.evaluate(() => window.antifleet.lastEnd), {status: 0, message: ""});
  assert.equal(await page.$eval("#ended", (box) => box.hidden), false, "a new run is offered");

  assert.deepEqual(Buffer.from(await storeFile(page, "RESULT.anf")), native("RESULT.anf"),
                   "RESULT.anf as the native program writes it");
  assert.deepEqual(Buffer.from(await storeFile(page, "FLEET.flt")), native("FLEET.flt"));
  // The browser's screenshots hold the same pixels as the native ones.
  for (const shot of ["antifleet-001.png", "antifleet-002.png", "antifleet-003.png",
                      "antifleet-004.png"]) {
    await page.evaluate(async (file) => {
      const bytes = new Uint8Array(window.antifleet.readFile(file));
      const bitmap = await createImageBitmap(new Blob([bytes], {type: "image/png"}));
      document.getElementById("screen").getContext("2d").drawImage(bitmap, 0, 0);
    }, shot);
    assert.equal(await differences(page, native(shot)), "", `${shot} in the store`);
  }

  // Kept across a reload: the store is the browser's.
  await page.reload();
  await settle(page);
  const kept = await storeNames(page);
  for (const name of ["FLEET.flt", "RESULT.anf", "antifleet-003.png"])
    assert.ok(kept.includes(name), `${name} kept across a reload (the store has ${kept})`);

  // The buttons press the keys they stand for.
  for (const [key, shot] of [["Alt+i", "antifleet-001.png"], ["Alt+h", "antifleet-002.png"]]) {
    await page.click(`#commands button[data-key="${key}"]`);
    await expectPicture(page, readFileSync(join(buttonsDir, shot)), `after the button of ${key}`);
  }
  await page.keyboard.press("Escape");  // out of the help

  // On a touch screen: a value as a phone's keyboard gives it (text into
  // the page's input, no key events), stored with the row of keys.
  {
    const context = await browser.createBrowserContext();
    const phone = await context.newPage();
    await phone.emulate({viewport: {width: 412, height: 800, deviceScaleFactor: 2, isMobile: true,
                                    hasTouch: true},
                         userAgent: "Mozilla/5.0 (Linux; Android 13; Phone) Mobile"});
    await phone.goto(url);
    await settle(phone);
    await phone.tap("#type");
    await phone.keyboard.sendCharacter("7");
    await phone.tap('#touch-keys button[data-key="Enter"]');
    await expectPicture(phone, readFileSync(join(buttonsDir, "touch.png")), "after 7 and Enter by touch");
    await context.close();
  }

  // A fleet through the file input opens in the editor, as --edit does.
  const runs = await page.evaluate(() => window.antifleet.runs);
  await (await page.$("#picker")).uploadFile(fleetFile);
  await page.waitForFunction((before) => window.antifleet.runs > before, {timeout: 10000}, runs);
  await expectPicture(page, readFileSync(join(editDir, "antifleet-001.png")),
                      "with the opened fleet in the editor");

  // A fatal stop shows its message on the page.
  const before = await page.evaluate(() => window.antifleet.runs);
  await (await page.$("#picker")).uploadFile(join(badDir, "flotté.flt"));
  await page.waitForFunction((runs) => window.antifleet.runs > runs, {timeout: 10000}, before);
  await settle(page);
  await page.keyboard.press("Enter");  // the key after "Hit any key to return to system"
  await page.waitForFunction(() => !document.getElementById("ended").hidden, {timeout: 10000});
  assert.equal(await page.evaluate(() => window.antifleet.lastEnd.status), 1);
  assert.equal(await page.$eval("#ended-message", (text) => text.textContent),
               readFileSync(join(badDir, "message"), "utf8").trim());

  // The server gone, the service worker gives the page.
  await page.evaluate(() => navigator.serviceWorker.ready);
  // With its manifest and service worker the page is an app to install.
  const session = await page.createCDPSession();
  assert.deepEqual((await session.send("Page.getInstallabilityErrors")).installabilityErrors, []);
  await new Promise((done) => server.close(done));
  server.closeAllConnections();
  await page.reload();
  await expectPicture(page, native("antifleet-001.png"), "reloaded without a server");
  assert.ok((await storeNames(page)).includes("example.flt"));
});
