// The page's side of the browser build, run before the program starts: the canvas the media
// layer's video driver draws into, the keys, mouse and touches it posts to the game, the Web Audio
// node that pulls the mixer's samples, and the storage that keeps the saves across visits.
(function () {
  var canvas = document.getElementById('screen');
  var note = document.getElementById('note');
  var context2d = canvas.getContext('2d', {alpha: false});
  var layout = Module.kelvaroLayout || 'desktop';
  var ready = false;       // the program's entry points may be called
  var picture = null;      // the canvas's ImageData, reused from frame to frame
  var audio = null;        // {context, node, channels, rate, queue}

  var page = {
    frames: 0,             // pictures put into the canvas
    audioBlocks: 0,        // blocks the mixer filled
    audioPeak: 0,          // the loudest sample played so far, 0 .. 1
    audioState: function () { return audio ? audio.context.state : 'none'; },
    status: function () { return JSON.parse(UTF8ToString(Module._kelvaro_status())); },

    // The video driver's side.
    setMode: function (width, height, full) {
      canvas.width = width;
      canvas.height = height;
      picture = null;
      fit();
      if (full && canvas.requestFullscreen && !document.fullscreenElement) {
        canvas.requestFullscreen().catch(function () {});
      } else if (!full && document.fullscreenElement && document.exitFullscreen) {
        document.exitFullscreen().catch(function () {});
      }
    },
    present: function (pixels, width, height, pitch) {
      if (!picture || picture.width !== width || picture.height !== height) {
        picture = context2d.createImageData(width, height);
      }
      var bytes = width * 4;
      if (pitch === bytes) {
        picture.data.set(HEAPU8.subarray(pixels, pixels + bytes * height));
      } else {
        for (var y = 0; y < height; y++) {
          picture.data.set(HEAPU8.subarray(pixels + y * pitch, pixels + y * pitch + bytes), y * bytes);
        }
      }
      context2d.putImageData(picture, 0, 0);
      page.frames++;
      if (note && page.frames === 1) note.textContent = '';
    },
    showCursor: function (shown) { canvas.style.cursor = shown ? 'default' : 'none'; },

    // The audio driver's side: the mixer's blocks of signed 16-bit samples, played at the rate
    // the game asked for (or resampled to the device's when the browser will not open that one).
    openAudio: function (rate, channels, samples) {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return 0;
      var context;
      try {
        context = new Context({sampleRate: rate});
      } catch (e) {
        try { context = new Context(); } catch (e2) { return 0; }
      }
      var node = context.createScriptProcessor(2048, 0, channels);
      audio = {context: context, node: node, channels: channels, step: rate / context.sampleRate,
               samples: samples, queue: [], position: 0};
      node.onaudioprocess = function (event) { play(event.outputBuffer); };
      node.connect(context.destination);
      return 1;
    },
    closeAudio: function () {
      if (!audio) return;
      audio.node.disconnect();
      audio.context.close();
      audio = null;
    },

    // The saves, one value per layout and file name; false when the storage refuses them.
    keepFile: function (name, bytes) {
      try {
        var text = '';
        for (var i = 0; i < bytes.length; i++) text += String.fromCharCode(bytes[i]);
        localStorage.setItem(storageKey(name), text);
        return 1;
      } catch (e) {
        return 0;
      }
    },
    keptLength: function (name) {
      var text = kept(name);
      return text === null ? -1 : text.length;
    },
    copyKept: function (name, into) {
      var text = kept(name) || '';
      for (var i = 0; i < text.length; i++) HEAPU8[into + i] = text.charCodeAt(i) & 255;
    },

    ended: function () {
      page.closeAudio();
      if (note) note.textContent = 'Kelvaro has ended. Reload the page to play again.';
    }
  };
  Module.kelvaroPage = page;

  function storageKey(name) { return 'kelvaro/' + layout + '/' + name; }
  function kept(name) {
    try { return localStorage.getItem(storageKey(name)); } catch (e) { return null; }
  }

  // Whole-number enlargements where the window has room, else the largest that fits.
  function fit() {
    var room = Math.min(window.innerWidth / canvas.width, window.innerHeight / canvas.height);
    var scale = room >= 1 ? Math.floor(room) : room;
    canvas.style.width = Math.floor(canvas.width * scale) + 'px';
    canvas.style.height = Math.floor(canvas.height * scale) + 'px';
  }
  window.addEventListener('resize', fit);

  // Each output frame takes the game's sample at its position, blended with the next one when
  // the device plays at another rate.
  function play(buffer) {
    var outputs = [];
    for (var c = 0; c < audio.channels; c++) outputs.push(buffer.getChannelData(c));
    var queue = audio.queue;
    for (var i = 0; i < buffer.length; i++) {
      var at = Math.floor(audio.position);
      while (queue.length / audio.channels < at + 2) {
        var block = ready ? Module._web_sdl_audio_fill() : 0;
        var count = audio.samples * audio.channels;
        if (!block) {
          for (var s = 0; s < count; s++) queue.push(0);
          continue;
        }
        var samples = new Int16Array(HEAPU8.buffer, block, count);
        for (var k = 0; k < count; k++) {
          var v = samples[k] / 32768;
          queue.push(v);
          if (Math.abs(v) > page.audioPeak) page.audioPeak = Math.abs(v);
        }
        page.audioBlocks++;
      }
      var blend = audio.position - at;
      for (c = 0; c < audio.channels; c++) {
        var a = queue[at * audio.channels + c], b = queue[(at + 1) * audio.channels + c];
        outputs[c][i] = a + (b - a) * blend;
      }
      audio.position += audio.step;
    }
    var used = Math.floor(audio.position);
    queue.splice(0, used * audio.channels);
    audio.position -= used;
  }

  function resumeAudio() {
    if (audio && audio.context.state === 'suspended' && !document.hidden) audio.context.resume();
  }
  document.addEventListener('visibilitychange', function () {
    if (!audio) return;
    if (document.hidden) audio.context.suspend();
    else resumeAudio();
  });

  // Keys as the media layer's symbols: the layout's letter for a letter key, the position's
  // character for digits and punctuation, and the media layer's codes for the others.
  var named = {
    Backspace: 8, Tab: 9, Enter: 13, Pause: 19, Escape: 27, Space: 32, Delete: 127,
    ArrowUp: 273, ArrowDown: 274, ArrowRight: 275, ArrowLeft: 276, Insert: 277, Home: 278,
    End: 279, PageUp: 280, PageDown: 281, NumLock: 300, CapsLock: 301, ScrollLock: 302,
    ShiftRight: 303, ShiftLeft: 304, ControlRight: 305, ControlLeft: 306, AltRight: 307,
    AltLeft: 308, MetaRight: 309, MetaLeft: 310, PrintScreen: 316, ContextMenu: 319,
    NumpadDecimal: 266, NumpadDivide: 267, NumpadMultiply: 268, NumpadSubtract: 269,
    NumpadAdd: 270, NumpadEnter: 271, NumpadEqual: 272,
    Minus: 45, Equal: 61, BracketLeft: 91, BracketRight: 93, Backslash: 92, Semicolon: 59,
    Quote: 39, Backquote: 96, Comma: 44, Period: 46, Slash: 47
  };
  function keySymbol(event) {
    var code = event.code || '';
    if (named[code]) return named[code];
    var m;
    if ((m = /^Numpad([0-9])$/.exec(code))) return 256 + Number(m[1]);
    if ((m = /^F([0-9]+)$/.exec(code)) && Number(m[1]) <= 15) return 281 + Number(m[1]);
    if ((m = /^Digit([0-9])$/.exec(code))) return 48 + Number(m[1]);
    if (event.key && event.key.length === 1) {
      var c = event.key.toLowerCase().charCodeAt(0);
      if (c >= 97 && c <= 122) return c;
    }
    if ((m = /^Key([A-Z])$/.exec(code))) return m[1].toLowerCase().charCodeAt(0);
    return 0;
  }
  // Left to the browser: reloading, its tools, and its shortcuts other than the game's Ctrl+Z.
  function browsers(event) {
    if (event.code === 'F5' || event.code === 'F12') return true;
    return (event.ctrlKey || event.metaKey) && event.key.length === 1 && event.key.toLowerCase() !== 'z';
  }
  function onKey(down) {
    return function (event) {
      if (browsers(event)) return;
      event.preventDefault(); // the arrow keys and the space bar never scroll the page
      resumeAudio();
      var symbol = keySymbol(event);
      if (!ready || !symbol || (down && event.repeat)) return; // the game repeats keys itself
      Module._web_sdl_key(down ? 1 : 0, symbol);
    };
  }
  window.addEventListener('keydown', onKey(true));
  window.addEventListener('keyup', onKey(false));
  window.addEventListener('blur', function () { if (ready) Module._web_sdl_focus(0); });
  window.addEventListener('focus', function () { if (ready) Module._web_sdl_focus(1); });

  // The mouse and touches, in the game's pixels.
  function at(x, y) {
    var box = canvas.getBoundingClientRect();
    return [Math.floor((x - box.left) * canvas.width / box.width),
            Math.floor((y - box.top) * canvas.height / box.height)];
  }
  var buttonOf = {0: 1, 1: 2, 2: 3}; // left, middle, right as the media layer numbers them
  var held = false;
  canvas.addEventListener('mousedown', function (event) {
    event.preventDefault();
    canvas.focus();
    resumeAudio();
    var p = at(event.clientX, event.clientY);
    held = true;
    if (ready && buttonOf[event.button]) Module._web_sdl_pointer_button(1, buttonOf[event.button], p[0], p[1]);
  });
  window.addEventListener('mouseup', function (event) {
    if (!held) return;
    held = false;
    var p = at(event.clientX, event.clientY);
    if (ready && buttonOf[event.button]) Module._web_sdl_pointer_button(0, buttonOf[event.button], p[0], p[1]);
  });
  canvas.addEventListener('mousemove', function (event) {
    var p = at(event.clientX, event.clientY);
    if (ready) Module._web_sdl_pointer_move(p[0], p[1]);
  });
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  function touch(down) {
    return function (event) {
      event.preventDefault(); // no scrolling, zooming or mouse events made up from the touch
      canvas.focus();
      resumeAudio();
      var t = event.changedTouches[0];
      if (!t || !ready) return;
      var p = at(t.clientX, t.clientY);
      if (down === null) Module._web_sdl_pointer_move(p[0], p[1]);
      else Module._web_sdl_pointer_button(down ? 1 : 0, 1, p[0], p[1]);
    };
  }
  canvas.addEventListener('touchstart', touch(true), {passive: false});
  canvas.addEventListener('touchmove', touch(null), {passive: false});
  canvas.addEventListener('touchend', touch(false), {passive: false});
  canvas.addEventListener('touchcancel', touch(false), {passive: false});

  Module.onRuntimeInitialized = function () { ready = true; };
  Module.onAbort = function (what) {
    if (note) note.textContent = 'Kelvaro stopped: ' + what;
  };
  fit();
  canvas.focus();
})();
