// The page side of the browser build's platform pieces (linked with --js-library).
mergeInto(LibraryManager.library, {
  // What SDL's Emscripten audio calls from its own JavaScript (Emscripten's port of SDL brings
  // these in; SDL built from Debian's source needs them named). The app calls this once.
  cz_link_sdl_support__deps: ['$autoResumeAudioContext', '$dynCall'],
  cz_link_sdl_support: function () {},

  // A whole file of the page's origin, fetched while the app waits (Asyncify): through the
  // service worker, which keeps it for the next time and for offline starts. Returns malloc'd
  // bytes, or 0 with size -1.
  cz_fetch_file__deps: ['$Asyncify', 'malloc'],
  cz_fetch_file: function (urlPtr, sizePtr) {
    var url = UTF8ToString(urlPtr);
    return Asyncify.handleSleep(function (wakeUp) {
      fetch(url).then(function (r) {
        return r.ok ? r.arrayBuffer() : null;
      }).then(function (buffer) {
        if (!buffer) {
          HEAP32[sizePtr >> 2] = -1;
          wakeUp(0);
          return;
        }
        var ptr = _malloc(buffer.byteLength || 1);
        HEAPU8.set(new Uint8Array(buffer), ptr);
        HEAP32[sizePtr >> 2] = buffer.byteLength;
        wakeUp(ptr);
      }).catch(function () {
        HEAP32[sizePtr >> 2] = -1;
        wakeUp(0);
      });
    });
  },

  // Stops a fetch's request for good: emscripten_fetch_close forgets the request but lets it run,
  // and its handlers would then write into the freed fetch.
  cz_fetch_abort__deps: ['$Fetch'],
  cz_fetch_abort: function (id) {
    var xhr = Fetch.xhrs[id - 1];
    if (!xhr) return;
    xhr.onload = xhr.onerror = xhr.ontimeout = xhr.onprogress = xhr.onreadystatechange = null;
    xhr.abort();
  },

  // Writes the stored videos' folder to IndexedDB (after a download, a deletion, and when the
  // page is hidden).
  cz_sync_storage: function () {
    if (Module.cantaluzSyncStorage) Module.cantaluzSyncStorage();
  },

  // A screenshot written to the page's file system: handed to the page's host when it has one
  // (the browser tests), else offered as a download.
  cz_screenshot_written: function (pathPtr) {
    var path = UTF8ToString(pathPtr);
    var bytes = FS.readFile(path);
    if (typeof window.cantaluzScreenshot === 'function') {
      var s = '';
      for (var i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      window.cantaluzScreenshot(path, btoa(s));
    }
  },

  // The movie player: an HTML <video> element over the canvas.
  cz_movie_play: function (urlPtr) {
    Module.cantaluzMovie.play(UTF8ToString(urlPtr));
  },
  cz_movie_playing: function () {
    return Module.cantaluzMovie.playing() ? 1 : 0;
  },
  cz_movie_stop: function () {
    Module.cantaluzMovie.stop();
  },
  cz_movie_pause: function (paused) {
    Module.cantaluzMovie.pause(!!paused);
  },
  cz_movie_restart: function () {
    Module.cantaluzMovie.restart();
  },
  cz_movie_captions: function (shown) {
    Module.cantaluzMovie.captions(!!shown);
  },
  cz_movie_area: function (x, y, w, h) {
    Module.cantaluzMovie.area(x, y, w, h);
  },
  cz_movie_take_failure: function () {
    return Module.cantaluzMovie.takeFailure() ? 1 : 0;
  },

  // The run's end: the exit status for whoever drives the page.
  cz_exit_status: function (status) {
    window.cantaluzExit = status;
    console.log('cantaluz: exit ' + status);
  },
});
