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
