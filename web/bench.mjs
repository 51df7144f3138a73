// web/bench.mjs — level 20's busiest battle timed in the browser and natively, side by side:
// serves the benchmark page (build-web/bench/, web/bench.cpp) on loopback, opens it RUNS times
// in headless Chromium (a fresh page each run, driven by puppeteer-core), runs the native
// BM_BattleLogicFrame and BM_BattleRenderedFrame RUNS times each, and prints the medians next
// to each other with the targets: the wasm logic frame within 2x of native, no allocations in a
// steady frame. Run by scripts/bench-web.
//
//   node web/bench.mjs <bench page folder> <native engine_bench> <npm folder> [runs] [trace]
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { createRequire } from "node:module";

const [pageArg, nativeBench, npmFolder, runsArg, traceArg] = process.argv.slice(2);
if (!pageArg || !nativeBench || !npmFolder) {
  console.error("usage: node web/bench.mjs <bench page folder> <native engine_bench> <npm folder> [runs] [trace]");
  process.exit(2);
}
const runs = Number(runsArg || 5);
if (!Number.isInteger(runs) || runs < 1) {
  console.error(`bench-web: runs: '${runsArg}' is not a whole number of 1 or more`);
  process.exit(2);
}
const trace = Number(traceArg || 0);
const site = path.resolve(pageArg);
const require = createRequire(path.resolve(npmFolder, "package.json"));
const puppeteer = require("puppeteer-core");

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// ---- native: Google Benchmark's JSON, one entry a repetition ----
console.error(`bench-web: running the native benchmarks ${runs} times (${nativeBench})`);
// The aggregates' spread of a figure that is 0 in every run comes out as nan, which JSON lacks.
const nativeJson = JSON.parse(execFileSync(nativeBench, [
  "--benchmark_filter=BM_Battle(Logic|Rendered)Frame", `--benchmark_repetitions=${runs}`,
  "--benchmark_format=json"], { stdio: ["ignore", "pipe", "ignore"], maxBuffer: 1 << 26 }).toString()
  .replace(/:\s*-?(nan|inf)\b/gi, ": null"));
const nativeRuns = (name) => nativeJson.benchmarks.filter((b) => b.run_name.startsWith(name) && b.run_type === "iteration");
const logicNative = nativeRuns("BM_BattleLogicFrame");
const renderedNative = nativeRuns("BM_BattleRenderedFrame");
if (!logicNative.length || logicNative.some((b) => b.error_occurred)) {
  console.error("bench-web: the native BM_BattleLogicFrame did not run: " + (logicNative.find((b) => b.error_occurred)?.error_message || "no result"));
  process.exit(1);
}
// real_time is in the benchmark's own unit: microseconds for the logic, milliseconds drawn.
const toMs = { ns: 1e-6, us: 1e-3, ms: 1, s: 1000 };
const native = {
  logicUs: median(logicNative.map((b) => b.real_time * toMs[b.time_unit] * 1000)),
  logicAllocs: median(logicNative.map((b) => b.allocs_per_frame)),
  renderedMs: renderedNative.length && !renderedNative[0].error_occurred ?
    median(renderedNative.map((b) => b.real_time * toMs[b.time_unit])) : NaN,
  renderedAllocs: renderedNative.length ? median(renderedNative.map((b) => b.allocs_per_frame)) : NaN,
};

// ---- the browser ----
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream" };
const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
  const file = path.join(site, name === "/" ? "index.html" : name);
  if (!file.startsWith(site) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    response.writeHead(404).end();
    return;
  }
  // Isolated from other origins, the page's clock ticks in microseconds rather than in tenths
  // of a millisecond.
  response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                            "Cross-Origin-Opener-Policy": "same-origin", "Cross-Origin-Embedder-Policy": "require-corp" });
  fs.createReadStream(file).pipe(response);
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  headless: "new",
  protocolTimeout: 600000,
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--mute-audio",
         ...(process.getuid?.() === 0 ? ["--no-sandbox"] : [])],
});
const web = [];
try {
  for (let run = 1; run <= runs; run++) {
    const page = await browser.newPage();
    await page.setViewport({ width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true });
    const log = [];
    page.on("console", (m) => log.push(m.text()));
    page.on("pageerror", (e) => log.push("pageerror: " + e.message));
    await page.goto(origin + "/" + (trace ? `?trace=${trace}` : ""), { waitUntil: "load" });
    try {
      await page.waitForFunction("window.Module && Module.benchResult", { timeout: 300000, polling: 500 });
    } catch (e) {
      throw new Error(`run ${run}: no result within 5 minutes; the console said:\n  ${log.slice(-10).join("\n  ")}`);
    }
    const result = JSON.parse(await page.evaluate(() => Module.benchResult)).bench;
    if (result.error) throw new Error(`run ${run}: ${result.error}`);
    if (trace) for (const line of log.filter((l) => l.startsWith("-- allocation"))) console.log(line);
    console.error(`bench-web: run ${run}/${runs}: logic ${result.logic_us_per_frame.toFixed(1)} us ` +
                  `(fastest batch ${result.logic_us_fastest_batch.toFixed(1)} us, clock step ${result.clock_step_us.toFixed(0)} us), ` +
                  `drawn ${result.rendered_ms_per_frame.toFixed(1)} ms, ${result.animation_frames_per_s.toFixed(0)} frames/s`);
    web.push(result);
    await page.close();
  }
} catch (e) {
  console.error("bench-web: " + e.message);
  process.exitCode = 1;
} finally {
  await browser.close();
  server.close();
}
if (process.exitCode) process.exit();

const w = (key) => median(web.map((r) => r[key]));
const webFigures = {
  logicUs: w("logic_us_per_frame"), logicFastestUs: w("logic_us_fastest_batch"), logicAllocs: w("logic_allocs_per_frame"),
  renderedMs: w("rendered_ms_per_frame"), renderedAllocs: w("rendered_allocs_per_frame"),
  animationMs: w("animation_frame_ms_median"), animationFps: w("animation_frames_per_s"),
  animationAllocs: w("animation_allocs_per_frame"),
};
const ratio = (a, b) => (Number.isFinite(a / b) ? `${(a / b).toFixed(2)}x` : "-");
const row = (what, n, wv, r, target) => console.log(`  ${what.padEnd(40)} ${n.padStart(12)} ${wv.padStart(14)} ${r.padStart(8)}   ${target}`);
console.log(`Level 20's busiest battle (${web[0].zombies} zombies), median of ${runs} runs; web: ${web[0].renderer}`);
row("", "native", "web", "web/nat", "target");
row("logic frame", `${native.logicUs.toFixed(1)} us`, `${webFigures.logicUs.toFixed(1)} us`, ratio(webFigures.logicUs, native.logicUs), "web within 2x");
row("  its fastest batch of 100 frames", "", `${webFigures.logicFastestUs.toFixed(1)} us`, ratio(webFigures.logicFastestUs, native.logicUs), "");
row("allocations a steady logic frame", native.logicAllocs.toFixed(4), webFigures.logicAllocs.toFixed(4), "", "0");
row("frame drawn to the end", `${native.renderedMs.toFixed(2)} ms`, `${webFigures.renderedMs.toFixed(2)} ms`, ratio(webFigures.renderedMs, native.renderedMs), "");
row("allocations a drawn frame", native.renderedAllocs.toFixed(4), webFigures.renderedAllocs.toFixed(4), "", "0");
console.log(`  in the browser's animation frames: the game's frame ${webFigures.animationMs.toFixed(2)} ms (median), ` +
            `${webFigures.animationFps.toFixed(0)} frames a second shown, ${webFigures.animationAllocs.toFixed(4)} allocations a frame`);
const logicOk = webFigures.logicUs <= 2 * native.logicUs;
console.log(`  the wasm logic frame is ${logicOk ? "within" : "OUTSIDE"} 2x of native; a steady web frame makes ` +
            `${webFigures.logicAllocs === 0 ? "no allocations" : webFigures.logicAllocs + " allocations on average"}`);
console.log(JSON.stringify({ native, web: webFigures, runs }));
