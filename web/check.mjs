// web/check.mjs — the browser build checked in a real browser: serves build-web/site/ on
// loopback, opens it in headless Chromium (driven by puppeteer-core) on a phone-sized,
// touch-enabled viewport, and checks that the title is drawn in the game's colours (not a
// blank or one-colour canvas); with ?autoplay&level=1&seed=3, that the autopilot's run ends
// with the JSON summary line a native headless run prints; that bad parameters are refused on
// the page by name; and that a real touch on the title starts the battle. Run by
// scripts/check-web.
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
