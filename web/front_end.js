// The page around the program: the canvas that shows its frames, the
// display's refreshes it waits for, the user's keys, clicks and taps for its
// keyboard, full screen (F11 or a double-click) and saving the picture shown
// as a PNG (Ctrl+F5 or the button). Nothing of the show happens here: the
// program (the WebAssembly) makes every frame and decides when it is shown.
var bbsadPage = (function() {
  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d', {alpha: false});
  var keysWaiting = 0;   // presses the program has not taken yet
  var picturesSaved = 0; // bbsad-0001.png, bbsad-0002.png, ...
  // Keys that alone queue nothing in a PC's keyboard buffer.
  var modifiers = ['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'Fn',
                   'CapsLock', 'NumLock', 'ScrollLock'];

  var page = {
    shownFrame: 0,        // the displayed frame on the canvas (0: none yet)
    firstPresentAt: null, // performance.now() of the first picture shown
    refreshes: 0,         // animation frames the program has waited for
    presentLog: null,     // with #present-log: [frame, refresh, time] each
  };

  page.fragment = function() {
    return location.hash.slice(1);
  };

  // wakeUp gets the refresh's time (performance.now()'s clock): when the
  // display began the frame, alike for every callback of that frame.
  page.afterRefresh = function(wakeUp) {
    requestAnimationFrame(function(time) {
      page.refreshes++;
      wakeUp(time);
    });
  };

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
    return true;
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

  function toggleFullScreen() {
    var whole = document.documentElement;
    if (!whole.requestFullscreen) return;  // a browser without full screen
    var change = document.fullscreenElement ? document.exitFullscreen()
                                            : whole.requestFullscreen();
    if (change) change.catch(function() {});  // refused: the page stays as it is
  }

  function savePicture() {
    if (page.shownFrame === 0) return;
    var name = 'bbsad-' + String(++picturesSaved).padStart(4, '0') + '.png';
    canvas.toBlob(function(png) {
      var link = document.createElement('a');
      link.href = URL.createObjectURL(png);
      link.download = name;
      link.click();
      setTimeout(function() { URL.revokeObjectURL(link.href); }, 1000);
    }, 'image/png');
  }

  document.addEventListener('keydown', function(event) {
    if (event.key === 'F11') {
      event.preventDefault();
      if (!event.repeat) toggleFullScreen();
    } else if (event.key === 'F5' && event.ctrlKey) {
      event.preventDefault();
      if (!event.repeat) savePicture();
    } else if (modifiers.indexOf(event.key) < 0) {
      keysWaiting++;
    }
  });
  // A click or a tap is a key press; the first click of a double-click too.
  document.addEventListener('pointerdown', function() {
    keysWaiting++;
  });
  document.addEventListener('dblclick', toggleFullScreen);
  var save = document.getElementById('save');
  save.addEventListener('pointerdown', function(event) { event.stopPropagation(); });
  save.addEventListener('dblclick', function(event) { event.stopPropagation(); });
  save.addEventListener('click', savePicture);

  // What the program writes through DOS (its line feeds) has no place here.
  Module['print'] = function() {};
  return page;
})();
