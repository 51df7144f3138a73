// web/save_storage.js — the save in the browser, linked ahead of the game's program (--pre-js).
// Before main runs, the tab takes the save's lock for its whole life (a second tab on the same
// save is refused, as a second desktop game is) and loads the save's folder from the browser's
// IndexedDB (emscripten's IDBFS). After every commit of the store (engine/host/web_save.cpp)
// the folder is copied back: one copy at a time, and a commit made while one runs starts one
// more right after it, so the last commit always reaches IndexedDB. A copy is one IndexedDB
// transaction, taken between two frames while no SQLite transaction is open: it holds the save
// and its journal as one whole, or nothing.
//
// Module.saveStorage, for the game and the page's check:
//   folder      the save's folder ("/save"; the page's data-dir parameter names another)
//   held        true once this tab holds the save
//   committed() called after each commit of the store
//   settled()   a promise kept once every commit so far is in IndexedDB
//   copies      copies made so far
(function () {
  "use strict";
  var folder = "/save";
  var args = Module["arguments"] || [];
  for (var i = 0; i + 1 < args.length; i++) {
    if (args[i] === "--data-dir" && args[i + 1] !== "") folder = args[i + 1].charAt(0) === "/" ? args[i + 1] : "/" + args[i + 1];
  }
  var lockName = "dead-end-road save " + folder;
  // A tab being reloaded lets go of the lock as it goes, which may be a moment after its new
  // page asks: so long the new page waits before it calls the save taken.
  var lockWaitMs = 3000;
  var retryMs = 2000;

  var storage = Module["saveStorage"] = { folder: folder, held: false, copies: 0 };

  function describe(error) {
    if (!error) return "unknown error";
    if (error.name && error.message) return error.name + ": " + error.message;
    return String(error.message || error.name || error.errno || error);
  }

  function loadFailed(error) {
    var text = "The saved game cannot be read from this browser's storage (IndexedDB: " + describe(error) + "). " +
               "The game does not start, so that nothing saved there is overwritten. Allow this site to store " +
               "data (a private window or blocked site data stop it), then reload the page.";
    if (Module["onFatalError"]) Module["onFatalError"](text);
    else console.error("dead-end-road: " + text);
  }

  // Calls then(true) once this tab holds the save for its life, then(false) when another has it.
  function takeLock(then) {
    var forever = function () { return new Promise(function () {}); };
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request(lockName, { ifAvailable: true }, function (lock) {
        if (lock) {
          then(true);
          return forever();
        }
        var abort = new AbortController();
        var timer = setTimeout(function () { abort.abort(); }, lockWaitMs);
        navigator.locks.request(lockName, { signal: abort.signal }, function () {
          clearTimeout(timer);
          then(true);
          return forever();
        }).catch(function (e) {
          if (e && e.name !== "AbortError") console.error("dead-end-road: the save's lock failed: " + describe(e));
          then(false);
        });
      });
      return;
    }
    // No Web Locks (a page served over plain http from another machine is not a secure
    // context): the tabs holding the save answer a newcomer's question on a channel.
    if (typeof BroadcastChannel === "undefined") {
      console.warn("dead-end-road: this browser can keep no second tab off the save (no Web Locks, no BroadcastChannel)");
      then(true);
      return;
    }
    var channel = new BroadcastChannel(lockName);
    var taken = false;
    channel.onmessage = function (e) {
      if (e.data === "mine?" && storage.held) channel.postMessage("mine");
      else if (e.data === "mine") taken = true;
    };
    channel.postMessage("mine?");
    setTimeout(function () {
      if (taken) channel.close();
      then(!taken);
    }, 300);
  }

  // IDBFS copies the files whose modification time differs from the copy's, and times have a
  // millisecond's grain: a file written again in the millisecond a copy was taken would look
  // copied. So each file changed since the last copy began gets a time no copy has seen.
  var stamps = {};  // path → the time it was given when the last copy began
  var lastStamp = 0;
  function files() {
    var found = [];
    FS.readdir(folder).forEach(function (name) {
      if (name === "." || name === "..") return;
      var path = folder + "/" + name;
      var stat = FS.stat(path);
      if (FS.isFile(stat.mode)) found.push({ path: path, mtime: stat.mtime.getTime() });
    });
    return found;
  }
  function restamp() {
    var list = files();
    var stamp = Math.max(Date.now(), lastStamp + 1);
    list.forEach(function (f) { stamp = Math.max(stamp, f.mtime + 1); });
    list.forEach(function (f) {
      if (stamps[f.path] === f.mtime) return;
      FS.utime(f.path, stamp, stamp);
      stamps[f.path] = stamp;
    });
    lastStamp = stamp;
  }

  var copying = false, again = false, failing = false, retryTimer = 0, waiters = [];
  function copy() {
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    again = false;
    clearTimeout(retryTimer);
    try {
      restamp();
    } catch (e) {
      copied(e);
      return;
    }
    FS.syncfs(false, copied);
  }
  function copied(error) {
    copying = false;
    if (error) {
      stamps = {};  // the next copy writes every file again
      if (!failing)
        console.error("dead-end-road: the save " + folder + " cannot be copied to this browser's storage (IndexedDB: " +
                      describe(error) + "); the game goes on with it in memory and tries again");
      failing = true;
      if (!again) retryTimer = setTimeout(copy, retryMs);
    } else {
      storage.copies++;
      if (failing) console.warn("dead-end-road: the save " + folder + " is copied to this browser's storage again");
      failing = false;
    }
    if (again) copy();
    else if (!failing) waiters.splice(0).forEach(function (resolve) { resolve(); });
  }
  storage.committed = copy;
  storage.settled = function () {
    return new Promise(function (resolve) {
      if (!copying && !again && !failing) resolve();
      else waiters.push(resolve);
    });
  };
  // Leaving while a copy is under way may lose the last commit: the browser asks first.
  window.addEventListener("beforeunload", function (e) {
    if (!copying && !again && !failing) return;
    e.preventDefault();
    e.returnValue = "";
  });

  Module["preRun"] = [].concat(Module["preRun"] || []);
  Module["preRun"].push(function () {
    addRunDependency("save-storage");
    takeLock(function (held) {
      storage.held = held;
      // Not held: main says so on the page and never opens the store.
      if (!held) {
        removeRunDependency("save-storage");
        return;
      }
      try {
        FS.mkdirTree(folder);
        FS.mount(IDBFS, {}, folder);
      } catch (e) {
        loadFailed(e);
        return;
      }
      FS.syncfs(true, function (error) {
        // The game does not start on a save it could not read: its first commit would
        // replace what IndexedDB holds.
        if (error) {
          loadFailed(error);
          return;
        }
        files().forEach(function (f) {
          stamps[f.path] = f.mtime;
          lastStamp = Math.max(lastStamp, f.mtime);
        });
        removeRunDependency("save-storage");
      });
    });
  });
})();
