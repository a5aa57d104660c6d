// Debian's chromium, headless, driven through the DevTools protocol by
// puppeteer-core, and the site served on localhost: what the browser test
// and the benchmark share.
import {execFileSync} from "node:child_process";
import {existsSync, mkdtempSync, rmSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";
import puppeteer from "puppeteer-core";

import {serve} from "../../tools/static_server.mjs";

// The browser to drive: /usr/bin/chromium, or a chromium on PATH.
export function findChromium() {
  if (existsSync("/usr/bin/chromium")) return "/usr/bin/chromium";
  try {
    return execFileSync("sh", ["-c", "command -v chromium"], {encoding: "utf8"}).trim() || null;
  } catch {
    return null;
  }
}

export async function launch(executablePath) {
  const profile = mkdtempSync(join(tmpdir(), "antifleet-chromium-"));
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync"];
  // Chromium refuses to run as root inside its sandbox.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({executablePath, headless: true, args, userDataDir: profile});
  const close = async () => {
    await browser.close();
    rmSync(profile, {recursive: true, force: true});
  };
  return {browser, close};
}

export async function serveSite(site) {
  const server = await serve(site);
  return {server, url: `http://127.0.0.1:${server.address().port}/`};
}

// Until the program has taken every key given and waits for the next.
export async function settle(page) {
  await page.waitForFunction(() => window.antifleet && window.antifleet.idle(), {timeout: 10000});
}

// The pixels of the canvas, or of a PNG's bytes, as RGB numbers, compared
// in the page; the first difference told.
export async function differences(page, pngBytes) {
  return page.evaluate(async (base64) => {
    const decode = async (bytes) => {
      const bitmap = await createImageBitmap(new Blob([bytes], {type: "image/png"}),
                                             {colorSpaceConversion: "none", premultiplyAlpha: "none"});
      const surface = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = surface.getContext("2d");
      context.drawImage(bitmap, 0, 0);
      return {width: bitmap.width, data: context.getImageData(0, 0, bitmap.width, bitmap.height).data};
    };
    const expected = await decode(Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)));
    const canvas = document.getElementById("screen");
    const shown = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    if (expected.width !== canvas.width || expected.data.length !== shown.length) return "another size";
    let count = 0;
    let first = "";
    for (let i = 0; i < shown.length; i += 4) {
      if (shown[i] === expected.data[i] && shown[i + 1] === expected.data[i + 1] &&
          shown[i + 2] === expected.data[i + 2])
        continue;
      if (!count) first = `first at x=${(i / 4) % 640}, y=${Math.floor(i / 4 / 640)}: ` +
                          `${shown.slice(i, i + 3)} shown, ${expected.data.slice(i, i + 3)} expected`;
      count += 1;
    }
    return count ? `${count} pixels differ, ${first}` : "";
  }, pngBytes.toString("base64"));
}

// The keys of a text as a player types them: Enter for "\r".
export async function type(page, text) {
  for (const part of text.split(/(\r)/)) {
    if (part === "\r") await page.keyboard.press("Enter");
    else if (part) await page.keyboard.type(part);
  }
}

export async function alt(page, letter) {
  await page.keyboard.down("Alt");
  await page.keyboard.press("Key" + letter.toUpperCase());
  await page.keyboard.up("Alt");
}

// Runs `body(browser, url, server)` against the site served on localhost,
// in a headless chromium of its own: a failure is printed and ends the
// process with status 1; success prints `passed`.
export async function withSite(site, passed, body) {
  const {browser, close} = await launch(findChromium());
  const {server, url} = await serveSite(site);
  try {
    await body(browser, url, server);
  } catch (failure) {
    console.error("FAIL:", failure.message, failure.stack);
    process.exit(1);
  } finally {
    server.close();
  }
  await close();
  console.log(passed);
}
