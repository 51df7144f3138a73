// web/check.mjs — the browser build checked in a real browser: serves build-web/site/ on
// loopback, opens it in headless Chromium (driven by puppeteer-core) on a phone-sized,
// touch-enabled viewport, and checks that the title is drawn in the game's colours (not a
// blank or one-colour canvas); with ?autoplay&level=1&seed=3, that the autopilot's run ends
// with the JSON summary line a native headless run prints; that bad parameters are refused on
// the page by name; that real touches start the battle, steer, fire (two fingers at once too),
// and that a hidden page stops the game's clock; and, on a first visit in a fresh profile, what
// it downloads, its web app manifest and icons, its service worker, and an offline reload. Run
// by scripts/check-web.
// After the autopilot's win, checkSaveInBrowser: the won level kept over a reload, a second tab
// on the save refused with the desktop's words, and storage that refuses the page said on it.
//
//   node web/check.mjs <site folder> <output folder>
//
// With DER_NATIVE naming the native game (scripts/check-web sets it), comparePictures checks a
// battle frame drawn by the page against the same frame drawn by the native game offscreen.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import { readPng, writePng } from "./png.mjs";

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
                ".data": "application/octet-stream", ".png": "image/png", ".json": "application/json",
                ".gz": "application/gzip", ".webmanifest": "application/manifest+json" };
// What the server sent, file by file (bodies only; a 304 sends none): the download the
// browser made, its service worker's included.
const served = [];
// Once set, sw.js is served as a later build's would be: the same files under a new version.
let nextBuild = false;
const server = http.createServer((request, response) => {
  let name = decodeURIComponent(new URL(request.url, "http://x").pathname);
  // The site again under /cut-short/, its asset package cut off a third of the way in.
  const cutShort = name.startsWith("/cut-short/");
  if (cutShort) name = name.slice("/cut-short".length);
  const file = path.join(site, name === "/" ? "index.html" : name);
  if (!file.startsWith(path.resolve(site)) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    response.writeHead(404).end();
    return;
  }
  if (nextBuild && name === "/sw.js") {
    const text = fs.readFileSync(file, "utf8").replace(/const version = "([0-9a-f]+)"/, 'const version = "$1-next"');
    served.push({ name, bytes: Buffer.byteLength(text) });
    response.writeHead(200, { "Content-Type": "text/javascript" }).end(text);
    return;
  }
  // As any static server: a Last-Modified date, and a bodiless 304 when the browser's copy is current.
  const stat = fs.statSync(file);
  const modified = new Date(Math.floor(stat.mtimeMs / 1000) * 1000);
  const since = Date.parse(request.headers["if-modified-since"] || "");
  if (!Number.isNaN(since) && since >= modified.getTime()) {
    served.push({ name, bytes: 0 });
    response.writeHead(304, { "Last-Modified": modified.toUTCString() }).end();
    return;
  }
  const size = cutShort && name.endsWith(".data.gz") ? Math.floor(stat.size / 3) : stat.size;
  served.push({ name, bytes: size });
  response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                            "Content-Length": size, "Last-Modified": modified.toUTCString() });
  fs.createReadStream(file, { end: size - 1 }).pipe(response);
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
  return ok;
}

async function open(query, log, viewport = phone) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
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

// ---- the picture: a battle frame in the browser against the native game's ----
// The autopilot's level 1 (seed 3) at its 900th simulated frame, drawn in a 540x960 drawable
// natively (--screenshot, offscreen, desktop GL) and by the page (?screenshot, WebGL2 through
// ANGLE), then compared pixel by pixel. Two rasterisers never agree on every edge and every
// rounding of a shader, so a pixel counts as different only past `tolerance` levels on one of
// its channels, and a few such pixels (edges of thin geometry, text) are allowed. A wrong
// shader, missing fog, a flipped or shifted picture, or swapped colours change most of the
// frame: the bars are checked against such faults made from the native picture itself.
const picture = {
  options: ["autoplay", "", "level", "1", "seed", "3", "frames", "900", "size", "540x960"],
  tolerance: 24,         // levels (of 255) on a channel before a pixel counts as different
  maxShareOver: 0.005,   // share of the picture's pixels allowed past the tolerance
  maxMeanLevels: 1.0,    // mean difference over every channel of every pixel, in levels
};

// Per-pixel difference of two RGBA pictures of one size: the largest and mean channel
// difference, the share of pixels past the tolerance, and a picture of where they differ (the
// native picture dimmed, differences in red as strong as they are).
function pictureDifference(a, b, tolerance) {
  let max = 0, sum = 0, over = 0;
  const diff = Buffer.alloc(a.rgba.length);
  for (let i = 0; i < a.rgba.length; i += 4) {
    let d = 0;
    for (let c = 0; c < 3; c++) {
      const e = Math.abs(a.rgba[i + c] - b.rgba[i + c]);
      sum += e;
      if (e > d) d = e;
    }
    if (d > max) max = d;
    const grey = (a.rgba[i] + a.rgba[i + 1] + a.rgba[i + 2]) / 12;
    if (d > tolerance) over++;
    diff[i] = Math.min(255, grey + (d > tolerance ? 128 : 0) + d * 2);
    diff[i + 1] = diff[i + 2] = grey;
    diff[i + 3] = 255;
  }
  const pixels = a.rgba.length / 4;
  return { max, mean: sum / (pixels * 3), shareOver: over / pixels,
           image: { width: a.width, height: a.height, rgba: diff } };
}

function pictureMatches(d) { return d.shareOver <= picture.maxShareOver && d.mean <= picture.maxMeanLevels; }

function describeDifference(d) {
  return `max ${d.max}, mean ${d.mean.toFixed(2)} levels, ${(100 * d.shareOver).toFixed(2)}% of pixels past ${picture.tolerance}`;
}

// Faults made from a picture: what a broken web renderer would draw instead of it.
function faultyPictures({ width, height, rgba }) {
  const made = (f) => {
    const out = Buffer.alloc(rgba.length);
    for (let y = 0; y < height; y++) for (let x = 0; x < width; x++) f(out, (y * width + x) * 4, x, y);
    return { width, height, rgba: out };
  };
  const copy = (out, i, from) => rgba.copy(out, i, from, from + 4);
  return {
    "upside down": made((o, i, x, y) => copy(o, i, ((height - 1 - y) * width + x) * 4)),
    "blue and red swapped": made((o, i) => { o[i] = rgba[i + 2]; o[i + 1] = rgba[i + 1]; o[i + 2] = rgba[i]; o[i + 3] = 255; }),
    "4 pixels to the side": made((o, i, x, y) => copy(o, i, (y * width + Math.min(width - 1, x + 4)) * 4)),
    "a tenth darker (as a missing fog or a wrong colour space shifts it)": made((o, i) => {
      for (let c = 0; c < 3; c++) o[i + c] = rgba[i + c] * 0.9; o[i + 3] = 255; }),
  };
}

async function comparePictures(nativeGame) {
  const nativePng = path.join(out, "battle-native.png");
  const saveFolder = fs.mkdtempSync(path.join(out, "native-save-"));
  const nativeArgs = [];
  for (let i = 0; i < picture.options.length; i += 2) {
    nativeArgs.push("--" + picture.options[i]);
    if (picture.options[i + 1] !== "") nativeArgs.push(picture.options[i + 1]);
  }
  try {
    execFileSync(nativeGame, [...nativeArgs, "--screenshot", nativePng, "--data-dir", saveFolder],
                 { stdio: ["ignore", "ignore", "pipe"], timeout: 120000 });
  } catch (e) {
    check(false, `the native game draws the battle frame: ${String(e.stderr || e.message).trim().split("\n").slice(-3).join(" / ")}`);
    return;
  } finally {
    fs.rmSync(saveFolder, { recursive: true, force: true });
  }
  const native = readPng(nativePng);

  // The page's save lives in a folder of its own, so what other checks saved changes nothing.
  const query = "?" + picture.options.reduce((q, v, i) => q + (i % 2 ? (v === "" ? "" : "=" + v) : (i ? "&" : "") + v), "") +
                "&screenshot=battle&data-dir=/picture";
  const log = [];
  const opened = await open(query, log);
  check(!opened.error, "the picture run starts" + (opened.error ? `: ${opened.error}` : ""));
  if (opened.error) return;
  try {
    await opened.page.waitForFunction("window.Module && Module.capturedFrame || document.getElementById('screen').className === 'error'",
                                      { timeout: 180000, polling: 250 });
  } catch (e) {
    check(false, "the page captures frame 900 within 3 minutes");
    return;
  } finally {
    fs.writeFileSync(path.join(out, "battle-web.log"), log.join("\n") + "\n");
  }
  const captured = await opened.page.evaluate(() => {
    const f = Module.capturedFrame;
    if (!f) return null;
    let text = "";
    for (let i = 0; i < f.pixels.length; i += 0x8000) text += String.fromCharCode.apply(null, f.pixels.subarray(i, i + 0x8000));
    return { width: f.width, height: f.height, base64: btoa(text) };
  });
  await opened.page.close();
  if (!captured) {
    check(false, "the page captures frame 900: " + log.slice(-3).join(" / "));
    return;
  }
  const web = { width: captured.width, height: captured.height, rgba: Buffer.from(captured.base64, "base64") };
  writePng(path.join(out, "battle-web.png"), web);
  if (!check(web.width === native.width && web.height === native.height,
             `the page's frame is the native one's size (${web.width}x${web.height} against ${native.width}x${native.height})`)) return;

  const seen = new Set();
  for (let i = 0; i < native.rgba.length; i += 4 * 13) seen.add((native.rgba[i] >> 4) << 8 | (native.rgba[i + 1] >> 4) << 4 | native.rgba[i + 2] >> 4);
  check(seen.size >= 50, `the native battle frame is a picture, not a blank (${seen.size} colours)`);
  const d = pictureDifference(native, web, picture.tolerance);
  writePng(path.join(out, "battle-difference.png"), d.image);
  console.log(`the battle frame, web against native: ${describeDifference(d)}`);
  check(pictureMatches(d), `the page draws the battle frame as the native game does (at most ${(100 * picture.maxShareOver).toFixed(1)}% ` +
        `of pixels past ${picture.tolerance} levels, a mean of at most ${picture.maxMeanLevels}): ${describeDifference(d)}`);
  for (const [fault, image] of Object.entries(faultyPictures(native))) {
    const f = pictureDifference(native, image, picture.tolerance);
    check(!pictureMatches(f), `the same bar fails the native frame ${fault}: ${describeDifference(f)}`);
  }
}

// The battle played with real touches, as on a phone: a finger dragged on the left half steers
// (the player moves across the road), a finger held on the right half fires (shots are made),
// both at once do both, and a hidden page stops the game's clock.
async function playByTouch(page, summaryNow, send, pause) {
  const left = { x: 103, y: 700 };
  const right = { x: 309, y: 600 };
  const drag = async (id, from, dx, steps, others = []) => {
    await send("touchStart", [...others, { ...from, id }]);
    for (let i = 1; i <= steps; i++) {
      await pause(60);
      await send("touchMove", [...others, { x: from.x + (dx * i) / steps, y: from.y, id }]);
    }
  };
  // The battle runs once the title's tap has loaded it.
  let state = "";
  for (let i = 0; i < 40 && state !== "running"; i++) {
    await pause(250);
    state = (await summaryNow()).state;
  }
  check(state === "running", `the battle runs after the tap (state ${state})`);
  // A first level opens with its lessons (a shot, then a drag), each taking the gesture that
  // ends it: a gesture is tried a few times, and counts once it does what it should.
  await pause(1500);
  const beforeFire = await summaryNow();
  let fired = beforeFire;
  let holds = 0;
  for (; holds < 4 && fired.shots <= beforeFire.shots; holds++) {
    await send("touchStart", [{ ...right, id: 2 }]);
    await pause(1500);
    await send("touchEnd", []);
    await pause(300);
    fired = await summaryNow();
  }
  check(fired.shots > beforeFire.shots,
        `a finger held on the right half fires (shots ${beforeFire.shots} → ${fired.shots}, hold ${holds})`);

  const start = await summaryNow();
  let steered = start;
  let drags = 0;
  for (; drags < 4 && Math.abs(steered.across - start.across) <= 0.2; drags++) {
    await drag(1, left, 90, 12);
    await pause(400);
    await send("touchEnd", []);
    await pause(600);
    steered = await summaryNow();
  }
  check(Math.abs(steered.across - start.across) > 0.2,
        `a drag on the left half steers (across the road ${start.across.toFixed(2)} → ${steered.across.toFixed(2)} m, drag ${drags})`);

  // Two fingers at once: the right one holds fire while the left one steers the other way.
  await pause(500);
  const both = await summaryNow();
  await send("touchStart", [{ ...right, id: 3 }]);
  await pause(200);
  await drag(4, left, -90, 12, [{ ...right, id: 3 }]);
  await pause(800);
  await send("touchEnd", []);
  const after = await summaryNow();
  check(after.shots > both.shots && Math.abs(after.across - both.across) > 0.2,
        `two fingers at once fire and steer (shots ${both.shots} → ${after.shots}, across ${both.across.toFixed(2)} → ${after.across.toFixed(2)} m)`);

  // The page hidden (another tab, a locked phone): the game's clock stands still.
  await page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    Object.defineProperty(document, "hidden", { value: true, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await pause(300);
  const hidden = await summaryNow();
  await pause(1500);
  const stillHidden = await summaryNow();
  check(stillHidden.sim_seconds === hidden.sim_seconds,
        `a hidden page stops the game's clock (${hidden.sim_seconds.toFixed(2)} s, still ${stillHidden.sim_seconds.toFixed(2)} s after 1.5 s)`);
  await page.evaluate(() => {
    delete document.visibilityState;
    delete document.hidden;
    document.dispatchEvent(new Event("visibilitychange"));
  });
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
  if (process.env.DER_NATIVE && fs.existsSync(process.env.DER_NATIVE)) await comparePictures(process.env.DER_NATIVE);
  else console.log("(no native build to compare the battle frame with: set DER_NATIVE to build/dead-end-road)");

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

  // The autopilot's level 1, on the phone's screen at one drawn pixel a CSS pixel: the run's
  // summary does not depend on the canvas's size, and a full-resolution canvas on a two-core
  // machine's software GL takes four minutes for the level's 3,000 frames.
  const runLog = [];
  const run = await open("?autoplay&level=1&seed=3", runLog, { ...phone, deviceScaleFactor: 1 });
  check(!run.error, "the autopilot's run starts" + (run.error ? `: ${run.error}` : ""));
  if (!run.error) {
    const summary = await new Promise((resolve) => {
      const deadline = Date.now() + 480000;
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
      // The same run natively, headless, from a fresh save: the same line but for the wall time.
      const native = process.env.DER_NATIVE;
      if (native && fs.existsSync(native)) {
        const save = fs.mkdtempSync(path.join(os.tmpdir(), "der-native-"));
        const lines = execFileSync(native, ["--headless", "--autoplay", "--level", "1", "--seed", "3", "--data-dir", save],
                                   { encoding: "utf8" }).trim().split("\n");
        fs.rmSync(save, { recursive: true, force: true });
        const theirs = JSON.parse(lines[lines.length - 1]);
        const differ = [...new Set([...Object.keys(theirs), ...Object.keys(parsed)])]
          .filter((k) => k !== "wall_seconds" && JSON.stringify(theirs[k]) !== JSON.stringify(parsed[k]));
        check(differ.length === 0, `the page's summary is the native headless run's but for the wall time` +
              (differ.length ? ` (differs in: ${differ.map((k) => `${k}: page ${JSON.stringify(parsed[k])}, native ${JSON.stringify(theirs[k])}`).join("; ")})` : ""));
      } else {
        console.log("(no native build to compare with: set DER_NATIVE to build/dead-end-road)");
      }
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
    if (battle) await playByTouch(touch.page, summaryNow, send, pause);
  }
  fs.writeFileSync(path.join(out, "touch.log"), touchLog.join("\n") + "\n");
  await touch.page.close();
  // ---- The first visit, installing and playing offline -------------------------------------
  // A fresh browser profile (an empty cache, no service worker), as a phone's first visit: the
  // time to the first drawn frame (reported), everything the server sent for it, the
  // manifest as Chromium reads it, the service worker's copy, and a reload with the network off.
  {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(phone);
    const visitLog = [];
    page.on("console", (m) => visitLog.push(m.text()));
    page.on("pageerror", (e) => visitLog.push("pageerror: " + e.message));
    const pause = (ms) => new Promise((r) => setTimeout(r, ms));
    const startedOrFailed = "window.deadEndRoadStarted === true || document.getElementById('screen').className === 'error'";
    served.length = 0;
    await page.goto(origin + "/", { waitUntil: "load" });
    const firstFrame = await page.waitForFunction("window.deadEndRoadFirstFrame", { timeout: 60000 })
                                 .then((h) => h.jsonValue(), () => 0);
    check(firstFrame > 0, `a first visit draws the game (first frame ${(firstFrame / 1000).toFixed(2)} s after navigation, cold cache)`);

    const cdp = await page.target().createCDPSession();
    const manifest = await cdp.send("Page.getAppManifest");
    const app = JSON.parse(manifest.data || "{}");
    const manifestProblems = manifest.errors.map((e) => e.message);
    if (app.name !== "Dead End Road" || !app.short_name) manifestProblems.push("no name or short_name");
    if (!app.start_url || app.orientation !== "portrait") manifestProblems.push("no start_url or not portrait");
    if (!["fullscreen", "standalone"].includes(app.display)) manifestProblems.push(`display is ${app.display}`);
    if (!/^#[0-9a-f]{6}$/i.test(app.theme_color || "") || !/^#[0-9a-f]{6}$/i.test(app.background_color || ""))
      manifestProblems.push("no theme or background colour");
    check(manifest.url === origin + "/manifest.webmanifest" && manifestProblems.length === 0,
          `the page links a web app manifest Chromium reads without a complaint (${manifestProblems.join("; ") || manifest.url})`);
    const iconProblems = await page.evaluate(async (icons) => Promise.all(icons.map(async (icon) => {
      const image = new Image();
      image.src = icon.src;
      try { await image.decode(); } catch { return `${icon.src} does not load`; }
      const size = `${image.naturalWidth}x${image.naturalHeight}`;
      return size === icon.sizes ? "" : `${icon.src} is ${size}, said ${icon.sizes}`;
    })), app.icons || []);
    const iconSizes = (app.icons || []).map((icon) => icon.sizes);
    const touchIcon = await page.evaluate(async () => {
      const link = document.querySelector("link[rel=apple-touch-icon]");
      return link ? (await fetch(link.href)).ok : false;
    });
    check(iconSizes.includes("192x192") && iconSizes.includes("512x512") && touchIcon && iconProblems.every((p) => p === ""),
          `the manifest's icons load at their sizes (${iconSizes.join(", ")}), and so does the apple-touch-icon` +
          (touchIcon ? "" : " (not)") + iconProblems.filter((p) => p).map((p) => "; " + p).join(""));

    // The service worker takes the page over once the game runs, holding every file it loaded.
    const active = await page.waitForFunction(() => navigator.serviceWorker.controller?.state === "activated", { timeout: 30000 })
                             .then(() => true, () => false);
    const kept = await page.evaluate(async () => {
      const names = (await caches.keys()).filter((k) => k.startsWith("dead-end-road-"));
      const cache = names.length === 1 ? await caches.open(names[0]) : null;
      const urls = cache ? (await cache.keys()).map((r) => new URL(r.url).pathname) : [];
      return { names, urls };
    });
    const wanted = ["/", "/dead-end-road.js", "/dead-end-road.wasm.gz", "/dead-end-road.data.gz",
                    "/manifest.webmanifest", "/icons/icon-192.png", "/icons/icon-512.png"];
    check(active && kept.names.length === 1 && wanted.every((u) => kept.urls.includes(u)),
          `the service worker is active and keeps the site in one cache (${kept.names.join(", ")}: ${kept.urls.length} files)`);

    // What the server sent for the first visit, the service worker's copy included.
    const total = served.reduce((sum, f) => sum + f.bytes, 0);
    const bodies = served.filter((f) => f.bytes > 0).map((f) => f.name);
    const twice = bodies.filter((name, i) => bodies.indexOf(name) !== i);
    console.log("the first visit's download: " + served.map((f) => `${f.name} ${f.bytes}`).join(", "));
    check(total <= 15e6, `the first visit downloads ${(total / 1e6).toFixed(2)} MB, at most 15`);
    check(twice.length === 0, `the service worker's copy downloads nothing a second time (${twice.join(", ") || "nothing"})`);

    // With the network off, a reload still plays: every file comes from the service worker.
    await page.setOfflineMode(true);
    served.length = 0;
    const fromNetwork = [];
    page.on("response", (r) => { if (r.url().startsWith(origin) && !r.fromServiceWorker()) fromNetwork.push(r.url()); });
    await page.evaluate(() => { window.deadEndRoadStarted = false; });
    await page.reload({ waitUntil: "load" });
    const started = await page.waitForFunction(startedOrFailed, { timeout: 60000 }).then(() => true, () => false);
    const error = await page.evaluate(() => document.getElementById("screen").className === "error" ?
                                            document.getElementById("message").textContent : "");
    await pause(3000);
    const png = await page.screenshot({ encoding: "base64" });
    fs.writeFileSync(path.join(out, "offline-title.png"), Buffer.from(png, "base64"));
    const c = await colours(page, png);
    const asked = served.filter((f) => f.name !== "/sw.js").map((f) => f.name);
    check(started && !error && c.seen >= 6 && c.largest < 0.9 && fromNetwork.length === 0 && asked.length === 0,
          `offline, a reload draws the title from the service worker's copy (${error || `${c.seen} colours`}; ` +
          `from the network: ${[...fromNetwork, ...asked].join(", ") || "nothing"})`);

    // A later build's worker, found on the next visit, takes over with its own cache and drops the old one.
    await page.setOfflineMode(false);
    nextBuild = true;
    await page.reload({ waitUntil: "load" });
    const replaced = await page.waitForFunction(async () => {
      const keys = (await caches.keys()).filter((k) => k.startsWith("dead-end-road-"));
      return keys.length === 1 && keys[0].endsWith("-next") ? keys[0] : false;
    }, { timeout: 30000, polling: 250 }).then((h) => h.jsonValue(), () => "");
    const keysNow = await page.evaluate(async () => (await caches.keys()).join(", "));
    check(replaced !== "", `a new build's service worker replaces the old cache (caches: ${keysNow})`);
    nextBuild = false;
    fs.writeFileSync(path.join(out, "first-visit.log"), visitLog.join("\n") + "\n");
    await context.close();

    // Chromium's own installability test, in the ordinary profile (it never installs from the
    // fresh, incognito one above).
    const home = await browser.newPage();
    await home.setViewport(phone);
    await home.goto(origin + "/", { waitUntil: "load" });
    await home.waitForFunction(startedOrFailed, { timeout: 60000 }).catch(() => {});
    const homeCdp = await home.target().createCDPSession();
    const installable = await homeCdp.send("Page.getInstallabilityErrors")
      .then((r) => r.installabilityErrors, (e) => [{ errorId: e.message }]);
    check(installable.length === 0,
          `Chromium finds nothing that keeps the page from installing (${installable.map((e) => e.errorId).join(", ") || "nothing"})`);
    await home.close();

    // A package cut short in transit ends the loading with a message that names it.
    const damaged = await browser.createBrowserContext();
    const cut = await damaged.newPage();
    await cut.goto(origin + "/cut-short/", { waitUntil: "load" });
    await cut.waitForFunction(startedOrFailed, { timeout: 60000 }).catch(() => {});
    const said = await cut.evaluate(() => document.getElementById("screen").className === "error" ?
                                          document.getElementById("message").textContent : "(no message)");
    check(said.includes("dead-end-road.data.gz is damaged or cut short"), `a package cut short is refused by name (${said.slice(0, 120)})`);
    await damaged.close();
  }
  // ---- end of the first visit, installing and playing offline ------------------------------

  // ---- Sound (Web Audio) ----------------------------------------------------------------
  // A phone's browser keeps a page silent until its first gesture. Headless Chromium lets any
  // page sound (its autoplay flags change nothing for Web Audio), so the page's AudioContext is
  // held here as Safari holds it: suspended from the start, resumed only from inside a trusted
  // touch, click or key event. The title's music then waits, held, and a real touch lets it
  // sound. window.deadEndRoadAudio is the backend's status.
  await (async function checkSound() {
    const soundLog = [];
    const page = await browser.newPage();
    try {
      await page.setViewport(phone);
      page.on("console", (m) => soundLog.push(m.text()));
      page.on("pageerror", (e) => soundLog.push("pageerror: " + e.message));
      await page.evaluateOnNewDocument(() => {
        const Real = window.AudioContext;
        const gestures = ["touchend", "mousedown", "keydown", "pointerup", "click"];
        window.AudioContext = class extends Real {
          constructor(...args) { super(...args); super.suspend(); }
          resume() {
            const e = window.event;
            if (e && e.isTrusted && gestures.includes(e.type)) return super.resume();
            console.log("sound: a resume outside a gesture is refused, as a phone refuses it");
            return Promise.resolve();
          }
        };
      });
      await page.goto(origin + "/?seed=3", { waitUntil: "load" });
      await page.waitForFunction("window.deadEndRoadStarted === true || document.getElementById('screen').className === 'error'",
                                 { timeout: 60000 });
      const status = () => page.evaluate(() => {
        const a = window.deadEndRoadAudio;
        return a ? { state: a.state, started: a.started, voices: a.voices, sounding: a.sounding } : null;
      });
      const pause = (ms) => new Promise((r) => setTimeout(r, ms));
      await pause(1500);
      const held = await status();
      check(held && held.state === "suspended" && held.started === 0 && held.voices > 0,
            `before a touch the title's music waits, silent (${JSON.stringify(held)})`);
      const cdp = await page.target().createCDPSession();
      await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: 206, y: 600, id: 1 }] });
      await pause(100);
      await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      let heard = await status();
      for (let i = 0; i < 20 && !(heard.state === "running" && heard.sounding > 0); i++) {
        await pause(250);
        heard = await status();
      }
      check(heard.state === "running" && heard.started > 0 && heard.sounding > 0,
            `after a touch the page's AudioContext runs and the game's voices sound (${JSON.stringify(heard)})`);
      // The tap starts level 1: its music takes over from the title's, and its sounds follow.
      let battle = heard;
      for (let i = 0; i < 60 && !(battle.started >= heard.started + 2 && battle.sounding > 0); i++) {
        await pause(250);
        battle = await status();
      }
      check(battle.started >= heard.started + 2 && battle.sounding > 0,
            `the battle's music and sounds start once the level opens (${JSON.stringify(battle)})`);
      const undecoded = soundLog.filter((l) => /Audio clip .* cannot be/.test(l));
      check(undecoded.length === 0, "every clip the game played decoded in the browser" +
            (undecoded.length ? `: ${undecoded.slice(0, 3).join(" | ")}` : ""));
    } finally {
      fs.writeFileSync(path.join(out, "sound.log"), soundLog.join("\n") + "\n");
      await page.close();
    }
  })();
  // ---- end of Sound ----------------------------------------------------------------------
} finally {
  await browser.close();
  server.close();
}
console.log(`${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
