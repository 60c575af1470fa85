// The page side of the browser build's platform pieces (linked with --js-library).
mergeInto(LibraryManager.library, {
  // A whole file of the page's origin, read synchronously (the frame that needs an asset waits
  // for it, as the desktop's waits for the disk). Returns malloc'd bytes, or 0 with size -1.
  cz_fetch_file: function (urlPtr, sizePtr) {
    var url = UTF8ToString(urlPtr);
    HEAP32[sizePtr >> 2] = -1;
    try {
      var xhr = new XMLHttpRequest();
      xhr.open('GET', url, false);
      xhr.overrideMimeType('text/plain; charset=x-user-defined');
      xhr.send(null);
      if (xhr.status !== 200 && xhr.status !== 0) return 0;
      var text = xhr.responseText;
      var n = text.length;
      var ptr = _malloc(n || 1);
      for (var i = 0; i < n; ++i) HEAPU8[ptr + i] = text.charCodeAt(i) & 0xff;
      HEAP32[sizePtr >> 2] = n;
      return ptr;
    } catch (e) {
      return 0;
    }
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

  // The run's end: the exit status for whoever drives the page.
  cz_exit_status: function (status) {
    window.cantaluzExit = status;
    console.log('cantaluz: exit ' + status);
  },
});
