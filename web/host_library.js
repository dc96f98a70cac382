// The browser's half of the web host (src/hosts/web/web_host.cpp and web_sound.cpp):
// waits that give the browser its turn, the canvas, full screen, Web Audio and the
// kept file in the browser's storage. Linked into the game's script by emscripten.

mergeInto(LibraryManager.library, {
  $veldrox: {
    // Ends the wait the game is in, if it is in one.
    wake: null,
    // The display's frames as the browser's animation frames show them: when the
    // last one began and how far apart they come (ms).
    frameAt: 0,
    frameInterval: 1000 / 60,
    canvas: null,
    context: null,
    image: null,
    audio: null,
    speaker: null,
    // The output's clock while the audio context is not running: the frame it showed
    // last and when.
    lastFrame: 0,
    lastFrameAt: 0,
  },

  // Starts the audio output. Browsers allow sound only after a click or a key, so
  // this runs on the first of them; a context the browser suspended later is
  // resumed by the next one.
  $veldroxStartAudio__deps: ['$veldrox'],
  $veldroxStartAudio: function() {
    if (veldrox.audio) {
      if (veldrox.audio.state === 'suspended') veldrox.audio.resume();
      return;
    }
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
      veldrox.audio = {state: 'none'};
      console.warn('VELDROX: this browser has no Web Audio; playing silently');
      return;
    }
    var audio = new Context({latencyHint: 'interactive'});
    veldrox.audio = audio;
    if (!audio.audioWorklet) {
      console.warn('VELDROX: no audio worklets on this page (it needs https or localhost); ' +
                   'playing silently');
      return;
    }
    audio.audioWorklet.addModule('speaker_worklet.js').then(function() {
      var speaker = new AudioWorkletNode(audio, 'veldrox-speaker', {
        numberOfInputs: 0,
        numberOfOutputs: 1,
        outputChannelCount: [1],
      });
      speaker.connect(audio.destination);
      veldrox.speaker = speaker;
      _veldrox_sound_ready(audio.sampleRate);
    }).catch(function(error) {
      console.warn('VELDROX: no sound (' + error + '); playing silently');
    });
  },

  veldrox_install_page__deps: ['$veldrox', '$veldroxStartAudio'],
  veldrox_install_page: function() {
    veldrox.canvas = document.getElementById('screen');
    veldrox.context = veldrox.canvas.getContext('2d', {alpha: false});
    document.addEventListener('contextmenu', function(event) { event.preventDefault(); });
    // A hidden page gets no more frames to wait for: the wait ends at once, so that
    // the game sees the page go, and later waits run on timers.
    document.addEventListener('visibilitychange', function() {
      var wake = veldrox.wake;
      if (document.hidden && wake) setTimeout(wake, 0);
    });
    // Leaving the page closes the game's window: the game ends as through its EXIT,
    // saving its file, before the page goes.
    window.addEventListener('pagehide', function() {
      _veldrox_page_closing();
      if (veldrox.wake) veldrox.wake();
    });
    // A page brought back from the browser's history had its game ended: start anew.
    window.addEventListener('pageshow', function(event) {
      if (event.persisted) location.reload();
    });
    ['mousedown', 'keydown', 'touchstart'].forEach(function(type) {
      window.addEventListener(type, veldroxStartAudio, true);
    });
  },

  // Waits `milliseconds`, or until the browser's next frame when `untilFrame` is set
  // and the page is shown; the game's stack is put aside meanwhile (asyncify).
  veldrox_wait__deps: ['$veldrox'],
  veldrox_wait: function(milliseconds, untilFrame) {
    Asyncify.handleSleep(function(wakeUp) {
      var woken = false;
      var wake = function() {
        if (woken) return;
        woken = true;
        if (veldrox.wake === wake) veldrox.wake = null;
        wakeUp();
      };
      veldrox.wake = wake;
      if (untilFrame && !document.hidden) {
        requestAnimationFrame(function(frameAt) {
          var gap = frameAt - veldrox.frameAt;
          if (gap > 4 && gap < 40) veldrox.frameInterval += (gap - veldrox.frameInterval) / 8;
          veldrox.frameAt = frameAt;
          wake();
        });
      } else {
        setTimeout(wake, Math.ceil(milliseconds));
      }
    });
  },

  // When the display's next frame is due (ms on the page's clock), and half the time
  // between two of them.
  veldrox_next_display_frame__deps: ['$veldrox'],
  veldrox_next_display_frame: function() {
    var now = performance.now();
    var interval = veldrox.frameInterval;
    var passed = Math.max(0, now - veldrox.frameAt);
    return veldrox.frameAt + (Math.floor(passed / interval) + 1) * interval;
  },
  veldrox_half_display_frame__deps: ['$veldrox'],
  veldrox_half_display_frame: function() {
    return veldrox.frameInterval / 2;
  },

  // Seconds since local midnight.
  veldrox_time_of_day: function() {
    var now = new Date();
    var midnight = new Date(now.getFullYear(), now.getMonth(), now.getDate());
    return (now.getTime() - midnight.getTime()) / 1000;
  },

  // The stage (the page below its title, or the whole screen in full screen) as x,
  // y, width and height in device pixels.
  veldrox_stage_rect: function(rect) {
    var ratio = window.devicePixelRatio || 1;
    var box = document.getElementById('stage').getBoundingClientRect();
    var left = Math.round(box.left * ratio);
    var top = Math.round(box.top * ratio);
    HEAP32[(rect >> 2) + 0] = left;
    HEAP32[(rect >> 2) + 1] = top;
    HEAP32[(rect >> 2) + 2] = Math.round(box.right * ratio) - left;
    HEAP32[(rect >> 2) + 3] = Math.round(box.bottom * ratio) - top;
  },

  // Gives the canvas as many pixels as it covers of the display, at a place on whole
  // device pixels, so the browser shows them one to one.
  veldrox_place_canvas__deps: ['$veldrox'],
  veldrox_place_canvas: function(x, y, width, height) {
    var ratio = window.devicePixelRatio || 1;
    var canvas = veldrox.canvas;
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    canvas.style.left = x / ratio + 'px';
    canvas.style.top = y / ratio + 'px';
    canvas.style.width = width / ratio + 'px';
    canvas.style.height = height / ratio + 'px';
    veldrox.image = null;
  },

  // Hands the canvas a box of the picture, which lies in the game's memory.
  veldrox_draw_box__deps: ['$veldrox'],
  veldrox_draw_box: function(pixels, width, height, x, y, boxWidth, boxHeight) {
    var image = veldrox.image;
    if (!image || image.data.buffer !== HEAPU8.buffer || veldrox.imageAt !== pixels ||
        image.width !== width || image.height !== height) {
      image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4),
                            width, height);
      veldrox.image = image;
      veldrox.imageAt = pixels;
    }
    // Only the box goes to the canvas (putImageData's dirty rectangle).
    veldrox.context.putImageData(image, 0, 0, x, y, boxWidth, boxHeight);
  },

  veldrox_toggle_full_screen: function() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      var stage = document.getElementById('stage');
      if (stage.requestFullscreen) stage.requestFullscreen().catch(function() {});
    }
  },

  // The output frame the audio output has reached. While its context is not running
  // (suspended by the browser) the frames go on by the page's clock, so the game's
  // notes still take their time.
  veldrox_audio_frame__deps: ['$veldrox'],
  veldrox_audio_frame: function() {
    var audio = veldrox.audio;
    var now = performance.now();
    if (!veldrox.lastFrameAt) veldrox.lastFrameAt = now;
    if (audio.state === 'running') {
      veldrox.lastFrame = Math.floor(audio.currentTime * audio.sampleRate);
    } else {
      veldrox.lastFrame += Math.floor((now - veldrox.lastFrameAt) * audio.sampleRate / 1000);
    }
    veldrox.lastFrameAt = now;
    return veldrox.lastFrame;
  },

  // Sends the worklet `count` 16-bit samples to play from output frame `start` on.
  veldrox_audio_send__deps: ['$veldrox'],
  veldrox_audio_send: function(samples, count, start) {
    if (veldrox.audio.state !== 'running') return;
    var data = new Float32Array(count);
    var from = samples >> 1;
    for (var i = 0; i < count; ++i) data[i] = HEAP16[from + i] / 32768;
    veldrox.speaker.port.postMessage({start: start, samples: data}, [data.buffer]);
  },

  // The kept file lives in the browser's local storage under its own name, its bytes
  // as the characters 0-255: one item, so it is always stored whole or not at all.
  veldrox_restore_file__deps: ['$FS'],
  veldrox_restore_file: function(name) {
    name = UTF8ToString(name);
    var text = null;
    try {
      text = window.localStorage.getItem(name);
    } catch (error) {
      console.warn('VELDROX: no local storage (' + error + ')');
    }
    if (text === null) return;
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 255;
    FS.writeFile(name, bytes);
  },

  veldrox_store_file__deps: ['$FS'],
  veldrox_store_file: function(name) {
    name = UTF8ToString(name);
    try {
      if (!FS.analyzePath(name).exists) {
        window.localStorage.removeItem(name);
        return 1;
      }
      var bytes = FS.readFile(name);
      var text = '';
      for (var i = 0; i < bytes.length; ++i) text += String.fromCharCode(bytes[i]);
      window.localStorage.setItem(name, text);
      return 1;
    } catch (error) {
      return 0;
    }
  },
});
