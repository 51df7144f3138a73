// web/check.mjs — the browser build checked in a real browser: serves build-web/site/ on
// loopback, opens it in headless Chromium (driven by puppeteer-core) on a phone-sized,
// touch-enabled viewport, and checks that the title is drawn in the game's colours (not a
// blank or one-colour canvas); with ?autoplay&level=1&seed=3, that the autopilot's run ends
// with the JSON summary line a native headless run prints; that bad parameters are refused on
// the page by name; and that a real touch on the title starts the battle. Run by
// scripts/check-web.
// After the autopilot's win, checkSaveInBrowser: the won level kept over a reload, a second tab
// on the save refused with the desktop's words, and storage that refuses the page said on it.
//
//   node web/check.mjs <site folder> <output folder>
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { createRequire } from "node:module";

const [siteArg, out] = process.argv.slice(2);
const site = siteArg && path.resolve(siteArg);
if (!siteArg || !out) {
  console.error("usage: node web/check.mjs <site folder> <output folder>");
  process.exit(2);
}
const require = createRequire(path.resolve(out, "..", "npm", "package.json"));
const puppeteer = require("puppeteer-core");
fs.mkdirSync(out, { recursive: true });

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream", ".png": "image/png", ".json": "application/json" };
const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
  const file = path.join(site, name === "/" ? "index.html" : name);
  if (!file.startsWith(path.resolve(site)) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
  fs.createReadStream(file).pipe(response);
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  headless: "new",
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox", "--mute-audio"],
});
const phone = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
let failures = 0;
let passes = 0;
function check(ok, what) {
  console.log(`${ok ? "ok" : "FAILED"}: ${what}`);
  if (ok) passes++; else failures++;
}

async function open(query, log) {
  const page = await browser.newPage();
  await page.setViewport(phone);
  page.on("console", (m) => log.push(m.text()));
  page.on("pageerror", (e) => log.push("pageerror: " + e.message));
  const started = Date.now();
  await page.goto(origin + "/" + query, { waitUntil: "load" });
  try {
    await page.waitForFunction("window.deadEndRoadStarted === true || document.getElementById('screen').className === 'error'",
                               { timeout: 60000 });
  } catch (e) {
    return { page, error: "no start within 60 s; the console said:\n  " + log.slice(-15).join("\n  "), startSeconds: 0 };
  }
  const startSeconds = (Date.now() - started) / 1000;
  const error = await page.evaluate(() => document.getElementById("screen").className === "error" ?
                                          document.getElementById("message").textContent : "");
  return { page, error, startSeconds };
}

// Colours of a screenshot, counted in the page: buckets of 32 levels a channel.
async function colours(page, png) {
  return page.evaluate(async (b64) => {
    const image = new Image();
    image.src = "data:image/png;base64," + b64;
    await image.decode();
    const c = document.createElement("canvas");
    c.width = image.width; c.height = image.height;
    const g = c.getContext("2d");
    g.drawImage(image, 0, 0);
    const data = g.getImageData(0, 0, c.width, c.height).data;
    const buckets = new Map();
    for (let i = 0; i < data.length; i += 4 * 7) {
      const key = (data[i] >> 5) * 64 + (data[i + 1] >> 5) * 8 + (data[i + 2] >> 5);
      buckets.set(key, (buckets.get(key) || 0) + 1);
    }
    const samples = data.length / (4 * 7);
    // Buckets holding at least 0.2% of the picture: the colours one sees.
    const seen = [...buckets.values()].filter((n) => n >= samples * 0.002).length;
    const largest = Math.max(...buckets.values()) / samples;
    return { width: c.width, height: c.height, seen, largest };
  }, png);
}

// ---- The save in the browser: kept in IndexedDB over a reload, and held by one tab at a time ----
// `run` is the autopilot's tab, its level 1 won. Closes it at the end, letting go of the save.
async function checkSaveInBrowser(run, runLog) {
  const progress = async (page) => JSON.parse((await page.evaluate(() => Module.ccall("der_save_progress", "string", [], []))) || "{}");
  const won = await progress(run.page);
  // Every commit is in IndexedDB once the copies settle: only then may the tab go.
  const copies = await run.page.evaluate(() => Module.saveStorage.settled().then(() => Module.saveStorage.copies));
  check(won.level_1_won === true && copies > 0,
        `the won level 1 is saved and copied to IndexedDB (${JSON.stringify(won)}, ${copies} copies)`);
  // The same tab reloaded: the page loads the save back from IndexedDB before the game starts.
  const reloadLog = [];
  run.page.on("console", (m) => reloadLog.push(m.text()));
  await run.page.reload({ waitUntil: "load" });
  let restarted = "";
  try {
    await run.page.waitForFunction("window.deadEndRoadStarted === true || document.getElementById('screen').className === 'error'",
                                   { timeout: 60000 });
    restarted = await run.page.evaluate(() => document.getElementById("screen").className === "error" ?
                                              document.getElementById("message").textContent : "started");
  } catch (e) {
    restarted = "no start within 60 s";
  }
  const kept = restarted === "started" ? await progress(run.page) : {};
  check(kept.level_1_won === true && kept.current_max_level === won.current_max_level && kept.coins === won.coins,
        `after a reload the save still holds level 1 won (${restarted === "started" ? JSON.stringify(kept) : restarted})`);
  const troubles = reloadLog.concat(runLog).filter((l) => /cannot be (read|copied)|lock failed/.test(l));
  check(troubles.length === 0, "no save copy failed" + (troubles.length ? ": " + troubles[0] : ""));

  // A second tab on the same save, while the first holds it: refused on its page, store unopened.
  const secondLog = [];
  const second = await open("", secondLog);
  const inUse = "another game is using /save/save.db";
  const secondHeld = await second.page.evaluate(() => Module.saveStorage.held);
  check(second.error.includes(inUse) && !secondHeld,
        `a second tab is refused with "${inUse}…" (got: ${second.error.slice(0, 160) || "it started"})`);
  const png = await second.page.screenshot({ encoding: "base64" });
  fs.writeFileSync(path.join(out, "second-tab.png"), Buffer.from(png, "base64"));
  fs.writeFileSync(path.join(out, "second-tab.log"), secondLog.join("\n") + "\n");
  await second.page.close();
  // The first plays on with the save.
  const still = await progress(run.page);
  check(still.level_1_won === true, "the first tab keeps its save while the second is refused");
  fs.writeFileSync(path.join(out, "reload.log"), reloadLog.join("\n") + "\n");
  await run.page.close();
  // The checks after this one play as a first visit does, on a new player's save: a returning
  // player's title goes straight into the chosen level.
  const blank = await browser.newPage();
  const cdp = await blank.target().createCDPSession();
  let cleared = "";
  try {
    await cdp.send("Storage.clearDataForOrigin", { origin, storageTypes: "indexeddb" });
  } catch (e) {
    cleared = e.message;
  }
  check(cleared === "", "the browser's save is cleared for the next checks" + (cleared ? ": " + cleared : ""));
  await blank.close();

  // A page opened with `prepare` run in it before its own scripts: what its screen says once the
  // game has started or stopped ("" when it started).
  const openPrepared = async (query, log, prepare) => {
    const page = await browser.newPage();
    await page.setViewport(phone);
    page.on("console", (m) => log.push(m.text()));
    await page.evaluateOnNewDocument(prepare);
    await page.goto(origin + "/" + query, { waitUntil: "load" });
    try {
      await page.waitForFunction("window.deadEndRoadStarted === true || document.getElementById('screen').className === 'error'",
                                 { timeout: 60000 });
      return { page, error: await page.evaluate(() => window.deadEndRoadStarted ? "" : document.getElementById("message").textContent) };
    } catch (e) {
      return { page, error: "no start and no message within 60 s" };
    }
  };

  // A browser whose storage refuses the page (site data blocked): the game says so and does not
  // start, so no empty save replaces the one kept there.
  const deniedLog = [];
  const denied = await openPrepared("", deniedLog, () => {
    Object.defineProperty(window, "indexedDB", { get: () => ({
      open() { throw new DOMException("The user denied permission to access the database.", "SecurityError"); } }) });
  });
  check(denied.error.includes("cannot be read from this browser's storage") && denied.error.includes("SecurityError") &&
        deniedLog.some((l) => l.includes("cannot be read from this browser's storage")),
        `storage that refuses the page is said on it and in the console (got: ${denied.error.slice(0, 140) || "it started"})`);
  await denied.page.close();

  // Without Web Locks (a page served over plain http to a phone is not a secure context), the
  // tabs keep to one per save by asking each other; on a save of their own, to leave /save new.
  const withoutLocks = () => Object.defineProperty(navigator, "locks", { get: () => undefined });
  const first = await openPrepared("?data-dir=/save-without-locks", [], withoutLocks);
  const other = await openPrepared("?data-dir=/save-without-locks", [], withoutLocks);
  const inUseThere = "another game is using /save-without-locks/save.db";
  check(!first.error && other.error.includes(inUseThere),
        `without Web Locks a second tab is refused all the same (first: ${first.error || "started"}; second: ${other.error.slice(0, 100) || "started"})`);
  await other.page.close();
  await first.page.close();
}
// ---- end of the save's checks ----

try {
  // The title.
  const log = [];
  const title = await open("", log);
  check(!title.error, "the title scene starts" + (title.error ? `: ${title.error}` : ` (${title.startSeconds.toFixed(1)} s)`));
  if (!title.error) {
    await new Promise((r) => setTimeout(r, 3000));  // the title's tweens settle
    const png = await title.page.screenshot({ encoding: "base64" });
    fs.writeFileSync(path.join(out, "title.png"), Buffer.from(png, "base64"));
    const c = await colours(title.page, png);
    check(c.width === Math.round(412 * 2.625) && c.height === Math.round(915 * 2.625),
          `the screenshot is the phone's ${Math.round(412 * 2.625)}x${Math.round(915 * 2.625)} (got ${c.width}x${c.height})`);
    check(c.seen >= 6 && c.largest < 0.9, `the title holds the game's colours (${c.seen} colours, the most common on ${(100 * c.largest).toFixed(0)}%)`);
    const frames = await title.page.evaluate(() => new Promise((resolve) => {
      let n = 0; const t0 = performance.now();
      (function tick() { if (++n < 60) requestAnimationFrame(tick); else resolve(1000 * n / (performance.now() - t0)); })();
    }));
    console.log(`the title runs at ${frames.toFixed(0)} animation frames a second`);
  }
  fs.writeFileSync(path.join(out, "title.log"), log.join("\n") + "\n");
  await title.page.close();

  // The autopilot's level 1.
  const runLog = [];
  const run = await open("?autoplay&level=1&seed=3", runLog);
  check(!run.error, "the autopilot's run starts" + (run.error ? `: ${run.error}` : ""));
  if (!run.error) {
    const summary = await new Promise((resolve) => {
      const deadline = Date.now() + 240000;
      const timer = setInterval(() => {
        const line = runLog.find((l) => l.startsWith("{") && l.includes('"scene"'));
        if (line || Date.now() > deadline) { clearInterval(timer); resolve(line || ""); }
      }, 250);
    });
    check(summary !== "", "the autopilot's run ends with the JSON summary line");
    if (summary) {
      fs.writeFileSync(path.join(out, "autoplay-summary.json"), summary + "\n");
      const parsed = JSON.parse(summary);
      console.log("summary: " + summary.slice(0, 400));
      check(parsed.seed === 3, "the summary names seed 3");
    }
    const png = await run.page.screenshot({ encoding: "base64" });
    fs.writeFileSync(path.join(out, "autoplay-end.png"), Buffer.from(png, "base64"));
  }
  fs.writeFileSync(path.join(out, "autoplay.log"), runLog.join("\n") + "\n");
  if (!run.error) await checkSaveInBrowser(run, runLog);
  else await run.page.close();

  // Bad page parameters end the game with a message on the page that names what is wrong.
  for (const [query, expected] of [["?seed=abc", "--seed: 'abc'"], ["?scene=NoSuchScene", "no scene named 'NoSuchScene'"]]) {
    const badLog = [];
    const bad = await open(query, badLog);
    check(bad.error.includes(expected), `${query} is refused on the page with "${expected}…" (got: ${bad.error.slice(0, 120)})`);
    await bad.page.close();
  }

  // A real touch (DevTools' Input.dispatchTouchEvent): a tap on the title starts level 1.
  const touchLog = [];
  const touch = await open("?level=1&seed=3", touchLog);
  check(!touch.error, "the touch run starts" + (touch.error ? `: ${touch.error}` : ""));
  if (!touch.error) {
    const summaryNow = async () => JSON.parse(await touch.page.evaluate(() => Module.ccall("der_run_summary", "string", [], [])));
    const cdp = await touch.page.target().createCDPSession();
    const send = (type, touchPoints) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints });
    const pause = (ms) => new Promise((r) => setTimeout(r, ms));
    await pause(2000);
    // Until the tap the title waits: the level starts only on the player's touch.
    const before = (await summaryNow()).scene;
    await send("touchStart", [{ x: 206, y: 600, id: 1 }]);
    await pause(300);
    await send("touchEnd", []);
    let battle = false;
    for (let i = 0; i < 60 && !battle; i++) {
      await pause(500);
      battle = (await summaryNow()).scene === "1";
    }
    check(before === "Main" && battle, `a tap on the title starts level 1 (before it: scene ${before})`);
  }
  fs.writeFileSync(path.join(out, "touch.log"), touchLog.join("\n") + "\n");
  await touch.page.close();
} finally {
  await browser.close();
  server.close();
}
console.log(`${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
