// web/check.mjs — the browser build checked in a real browser: serves build-web/site/ on
// loopback, opens it in headless Chromium (driven by puppeteer-core) on a phone-sized,
// touch-enabled viewport, and checks that the title is drawn in the game's colours (not a
// blank or one-colour canvas); with ?autoplay&level=1&seed=3, that the autopilot's run ends
// with the JSON summary line a native headless run prints; that bad parameters are refused on
// the page by name; and that a real touch on the title starts the battle. Run by
// scripts/check-web.
//
//   node web/check.mjs <site folder> <output folder>
//
// DER_NATIVE_GAME=build/dead-end-road adds the picture check: a battle frame drawn by the page
// against the same frame drawn by the native game offscreen (see comparePictures).
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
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
  return ok;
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

try {
  if (process.env.DER_NATIVE_GAME) await comparePictures(process.env.DER_NATIVE_GAME);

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
