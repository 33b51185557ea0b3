// The browser's side of browser.h: each function hands over to the page's
// front end (front_end.js, the `bbsadPage` object).
mergeInto(LibraryManager.library, {
  bbsad_page_fragment_size: function() {
    return lengthBytesUTF8(bbsadPage.fragment());
  },

  bbsad_copy_page_fragment: function(buffer, size) {
    stringToUTF8(bbsadPage.fragment(), buffer, size);
  },

  // -1: the board slot is not base64.
  bbsad_page_board_size: function() {
    var board = bbsadPage.board();
    return board ? board.length : -1;
  },

  bbsad_copy_page_board: function(buffer, size) {
    HEAPU8.set(bbsadPage.board().subarray(0, size), buffer);
  },

  // The program's stack is put aside (Asyncify) until the next animation
  // frame, then taken up again where it was, with the frame's time.
  bbsad_await_refresh: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      bbsadPage.afterRefresh(wakeUp);
    });
  },

  bbsad_describe_board: function(title, titleSize, text, textSize) {
    bbsadPage.describe(UTF8ToString(title, titleSize), UTF8ToString(text, textSize));
  },

  bbsad_await_start: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      bbsadPage.awaitStart(wakeUp);
    });
  },

  bbsad_rest: function(milliseconds) {
    return Asyncify.handleSleep(function(wakeUp) {
      bbsadPage.rest(milliseconds, wakeUp);
    });
  },

  bbsad_take_replay: function() {
    return bbsadPage.takeReplay() ? 1 : 0;
  },

  bbsad_show_ended: function(ended) {
    bbsadPage.showEnded(ended !== 0);
  },

  bbsad_present: function(rgba, width, height, frame) {
    bbsadPage.present(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4),
                      width, height, frame);
  },

  bbsad_log_presents: function() {
    bbsadPage.logPresents();
  },

  bbsad_take_user_key: function() {
    return bbsadPage.takeKey() ? 1 : 0;
  },

  bbsad_show_run_done: function(trace, size) {
    bbsadPage.showRunDone(UTF8ToString(trace, size));
  },

  // Copies, posted to the page that holds this one (the workshop).
  bbsad_hand_out_frame: function(dots, width, height, dac) {
    parent.postMessage({ bbsadFrame: { width: width, height: height,
                                      dots: HEAPU8.slice(dots, dots + width * height),
                                      dac: HEAPU8.slice(dac, dac + 768) } }, '*');
  },

  bbsad_hand_out_frames_done: function() {
    parent.postMessage({ bbsadFramesDone: true }, '*');
  },

  bbsad_show_message: function(message, size) {
    bbsadPage.showMessage(UTF8ToString(message, size));
  },
});
