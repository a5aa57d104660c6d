// The browser's build in headless chromium: the site's compressed size, the
// navigation to the first frame, a key to its frame, and the CPU an idle
// tab uses. Prints one JSON object. Usage: node web_bench.mjs SITE [ROUNDS]
import {readdirSync, readFileSync} from "node:fs";
import {join} from "node:path";
import {gzipSync} from "node:zlib";

import {findChromium, launch, serveSite, settle} from "../tests/web/chromium.mjs";

const site = process.argv[2];
const rounds = Number(process.argv[3] || 10);

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
};

// What a server that compresses sends: every file gzip'd at level 9.
let compressed = 0;
let raw = 0;
for (const name of readdirSync(site)) {
  const bytes = readFileSync(join(site, name));
  raw += bytes.length;
  compressed += gzipSync(bytes, {level: 9}).length;
}

const {browser, close} = await launch(findChromium());
const {server, url} = await serveSite(site);
const result = {site_kb_gzip: compressed / 1024, site_kb: raw / 1024};
try {
  // The first visit of a new profile each round (no service worker, no
  // cache), then visits again in the same profile.
  const first = [];
  const again = [];
  for (let round = 0; round < rounds; round++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(url);
    await settle(page);
    first.push(await page.evaluate(() => window.antifleet.firstFrame));
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    await settle(page);
    again.push(await page.evaluate(() => window.antifleet.firstFrame));
    await context.close();
  }
  result.first_frame_ms = median(first);
  result.first_frame_ms_max = Math.max(...first);
  result.first_frame_again_ms = median(again);

  const page = await browser.newPage();
  await page.goto(url);
  await settle(page);
  // Keys in the editor: the own techs and a ship's row, typed and rubbed
  // out again and again, each key given when the one before is answered.
  await page.evaluate(() => { window.antifleet.keyFrames.length = 0; });
  const keys = ["5", "Enter", "6", "Enter", "4", "Enter", "3", "Enter"];
  for (let i = 0; i < 30; i++) keys.push("R", "a", "i", "d", "Backspace", "Backspace", "Backspace", "Backspace");
  for (const key of keys) {
    await page.keyboard.press(key);
    await settle(page);
  }
  const keyFrames = await page.evaluate(() => window.antifleet.keyFrames);
  result.keys = keyFrames.length;
  result.key_to_frame_ms = median(keyFrames);
  result.key_to_frame_ms_p95 = quantile(keyFrames, 0.95);
  result.key_to_frame_ms_max = Math.max(...keyFrames);

  // The idle tab: the renderer's task time over a few seconds of waiting
  // for a key, from the DevTools performance metrics.
  const session = await page.createCDPSession();
  await session.send("Performance.enable");
  const metric = async () => {
    const {metrics} = await session.send("Performance.getMetrics");
    return Object.fromEntries(metrics.map((m) => [m.name, m.value]));
  };
  const framesBefore = await page.evaluate(() => window.antifleet.frames);
  const before = await metric();
  const seconds = 5;
  await new Promise((done) => setTimeout(done, seconds * 1000));
  const after = await metric();
  result.idle_task_ms_per_s = ((after.TaskDuration - before.TaskDuration) * 1000) / seconds;
  result.idle_script_ms_per_s = ((after.ScriptDuration - before.ScriptDuration) * 1000) / seconds;
  // Nothing is drawn while nothing happens.
  result.idle_frames = (await page.evaluate(() => window.antifleet.frames)) - framesBefore;

  // The same from a performance trace: the tasks the tab's main thread runs
  // while it waits, and animation frames asked for (none should be).
  await page.tracing.start({categories: ["toplevel", "devtools.timeline"]});
  await new Promise((done) => setTimeout(done, seconds * 1000));
  const trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString("utf8"));
  const events = trace.traceEvents;
  // The main threads of the renderers (the page's, and any other the
  // browser keeps for it).
  const mains = new Set(events.filter((e) => e.name === "thread_name" && e.args &&
                                             e.args.name === "CrRendererMain")
                            .map((e) => `${e.pid}/${e.tid}`));
  const onMain = events.filter((e) => mains.has(`${e.pid}/${e.tid}`));
  const tasks = onMain.filter((e) => e.ph === "X" && e.name.endsWith("RunTask"));
  result.idle_trace_tasks_per_s = tasks.length / seconds;
  result.idle_trace_task_ms_per_s = tasks.reduce((sum, e) => sum + (e.dur || 0), 0) / 1000 / seconds;
  result.idle_trace_animation_frames = onMain.filter((e) => e.name === "FireAnimationFrame").length;
} finally {
  server.close();
  await close();
}
console.log(JSON.stringify(result, null, 1));
