// What the page itself promises around the program: the store shared by
// the page's tabs, nothing written where the store does not keep it, a
// program slow to come, a fleet typed in and not saved asked for before it
// is lost, the caret of a run gone with it, a long paste. Usage (from
// browser_test.sh): node page_test.mjs SITE EDIT_FOLDER FLEET_FILE BAD_FOLDER
import assert from "node:assert/strict";
import {readFileSync} from "node:fs";
import {join} from "node:path";

import {alt, differences, settle, type, withSite} from "./chromium.mjs";

const [site, editDir, fleetFile, badDir] = process.argv.slice(2);
const pageErrors = [];

async function open(browser, url, {slowProgram = 0} = {}) {
  const page = await browser.newPage();  // of the browser or of a context
  page.on("pageerror", (failure) => pageErrors.push(failure.message));
  await page.setViewport({width: 1300, height: 1000});
  if (slowProgram) {
    // The program's code comes late, as over a slow network.
    await page.setRequestInterception(true);
    page.on("request", (request) => {
      if (request.url().endsWith(".wasm")) setTimeout(() => request.continue(), slowProgram);
      else request.continue();
    });
  }
  await page.goto(url, {waitUntil: slowProgram ? "domcontentloaded" : "load"});
  if (!slowProgram) await settle(page);
  return page;
}

const storeNames = (page) => page.evaluate(() => window.antifleet.files().map((file) => file.name));
const storeFile = async (page, name) =>
  Buffer.from(await page.evaluate((file) => window.antifleet.readFile(file), name));
const untilNames = (page, test, names) => page.waitForFunction(
    (wanted, present) => {
      const have = window.antifleet.files().map((file) => file.name);
      return wanted.every((name) => have.includes(name) === present);
    }, {timeout: 10000, polling: 100}, names, test);

// The first dialog the page shows after `act`, dismissed: its type, or a
// failure when none comes.
async function dialogAfter(page, act) {
  const shown = new Promise((done) => page.once("dialog", async (dialog) => {
    const type = dialog.type();
    await dialog.dismiss();
    done(type);
  }));
  await act();
  let timer;
  const late = new Promise((_, fail) => {
    timer = setTimeout(() => fail(new Error("no dialog came")), 10000);
  });
  try {
    return await Promise.race([shown, late]);
  } finally {
    clearTimeout(timer);
  }
}

await withSite(site, "the page keeps the store across tabs and loads, asks before losing a fleet",
               async (browser, url) => {
  // Two tabs of the page, each saving a fleet: each keeps the other's
  // file, a new tab has both, a file deleted in one goes in the others.
  {
    const a = await open(browser, url);
    const b = await open(browser, url);
    await a.bringToFront();
    await type(a, "5\r6\r4\r3\r");
    await alt(a, "s");
    await type(a, "AAA\r");
    await untilNames(a, true, ["AAA.flt"]);
    await b.bringToFront();
    await type(b, "1\r");
    await alt(b, "s");
    await type(b, "BBB\r");
    await untilNames(b, true, ["AAA.flt", "BBB.flt"]);
    await untilNames(a, true, ["AAA.flt", "BBB.flt"]);
    const c = await open(browser, url);
    assert.deepEqual(await storeNames(c), ["AAA.flt", "BBB.flt"], "a new tab has both tabs' files");
    assert.deepEqual(await storeFile(c, "AAA.flt"), await storeFile(a, "AAA.flt"));
    await a.reload();
    await settle(a);
    assert.deepEqual(await storeNames(a), ["AAA.flt", "BBB.flt"], "after a reload of the first tab");
    await c.evaluate(() => {
      document.getElementById("files").open = true;
      const row = [...document.querySelectorAll("#file-list tr")]
          .find((r) => r.cells[0].textContent === "AAA.flt");
      [...row.querySelectorAll("button")].find((button) => button.textContent === "Delete").click();
    });
    await untilNames(c, false, ["AAA.flt"]);
    await untilNames(b, false, ["AAA.flt"]);
    const d = await open(browser, url);
    assert.deepEqual(await storeNames(d), ["BBB.flt"], "deleted in one tab, gone for a new one");

    for (const page of [a, b, c, d]) await page.close();
  }

  // A name leading out of the store's folder cannot be written: nothing
  // lands where no store keeps it, and the editor goes on to save.
  {
    const page = await open(browser, url);
    const before = await storeNames(page);
    await type(page, "1\r1\r1\r1\r");
    // Alt+S takes names of up to 8 characters.
    for (const name of ["../OUT", "/OUT2", "../../O3"]) {
      await alt(page, "s");
      await type(page, name + "\r");
      await settle(page);
    }
    assert.deepEqual(await page.evaluate(() => ["/OUT.flt", "/OUT2.flt", "/O3.flt"]
                         .filter((path) => Module.FS.analyzePath(path).exists)), [],
                     "fleet files written outside the store");
    assert.deepEqual(await storeNames(page), before, "the store after the refused names");
    await alt(page, "s");
    await type(page, "IN\r");
    await untilNames(page, true, ["IN.flt"]);
    assert.equal(await page.evaluate(() => window.antifleet.lastEnd), null, "the run goes on");
    await page.close();
  }

  // The program's code slow to come: a fleet opened before it is there
  // opens once it is, whole, and stays whole across a reload as slow.
  {
    // A context of its own: no service worker gives the code at once.
    const context = await browser.createBrowserContext();
    const page = await open(context, url, {slowProgram: 2500});
    await (await page.$("#picker")).uploadFile(fleetFile);
    await page.waitForFunction(() => window.antifleet.runs >= 2, {timeout: 20000});
    await settle(page);
    assert.equal(await differences(page, readFileSync(join(editDir, "antifleet-001.png"))), "",
                 "the editor opened on the fleet given before the program came");
    assert.deepEqual(await storeFile(page, "example.flt"), readFileSync(fleetFile));
    await page.reload({waitUntil: "domcontentloaded"});
    await page.waitForFunction(() => window.antifleet.runs >= 1, {timeout: 20000});
    await settle(page);
    assert.deepEqual(await storeFile(page, "example.flt"), readFileSync(fleetFile),
                     "the stored fleet after a reload with the program slow to come");
    await context.close();
  }

  // A fleet typed in and not saved: leaving the page and opening another
  // fleet ask first; a saved one is left without a question.
  {
    const page = await open(browser, url);
    await page.click("#screen");  // a browser asks before leaving only a page used
    await type(page, "5\r");
    await settle(page);
    const runs = await page.evaluate(() => window.antifleet.runs);
    assert.equal(await dialogAfter(page, async () => (await page.$("#picker")).uploadFile(fleetFile)),
                 "confirm", "opening a fleet over one not saved");
    await settle(page);
    assert.equal(await page.evaluate(() => window.antifleet.runs), runs, "the run goes on");
    assert.equal(await dialogAfter(page, () => page.close({runBeforeUnload: true})),
                 "beforeunload", "leaving the page with a fleet not saved");
    assert.equal(page.isClosed(), false);
    await alt(page, "s");
    await type(page, "KEPT\r");
    await untilNames(page, true, ["KEPT.flt"]);
    await settle(page);  // the editor has let go of the close
    // Saved: the page goes without a question (one would hold it open).
    const questions = [];
    page.on("dialog", async (dialog) => {
      questions.push(dialog.type());
      await dialog.dismiss();
    });
    const closed = new Promise((done) => page.once("close", done));
    await page.close({runBeforeUnload: true});
    await Promise.race([closed, new Promise((done) => setTimeout(done, 10000))]);
    assert.deepEqual(questions, [], "leaving the page once the fleet is saved");
    assert.equal(page.isClosed(), true, "the page left once the fleet is saved");
  }

  // The caret of a run goes with it: the next run's fatal message has none.
  {
    const page = await open(browser, url);
    await type(page, "5");
    await settle(page);
    assert.notEqual(await page.evaluate(() => window.antifleet.caret), null);
    const runs = await page.evaluate(() => window.antifleet.runs);
    await (await page.$("#picker")).uploadFile(join(badDir, "flotté.flt"));
    await page.waitForFunction((before) => window.antifleet.runs > before, {timeout: 10000}, runs);
    await settle(page);
    assert.equal(await page.evaluate(() => window.antifleet.caret), null, "a caret at the fatal message");
    assert.equal(await page.$eval("#caret", (box) => box.hidden), true);
    await page.close();
  }

  // Files dropped together: the first is opened, the others are said to
  // be left.
  {
    const page = await open(browser, url);
    const runs = await page.evaluate(() => window.antifleet.runs);
    const fleet = readFileSync(fleetFile, "latin1");
    await page.evaluate((text) => {
      const data = new DataTransfer();
      for (const name of ["FIRST.flt", "SECOND.flt", "THIRD.flt"])
        data.items.add(new File([Uint8Array.from(text, (c) => c.charCodeAt(0))], name));
      document.dispatchEvent(new DragEvent("drop", {dataTransfer: data, cancelable: true}));
    }, fleet);
    await page.waitForFunction((before) => window.antifleet.runs > before, {timeout: 10000}, runs);
    await settle(page);
    assert.deepEqual(await storeFile(page, "FIRST.flt"), readFileSync(fleetFile));
    assert.equal((await storeNames(page)).includes("SECOND.flt"), false, "a second dropped file taken");
    assert.match(await page.$eval("#status", (line) => line.textContent), /2 more not taken/);
    await page.close();
  }

  // A paste longer than one call's arguments is typed whole: its Enter at
  // the end stores the value and moves on, as typed.
  {
    const typed = await open(browser, url);
    await type(typed, "5\r");
    await settle(typed);
    const after = await typed.evaluate(() => window.antifleet.caret);
    await typed.close();
    const page = await open(browser, url);
    await page.evaluate((n) => {
      const data = new DataTransfer();
      data.setData("text/plain", "5".repeat(n - 1) + "\r");
      document.dispatchEvent(new ClipboardEvent("paste", {clipboardData: data}));
    }, 200000);
    await page.waitForFunction(() => window.antifleet.idle(), {timeout: 60000});
    assert.deepEqual(await page.evaluate(() => window.antifleet.caret), after, "the caret after the paste");
    await page.close();
  }

  assert.deepEqual(pageErrors, [], "errors in the page");
});
