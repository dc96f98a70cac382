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
    // Settles once the speaker is playing, or there is to be none.
    audioReady: null,
    speaker: null,
    // Whether the game's host is there to be told of the speaker.
    pageInstalled: false,
    // The output's clock while the audio context is not running: the frame it showed
    // last and when.
    lastFrame: 0,
    lastFrameAt: 0,
    // Whether the full screen now ending was ended by the page itself.
    leavingFullScreen: false,
  },

  // Starts the audio output. Browsers allow sound only after a click or a key: the
  // start screen (index.html) calls this in the gesture that starts the game, and
  // waits for the answer (the speaker ready, or none) before it starts the program,
  // so the game has its speaker from its first note. A context the browser
  // suspended later is resumed by the next click or key.
  $veldroxStartAudio__deps: ['$veldrox'],
  $veldroxStartAudio__postset: 'Module["veldroxStartAudio"] = veldroxStartAudio;',
  $veldroxStartAudio: function() {
    if (veldrox.audio) {
      if (veldrox.audio.state === 'suspended') veldrox.audio.resume();
      return veldrox.audioReady;
    }
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
      veldrox.audio = {state: 'none'};
      console.warn('VELDROX: this browser has no Web Audio; playing silently');
      return veldrox.audioReady;
    }
    var audio = new Context({latencyHint: 'interactive'});
    veldrox.audio = audio;
    if (!audio.audioWorklet) {
      console.warn('VELDROX: no audio worklets on this page (it needs https or localhost); ' +
                   'playing silently');
      return veldrox.audioReady;
    }
    // The worklet's script as the start screen fetched it with the page's other
    // files (index.html), so that it is of the same build even when a new one has
    // been installed since; fetched now when there is no such copy.
    var worklet = Promise.resolve(Module['veldroxWorklet']).then(function(url) {
      return audio.audioWorklet.addModule(url || 'speaker_worklet.js');
    });
    veldrox.audioReady = worklet.then(function() {
      var speaker = new AudioWorkletNode(audio, 'veldrox-speaker', {
        numberOfInputs: 0,
        numberOfOutputs: 1,
        outputChannelCount: [1],
      });
      speaker.connect(audio.destination);
      veldrox.speaker = speaker;
      if (veldrox.pageInstalled) _veldrox_sound_ready(audio.sampleRate);
    }).catch(function(error) {
      console.warn('VELDROX: no sound (' + error + '); playing silently');
    });
    return veldrox.audioReady;
  },

  // Touch play, with Pointer Events: touches on the stage and the buttons beside the
  // picture (index.html) become the game's mouse and keys, as synthetic DOM events
  // that reach the host's handlers (web_host.cpp) as the real ones do. What a touch
  // on the picture means follows the game (veldrox_touch_mode in main.cpp):
  // - in play a drag moves the gun by the finger's movement, from wherever the gun
  //   is, without firing: the finger never covers the gun, every edge of the field
  //   is in reach, and a new touch never makes the gun jump; the buttons fire
  //   (the left button), turn (the right button), arm a turbo or a magnet (the
  //   keys the control set-up gives them, W and D at first) and pause (Esc);
  // - on the menus and pages the pointer goes where the finger is, and a tap is a
  //   left click there;
  // - in the name entry an input element below the picture brings up the device's
  //   keyboard; what is typed into it reaches the game as keys, and the element
  //   shows the game's field.
  // The buttons show once the page is touched (or on a device with a touch screen
  // and no mouse) and go again when a mouse moves.
  $veldroxInstallTouch__deps: ['$veldrox'],
  $veldroxInstallTouch: function() {
    var stage = document.getElementById('stage');
    var canvas = veldrox.canvas;
    var name = document.getElementById('name');
    var body = document.body;
    // The game's pointer, in the page's CSS pixels.
    var at = null;
    var finger = null;
    var mouse = function(type, button) {
      var box = canvas.getBoundingClientRect();
      if (!at) at = {x: box.left + box.width / 2, y: box.top + box.height / 2};
      at.x = Math.min(Math.max(at.x, box.left), box.right - 1);
      at.y = Math.min(Math.max(at.y, box.top), box.bottom - 1);
      document.dispatchEvent(new MouseEvent(type, {
        bubbles: true, clientX: at.x, clientY: at.y, button: button || 0,
        buttons: type === 'mousedown' ? (button === 2 ? 2 : 1) : 0,
      }));
    };
    var key = function(type, code, text) {
      window.dispatchEvent(new KeyboardEvent(type, {bubbles: true, code: code, key: text}));
    };
    // The key the control set-up gives to arming a turbo (1) or a magnet (2).
    var controlKey = function(type, which) {
      var text = String.fromCharCode(_veldrox_control_key(which)).toLowerCase();
      var code = /[a-z]/.test(text) ? 'Key' + text.toUpperCase() : /[0-9]/.test(text) ? 'Digit' + text :
                 text === ' ' ? 'Space' : '';
      key(type, code, text);
    };
    var showButtons = function(on) {
      if (body.classList.contains('touch') === on) return;
      body.classList.toggle('touch', on);
      // The stage changed its size: the picture is placed again.
      window.dispatchEvent(new Event('resize'));
    };
    if (matchMedia('(hover: none) and (pointer: coarse)').matches) showButtons(true);
    document.addEventListener('pointermove', function(event) {
      if (event.pointerType === 'mouse') {
        at = {x: event.clientX, y: event.clientY};
        showButtons(false);
      }
    }, true);
    // No scrolling, zooming, pull-to-reload, or mouse events made up from touches.
    ['touchstart', 'touchmove'].forEach(function(type) {
      document.addEventListener(type, function(event) {
        if (event.target !== name) event.preventDefault();
      }, {passive: false});
    });

    stage.addEventListener('pointerdown', function(event) {
      if (event.pointerType === 'mouse') return;
      showButtons(true);
      finger = {id: event.pointerId, x: event.clientX, y: event.clientY, travel: 0,
                mode: _veldrox_touch_mode()};
      if (finger.mode !== 1) {
        at = {x: event.clientX, y: event.clientY};
        mouse('mousemove');
      }
    });
    stage.addEventListener('pointermove', function(event) {
      if (!finger || event.pointerId !== finger.id) return;
      var dx = event.clientX - finger.x;
      var dy = event.clientY - finger.y;
      finger.x = event.clientX;
      finger.y = event.clientY;
      finger.travel += Math.abs(dx) + Math.abs(dy);
      if (finger.mode === 1) {
        at.x += dx;
        at.y += dy;
      } else {
        at = {x: event.clientX, y: event.clientY};
      }
      mouse('mousemove');
    });
    var lift = function(event) {
      if (!finger || event.pointerId !== finger.id) return;
      var tapped = finger.mode !== 1 && finger.travel < 12 && event.type === 'pointerup';
      finger = null;
      if (!tapped) return;
      mouse('mousedown', 0);
      // The game sees a press only in a frame of its own: the release comes later.
      setTimeout(function() { mouse('mouseup', 0); }, 50);
    };
    stage.addEventListener('pointerup', lift);
    stage.addEventListener('pointercancel', lift);

    var hold = {
      fire: [function() { mouse('mousedown', 0); }, function() { mouse('mouseup', 0); }],
      turn: [function() { mouse('mousedown', 2); }, function() { mouse('mouseup', 2); }],
      turbo: [function() { controlKey('keydown', 1); }, function() { controlKey('keyup', 1); }],
      magnet: [function() { controlKey('keydown', 2); }, function() { controlKey('keyup', 2); }],
      pause: [function() { key('keydown', 'Escape', 'Escape'); },
              function() { key('keyup', 'Escape', 'Escape'); }],
    };
    document.querySelectorAll('[data-hold]').forEach(function(button) {
      var action = hold[button.dataset.hold];
      var down = null;
      button.addEventListener('pointerdown', function(event) {
        event.preventDefault();
        if (down !== null) return;
        down = event.pointerId;
        button.setPointerCapture(event.pointerId);
        button.classList.add('down');
        action[0]();
      });
      var up = function(event) {
        if (event.pointerId !== down) return;
        down = null;
        button.classList.remove('down');
        action[1]();
      };
      button.addEventListener('pointerup', up);
      button.addEventListener('pointercancel', up);
    });

    // The name entry: the element shows the game's field, and what is typed into it
    // goes to the game as keys (the characters after the field's, or Backspace for
    // each one fewer), so a device keyboard's words and corrections arrive too. Keys
    // of a real keyboard reach the game before the element, as on the page. The game
    // takes one key a frame: the element is set from the game's field again only once
    // the keys sent have had their frames.
    var field = '';
    var settledAt = 0;
    var sendText = function() {
      var typed = name.value;
      var kept = 0;
      while (kept < field.length && kept < typed.length && field[kept] === typed[kept]) ++kept;
      var sent = 0;
      for (var i = kept; i < field.length; ++i, ++sent) {
        key('keydown', 'Backspace', 'Backspace');
        key('keyup', 'Backspace', 'Backspace');
      }
      for (var j = kept; j < typed.length; ++j, ++sent) {
        key('keydown', '', typed[j]);
        key('keyup', '', typed[j]);
      }
      field = typed;
      settledAt = performance.now() + 50 * (sent + 1);
    };
    name.addEventListener('input', sendText);
    var watch = function() {
      var naming = body.classList.contains('touch') && _veldrox_touch_mode() === 2;
      if (naming) {
        var now = UTF8ToString(_veldrox_text_field());
        if (name.hidden) {
          name.hidden = false;
          name.value = field = now;
          name.focus();
        } else if (now !== field && performance.now() > settledAt) {
          name.value = field = now;
        }
      } else if (!name.hidden) {
        name.hidden = true;
        name.blur();
      }
      requestAnimationFrame(watch);
    };
    requestAnimationFrame(watch);
  },

  // Full screen on and off: Alt+Enter, F11 and the button above the picture. In full
  // screen the browser itself takes Esc to leave it, so the game would never see the
  // key: where the browser has Keyboard Lock, Esc is kept for the game (the browser
  // then leaves full screen on a long press of Esc), and a full screen the browser
  // ends on its own (its Esc, its own controls) pauses play as losing the focus does.
  $veldroxToggleFullScreen__deps: ['$veldrox'],
  $veldroxToggleFullScreen: function() {
    if (document.fullscreenElement) {
      veldrox.leavingFullScreen = true;
      document.exitFullscreen().catch(function() { veldrox.leavingFullScreen = false; });
    } else {
      var stage = document.getElementById('stage');
      if (stage.requestFullscreen) stage.requestFullscreen().catch(function() {});
    }
  },
  $veldroxInstallFullScreen__deps: ['$veldrox', '$veldroxToggleFullScreen'],
  $veldroxInstallFullScreen: function() {
    var button = document.getElementById('full');
    if (button) button.addEventListener('click', veldroxToggleFullScreen);
    var keyboard = navigator.keyboard;
    document.addEventListener('fullscreenchange', function() {
      if (document.fullscreenElement) {
        if (keyboard && keyboard.lock) keyboard.lock(['Escape']).catch(function() {});
        return;
      }
      if (keyboard && keyboard.unlock) keyboard.unlock();
      if (!veldrox.leavingFullScreen) _veldrox_full_screen_ended();
      veldrox.leavingFullScreen = false;
    });
  },

  veldrox_install_page__deps: ['$veldrox', '$veldroxStartAudio', '$veldroxInstallTouch',
                               '$veldroxInstallFullScreen'],
  veldrox_install_page: function() {
    veldrox.canvas = document.getElementById('screen');
    // A desynchronized canvas hands its pictures to the display itself, without the
    // commit of the page's frame that the main thread waits for; every box of a frame
    // is drawn in one task, so the display never shows half of one.
    veldrox.context = veldrox.canvas.getContext('2d', {alpha: false, desynchronized: true});
    document.addEventListener('contextmenu', function(event) { event.preventDefault(); });
    // A hidden page gets no more frames to wait for: the wait ends at once, so that
    // the game sees the page go, and later waits run on timers.
    document.addEventListener('visibilitychange', function() {
      var wake = veldrox.wake;
      if (document.hidden && wake) setTimeout(wake, 0);
      // A hidden page may be discarded without a pagehide: the settings are saved now.
      if (document.hidden) _veldrox_page_hidden();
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
    veldroxInstallTouch();
    veldroxInstallFullScreen();
    veldrox.pageInstalled = true;
    if (veldrox.speaker) _veldrox_sound_ready(veldrox.audio.sampleRate);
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

  // Shows the canvas over `width` x `height` device pixels at a place on whole device
  // pixels, with `pixelsWide` x `pixelsHigh` pixels of its own: the same, so the
  // browser shows them one to one, or fewer, which it scales up smoothly.
  veldrox_place_canvas__deps: ['$veldrox'],
  veldrox_place_canvas: function(x, y, width, height, pixelsWide, pixelsHigh) {
    var ratio = window.devicePixelRatio || 1;
    var canvas = veldrox.canvas;
    if (canvas.width !== pixelsWide) canvas.width = pixelsWide;
    if (canvas.height !== pixelsHigh) canvas.height = pixelsHigh;
    canvas.style.imageRendering = pixelsWide === width && pixelsHigh === height ? 'pixelated' : 'auto';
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

  veldrox_toggle_full_screen__deps: ['$veldroxToggleFullScreen'],
  veldrox_toggle_full_screen: function() {
    veldroxToggleFullScreen();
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

  // The stored copy's bytes, for a save to be merged with (web_host.cpp): other
  // pages of the same address store theirs under the same name.
  veldrox_read_stored: function(name, bytes, capacity) {
    var text = null;
    try {
      text = window.localStorage.getItem(UTF8ToString(name));
    } catch (error) {
      return -1;
    }
    if (text === null) return -1;
    var count = Math.min(text.length, capacity);
    for (var i = 0; i < count; ++i) HEAPU8[bytes + i] = text.charCodeAt(i) & 255;
    return count;
  },

  veldrox_write_stored: function(name, bytes, count) {
    var text = '';
    for (var i = 0; i < count; ++i) text += String.fromCharCode(HEAPU8[bytes + i]);
    try {
      window.localStorage.setItem(UTF8ToString(name), text);
      return 1;
    } catch (error) {
      return 0;
    }
  },
});
