// The page around the program: the canvas that shows its frames, the
// display's refreshes it waits for, the user's keys, clicks and taps for its
// keyboard, the controls (replay, full screen, save the picture shown), the
// start once the page is seen and the text for readers. Nothing of the show
// happens here: the program (the WebAssembly) makes every frame and decides
// when it is shown.
var bbsadPage = (function() {
  var root = document.documentElement;
  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d', {alpha: false});
  var keysWaiting = 0;   // presses the program has not taken yet
  var picturesSaved = 0; // bbsad-0001.png, bbsad-0002.png, ...
  var replayWanted = false;
  var wakeEarly = null;  // while the end screen rests: wakes it
  var hideControls = 0;
  // Keys that alone queue nothing in a PC's keyboard buffer.
  var modifiers = ['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'Fn',
                   'CapsLock', 'NumLock', 'ScrollLock'];

  var page = {
    shownFrame: 0,        // the displayed frame on the canvas (0: none yet)
    firstPresentAt: null, // performance.now() of the first picture shown
    refreshes: 0,         // animation frames the program has waited for
    keysTaken: 0,         // presses the program has taken
    presentLog: null,     // with #present-log: [frame, refresh, time] each
  };

  page.fragment = function() {
    return location.hash.slice(1);
  };

  // The board file that bbsad-brand put into the page (none in the page
  // image itself); null when it is not base64.
  page.board = function() {
    var text = document.getElementById('board').textContent.replace(/\s/g, '');
    try {
      var bytes = atob(text);
    } catch (notBase64) {
      return null;
    }
    var board = new Uint8Array(bytes.length);
    for (var i = 0; i < bytes.length; i++) board[i] = bytes.charCodeAt(i);
    return board;
  };

  // The board that plays: the page's title, the canvas's name, and its
  // pages' and end screen's text for readers, a paragraph a line.
  page.describe = function(title, text) {
    document.title = title;
    canvas.setAttribute('aria-label', title);
    var words = document.getElementById('words');
    text.split('\n').forEach(function(line) {
      if (!line) return;
      var paragraph = document.createElement('p');
      paragraph.textContent = line;
      words.appendChild(paragraph);
    });
  };

  // Starts once the page is shown and its canvas is in view (an iframe
  // scrolled away waits); with reduced motion asked for, after a click or
  // a key too.
  page.awaitStart = function(go) {
    var inView = !window.IntersectionObserver;
    var asked = !matchMedia('(prefers-reduced-motion: reduce)').matches;
    var observer = inView ? null : new IntersectionObserver(function(entries) {
      inView = entries[entries.length - 1].isIntersecting;
      check();
    });
    function ask(event) {
      if (event.key === 'Tab') return;  // on the way to the controls
      asked = true;
      check();
    }
    function check() {
      if (!inView || !asked || document.hidden) return;
      if (observer) observer.disconnect();
      document.removeEventListener('visibilitychange', check);
      document.removeEventListener('pointerdown', ask);
      document.removeEventListener('keydown', ask);
      root.classList.remove('waiting');
      keysWaiting = 0;  // the start's click is not a key of the show
      go();
    }
    if (!asked) {
      root.classList.add('waiting');
      document.addEventListener('pointerdown', ask);
      document.addEventListener('keydown', ask);
    }
    document.addEventListener('visibilitychange', check);
    if (observer) observer.observe(canvas); else check();
  };

  // wakeUp gets the refresh's time (performance.now()'s clock): when the
  // display began the frame, alike for every callback of that frame.
  page.afterRefresh = function(wakeUp) {
    requestAnimationFrame(function(time) {
      page.refreshes++;
      wakeUp(time);
    });
  };

  // The end screen rests on a timer, without animation frames, until
  // `milliseconds` have passed or the user presses something.
  page.rest = function(milliseconds, wakeUp) {
    var timer = setTimeout(wake, milliseconds);
    function wake() {
      clearTimeout(timer);
      wakeEarly = null;
      wakeUp();
    }
    wakeEarly = wake;
  };

  function wake() {
    if (wakeEarly) wakeEarly();
  }

  page.present = function(rgba, width, height, frame) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    context.putImageData(new ImageData(rgba, width, height), 0, 0);
    var now = performance.now();
    if (page.firstPresentAt === null) page.firstPresentAt = now;
    page.shownFrame = frame;
    if (page.presentLog) page.presentLog.push([frame, page.refreshes, now]);
  };

  page.logPresents = function() {
    page.presentLog = [];
  };

  page.takeKey = function() {
    if (keysWaiting === 0) return false;
    keysWaiting--;
    page.keysTaken++;
    return true;
  };

  page.takeReplay = function() {
    var wanted = replayWanted;
    replayWanted = false;
    return wanted;
  };

  // The end screen is up (the controls stay), or the show runs again.
  page.showEnded = function(ended) {
    root.classList.toggle('ended', ended);
  };

  page.showRunDone = function(trace) {
    var pre = document.getElementById('trace');
    pre.textContent = trace;
    document.body.className = 'done';
    document.title = 'done';
  };

  page.showMessage = function(message) {
    document.getElementById('message').textContent = message;
    document.body.className = 'message';
    document.title = message;
  };

  // The WebAssembly from the page itself, without a fetch of its data:
  // address, which a Content-Security-Policy's connect-src would refuse.
  Module['instantiateWasm'] = function(imports, receiveInstance) {
    WebAssembly.instantiate(getBinary(wasmBinaryFile), imports).then(function(made) {
      receiveInstance(made.instance);
    }, function(error) {
      page.showMessage('bbsad: the page\'s WebAssembly did not start (a Content-Security-' +
                       'Policy needs \'wasm-unsafe-eval\'): ' + error);
    });
    return {};
  };

  function toggleFullScreen() {
    var whole = document.documentElement;
    if (!whole.requestFullscreen) return;  // a browser without full screen
    var change = document.fullscreenElement ? document.exitFullscreen()
                                            : whole.requestFullscreen();
    if (change) change.catch(function() {});  // refused: the page stays as it is
  }

  // The picture shown in its 4:3 shape with sharp pixels, as bbsad --scale
  // records it: graphics 3 x (960 x 720), text 1 x (720 x 540).
  function savePicture() {
    if (page.shownFrame === 0) return;
    var name = 'bbsad-' + String(++picturesSaved).padStart(4, '0') + '.png';
    var width = canvas.width, height = canvas.height;
    var outWidth = width < 640 ? width * 3 : width, outHeight = outWidth * 3 / 4;
    var from = new Uint32Array(context.getImageData(0, 0, width, height).data.buffer);
    var picture = new ImageData(outWidth, outHeight);
    var to = new Uint32Array(picture.data.buffer);
    for (var y = 0, at = 0; y < outHeight; y++) {
      var row = Math.floor(y * height / outHeight) * width;
      for (var x = 0; x < outWidth; x++) to[at++] = from[row + Math.floor(x * width / outWidth)];
    }
    var out = document.createElement('canvas');
    out.width = outWidth;
    out.height = outHeight;
    out.getContext('2d').putImageData(picture, 0, 0);
    out.toBlob(function(png) {
      var link = document.createElement('a');
      link.href = URL.createObjectURL(png);
      link.download = name;
      link.click();
      setTimeout(function() { URL.revokeObjectURL(link.href); }, 1000);
    }, 'image/png');
  }

  document.addEventListener('keydown', function(event) {
    var onButton = event.target.tagName === 'BUTTON';
    if (event.key === 'F11') {
      event.preventDefault();
      if (!event.repeat) toggleFullScreen();
    } else if (event.key === 'F5' && event.ctrlKey) {
      event.preventDefault();
      if (!event.repeat) savePicture();
    } else if (event.key === 'Tab' || (onButton && (event.key === 'Enter' || event.key === ' '))) {
      // the way to the controls and their own keys
    } else if (modifiers.indexOf(event.key) < 0) {
      keysWaiting++;
      wake();
    }
  });
  // A click or a tap is a key press; the first click of a double-click too.
  document.addEventListener('pointerdown', function() {
    keysWaiting++;
    wake();
  });
  document.addEventListener('dblclick', toggleFullScreen);
  // The controls come with the pointer's movement and go a while after.
  document.addEventListener('pointermove', function() {
    root.classList.add('controls');
    clearTimeout(hideControls);
    hideControls = setTimeout(function() { root.classList.remove('controls'); }, 2500);
  });
  var bar = document.getElementById('bar');
  bar.addEventListener('pointerdown', function(event) { event.stopPropagation(); });
  bar.addEventListener('dblclick', function(event) { event.stopPropagation(); });
  document.getElementById('replay').addEventListener('click', function() {
    replayWanted = true;
    wake();
  });
  document.getElementById('full').addEventListener('click', toggleFullScreen);
  document.getElementById('save').addEventListener('click', savePicture);

  // What the program writes through DOS (its line feeds) has no place here.
  Module['print'] = function() {};
  return page;
})();
