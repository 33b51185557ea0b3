// The workshop page's glue: the visitor's files into the tools' code (in
// the page's own file system, under their own names, as bbsad-brand would
// be given them), its lines into the slots, the board's page into the
// show's frame, the made files into downloads; and window.bbsadWorkshop,
// the same for tests and other machines.
'use strict';

// The WebAssembly and the board page's image, gzipped and in base64 (put
// here by pack_wasm.py at the build), unpacked by the browser's own
// decompressor.
var workshopPackedWasm = '@WORKSHOP_PACKED_WASM@';
var workshopPackedPage = '@WORKSHOP_PACKED_PAGE@';

function workshopUnpack(packed) {
  var bytes = Uint8Array.from(atob(packed), function (c) { return c.charCodeAt(0); });
  return new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
}

Module.instantiateWasm = function (imports, receive) {
  workshopUnpack(workshopPackedWasm)
    .then(function (wasm) { return WebAssembly.instantiate(wasm, imports); })
    .then(function (made) { receive(made.instance, made.module); });
  return {};
};

// The page image is packed with its own WebAssembly as bytes, not base64
// (it packs smaller so): the text before it, the bytes, the text after it,
// the first two lengths ahead as 32-bit little-endian numbers. Unpacked, it
// is the image byte for byte.
function workshopUnpackPage() {
  return workshopUnpack(workshopPackedPage).then(function (buffer) {
    var view = new DataView(buffer);
    var before = view.getUint32(0, true);
    var size = view.getUint32(4, true);
    var bytes = new Uint8Array(buffer, 8);
    var wasm = bytes.subarray(before, before + size);
    var text = '';
    for (var at = 0; at < wasm.length; at += 0x8000) {
      text += String.fromCharCode.apply(null, wasm.subarray(at, at + 0x8000));
    }
    var inBase64 = Uint8Array.from(btoa(text), function (c) { return c.charCodeAt(0); });
    var page = new Uint8Array(bytes.length - size + inBase64.length);
    page.set(bytes.subarray(0, before), 0);
    page.set(inBase64, before);
    page.set(bytes.subarray(before + size), before + inBase64.length);
    return page;
  });
}

var workshopReady = Promise.all([
  new Promise(function (resolve) { Module.onRuntimeInitialized = resolve; }),
  workshopUnpackPage(),
]).then(function (got) {
  FS.writeFile('/images/bbsad-page.html', got[1]);
});

// The slots: the picker's id, load()'s name, bbsad-brand's option.
var workshopSlots = [
  { id: 'logo', key: 'logo', option: '--logo' },
  { id: 'pages', key: 'pages', option: '--pages' },
  { id: 'end-screen', key: 'endScreen', option: '--end-screen' },
  { id: 'board', key: 'board', option: '--board' },
];

var workshopHeld = 0;

// A name the tools can be given: its last part, no line breaks, never one
// that reads as an option; `used` keeps two slots' files apart.
function workshopFileName(name, fallback, used) {
  var base = String(name || '').split(/[\\/]/).pop().replace(/[\r\n]/g, '_');
  if (base === '' || base === '.' || base === '..') base = fallback;
  if (base.charAt(0) === '-') base = './' + base;
  while (used.indexOf(base) >= 0) base = fallback + '-' + base;
  used.push(base);
  return base;
}

function workshopOptionArguments(options) {
  var args = [];
  Object.keys(options || {}).forEach(function (name) {
    var value = options[name];
    // Files come in their slots only: an option may not name one.
    if (workshopSlots.some(function (slot) { return slot.option === '--' + name; })) {
      throw new Error('bbsad-brand: --' + name + ': give the file as load()\'s ' +
                      workshopSlots.filter(function (slot) { return slot.option === '--' + name; })[0].key);
    }
    if (value === false || value === null || value === undefined || value === '') return;
    args.push(value === true ? '--' + name : '--' + name + '=' + String(value).replace(/[\r\n]/g, ' '));
  });
  return args;
}

function workshopCall(fn, args) {
  return Module['_' + fn].apply(null, args);
}

function workshopLines() {
  var text = UTF8ToString(workshopCall('workshop_lines', [workshopHeld]));
  return text === '' ? [] : text.replace(/\n$/, '').split('\n');
}

function workshopWithText(text, fn) {
  var size = lengthBytesUTF8(text) + 1;
  var pointer = _malloc(size);
  stringToUTF8(text, pointer, size);
  try {
    return fn(pointer);
  } finally {
    _free(pointer);
  }
}

var workshopFiles = [];
var workshopFolder = '/';
var workshopLoads = 0;

function workshopRemoveFolder(folder, names) {
  names.forEach(function (name) { try { FS.unlink(folder + '/' + name); } catch (e) { /* gone already */ } });
  try { FS.rmdir(folder); } catch (e) { /* not empty or gone */ }
}

// WebP is decoded by the browser (the page holds no decoder of its own):
// its pixels, straight RGBA without colour conversion, are appended to the
// file the tools read, with the width, the height and the file's size (32
// bits each, little-endian) and a mark, where the tools' WebP reader takes
// them. A file the browser cannot decode is given as it is, and refused.
function workshopIsWebp(bytes) {
  var at = function (i, text) {
    return text.split('').every(function (c, k) { return bytes[i + k] === c.charCodeAt(0); });
  };
  return bytes.length >= 12 && at(0, 'RIFF') && at(8, 'WEBP');
}

// Straight RGBA needs WebGL: a 2D canvas keeps its pixels premultiplied,
// which changes the colours of partly transparent ones.
function workshopStraightPixels(bitmap) {
  var w = bitmap.width, h = bitmap.height;
  var gl = new OffscreenCanvas(1, 1).getContext('webgl2', { premultipliedAlpha: false });
  var pixels = new Uint8Array(4 * w * h);
  if (gl && w <= gl.getParameter(gl.MAX_TEXTURE_SIZE) && h <= gl.getParameter(gl.MAX_TEXTURE_SIZE)) {
    var texture = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, texture);
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
    gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer());
    gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
    gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    if (gl.getError() === gl.NO_ERROR) return pixels;
  }
  var context = new OffscreenCanvas(w, h).getContext('2d', { willReadFrequently: true });
  context.drawImage(bitmap, 0, 0);
  return context.getImageData(0, 0, w, h).data;
}

function workshopDecodeWebp(bytes) {
  return createImageBitmap(new Blob([bytes], { type: 'image/webp' }),
                           { colorSpaceConversion: 'none', premultiplyAlpha: 'none' }).then(function (bitmap) {
    var pixels = 4 * bitmap.width * bitmap.height;
    var given = new Uint8Array(bytes.length + pixels + 20);
    var view = new DataView(given.buffer, bytes.length + pixels);
    given.set(bytes);
    given.set(workshopStraightPixels(bitmap), bytes.length);
    view.setUint32(0, bitmap.width, true);
    view.setUint32(4, bitmap.height, true);
    view.setUint32(8, bytes.length, true);
    given.set([100, 101, 99, 111, 100, 101, 100, 0], bytes.length + pixels + 12);  // "decoded"
    bitmap.close();
    return given;
  }, function () { return bytes; });
}

// The slots' contents, a WebP logo's with its decoded pixels appended.
function workshopDecodeWebps(slots, contents) {
  return Promise.all(contents.map(function (content, i) {
    var bytes = new Uint8Array(content);
    return slots[i].key === 'logo' && workshopIsWebp(bytes) ? workshopDecodeWebp(bytes) : bytes;
  }));
}

// Loads the given slots (File or Blob), the others built in, with the
// options; resolves to {lines, logo, pages, endScreen, board} (each slot's
// lines, those that name its file) or rejects with the tools' one line.
function workshopLoad(given) {
  given = given || {};
  return workshopReady.then(function () {
    var slots = workshopSlots.filter(function (slot) { return given[slot.key]; });
    return Promise.all(slots.map(function (slot) {
      return given[slot.key].arrayBuffer();
    })).then(function (contents) {
      return workshopDecodeWebps(slots, contents);
    }).then(function (contents) {
      // Each load's files in a folder of their own, the working folder while
      // they are the last good ones (make('com') reads them again).
      var folder = '/load-' + (++workshopLoads);
      var files = [];
      var args = [];
      var names = {};
      FS.mkdir(folder);
      FS.chdir(folder);
      slots.forEach(function (slot, i) {
        var name = workshopFileName(given[slot.key].name, slot.id, files);
        FS.writeFile(name, new Uint8Array(contents[i]));
        names[slot.key] = name;
        args.push(slot.option + '=' + name);
      });
      args = args.concat(workshopOptionArguments(given.options));
      if (!workshopHeld) workshopHeld = workshopCall('workshop_new', []);
      var outcome = workshopWithText(args.join('\n') + '\n', function (pointer) {
        return workshopCall('workshop_load', [workshopHeld, pointer]);
      });
      var lines = workshopLines();
      if (outcome !== 0) {
        workshopRemoveFolder(folder, files);
        FS.chdir(workshopFolder);
        throw new Error(lines.join(' '));
      }
      if (workshopFolder !== '/') workshopRemoveFolder(workshopFolder, workshopFiles);
      workshopFolder = folder;
      workshopFiles = files;
      var result = { lines: lines };
      workshopSlots.forEach(function (slot) {
        var name = names[slot.key];
        result[slot.key] = name === undefined ? [] : lines.filter(function (line) {
          return line.lastIndexOf(name + ':', 0) === 0;
        });
      });
      return result;
    });
  });
}

var workshopExtensions = { com: '.COM', exe: '.EXE', html: '.html', bbs: '.bbs', gif: '.gif' };

// The bytes of the download of `kind` ("com", "exe", "html", "bbs") under
// the name `output` (a DOS program's checked as bbsad-brand checks it), or
// a rejection with the tools' one line; "gif" is the show's recording
// (workshopMakeGif).
function workshopMake(kind, output) {
  if (kind === 'gif') return workshopMakeGif();
  return workshopReady.then(function () {
    if (!workshopHeld) workshopHeld = workshopCall('workshop_new', []);
    var name = output || 'BBSAD' + (workshopExtensions[kind] || '');
    var outcome = workshopWithText(kind, function (kindPointer) {
      return workshopWithText(name, function (namePointer) {
        return workshopCall('workshop_make', [workshopHeld, kindPointer, namePointer]);
      });
    });
    var lines = workshopLines();
    if (outcome !== 0) throw new Error(lines.join(' '));
    var at = workshopCall('workshop_made', [workshopHeld]);
    var size = workshopCall('workshop_made_size', [workshopHeld]);
    var bytes = HEAPU8.slice(at, at + size);
    bytes.lines = lines;
    return bytes;
  });
}

// make('gif'): the board's page runs the show headless in a hidden frame
// with a key at this frame (the one bbsad's own GIF example presses) and
// hands out every displayed frame; they are coded here in turn into the
// bytes bbsad --headless --key-at 420 --record NAME.gif writes.
var workshopGifKeyAt = 420;
var workshopGifQueue = Promise.resolve();

function workshopMakeGif() {
  var made = workshopGifQueue.then(function () {
    return workshopMake('html', 'board.html');
  }).then(function (bytes) {
    return workshopRecordGif(new TextDecoder().decode(bytes));
  });
  workshopGifQueue = made.catch(function () { /* the next one starts afresh */ });
  return made;
}

function workshopRecordGif(page) {
  return new Promise(function (resolve) {
    var frame = document.createElement('iframe');
    frame.style.display = 'none';
    var dots = 0;
    var dotsSize = 0;
    var dac = _malloc(768);
    workshopCall('workshop_gif_start', [workshopHeld]);
    var receive = function (event) {
      if (event.source !== frame.contentWindow || !event.data) return;
      var shown = event.data.bbsadFrame;
      if (shown) {
        if (shown.dots.length > dotsSize) {
          _free(dots);
          dotsSize = shown.dots.length;
          dots = _malloc(dotsSize);
        }
        HEAPU8.set(shown.dots, dots);
        HEAPU8.set(shown.dac, dac);
        workshopCall('workshop_gif_frame', [workshopHeld, dots, shown.width, shown.height, dac]);
      } else if (event.data.bbsadFramesDone) {
        window.removeEventListener('message', receive);
        frame.remove();
        _free(dots);
        _free(dac);
        var at = workshopCall('workshop_gif_finish', [workshopHeld]);
        var bytes = HEAPU8.slice(at, at + workshopCall('workshop_gif_size', [workshopHeld]));
        workshopCall('workshop_gif_end', [workshopHeld]);
        bytes.lines = [];
        resolve(bytes);
      }
    };
    window.addEventListener('message', receive);
    frame.srcdoc = '<script>location.hash = "headless&key-at=' + workshopGifKeyAt + '&frames-out"</script>' + page;
    document.body.appendChild(frame);
  });
}

window.bbsadWorkshop = { ready: workshopReady, load: workshopLoad, make: workshopMake };

// The page's controls: the pickers, the drop zone, the options, the show,
// the downloads. What was given last and taken stays; a refused file shows
// its line in its slot and the show keeps the last good board.
var workshopGiven = {};
var workshopTaken = {};

function workshopElement(id) {
  return document.getElementById(id);
}

// What the controls say, as bbsad-brand's long options.
function workshopOptions() {
  var options = {};
  document.querySelectorAll('[data-option]').forEach(function (control) {
    var name = control.getAttribute('data-option');
    options[name] = control.type === 'checkbox' ? control.checked : control.value.trim();
  });
  return options;
}

function workshopShowLines(result, refusal) {
  workshopSlots.forEach(function (slot) {
    var out = workshopElement(slot.id + '-lines');
    var file = workshopTaken[slot.key];
    out.className = '';
    out.textContent = file ? file.name + (result && result[slot.key].length ? '\n' + result[slot.key].join('\n') : '') : '';
  });
  var options = workshopElement('options-lines');
  options.textContent = '';
  if (refusal) {
    var placed = false;
    workshopSlots.forEach(function (slot) {
      var file = workshopGiven[slot.key];
      if (!placed && file && refusal.lastIndexOf(workshopFileName(file.name, slot.id, []) + ':', 0) === 0) {
        var out = workshopElement(slot.id + '-lines');
        out.className = 'refused';
        out.textContent = file.name + '\n' + refusal;
        placed = true;
      }
    });
    if (!placed) {
      options.className = 'refused';
      options.textContent = refusal;
    }
  }
}

// The logo as the show displays it (the picture tool's preview), from the
// last good board, on its canvas.
function workshopPreviewLogo() {
  var canvas = workshopElement('logo-preview');
  if (workshopCall('workshop_preview_logo', [workshopHeld]) !== 0) return;
  var at = workshopCall('workshop_made', [workshopHeld]);
  var rgb = HEAPU8.subarray(at, at + workshopCall('workshop_made_size', [workshopHeld]));
  var picture = new ImageData(canvas.width, canvas.height);
  for (var from = 0, to = 0; to < picture.data.length; from += 3, to += 4) {
    picture.data.set(rgb.subarray(from, from + 3), to);
    picture.data[to + 3] = 255;
  }
  canvas.getContext('2d').putImageData(picture, 0, 0);
  canvas.dataset.logo = workshopTaken.logo ? workshopTaken.logo.name : '';
}

// The board's page runs the show; a second one, with a key waiting before
// the show starts, goes straight to the end screen and holds it.
function workshopRestart() {
  workshopMake('html', 'board.html').then(function (bytes) {
    var page = new TextDecoder().decode(bytes);
    workshopPreviewLogo();
    workshopElement('screen').srcdoc = page;
    workshopElement('end-screen-preview').srcdoc =
        '<script>location.hash = "key-at=0"</script>' + page;
  }, function () { /* the page does not fit: the line is shown on its download */ });
}

// The last visit's files and options, kept in the browser's own storage
// (IndexedDB holds File objects as they are); nothing where it has none.
function workshopStore(mode, act) {
  return new Promise(function (resolve) {
    if (!window.indexedDB) return resolve(undefined);
    var opening = indexedDB.open('bbsad-workshop', 1);
    opening.onupgradeneeded = function () { opening.result.createObjectStore('visit'); };
    opening.onerror = function () { resolve(undefined); };
    opening.onsuccess = function () {
      var request = act(opening.result.transaction('visit', mode).objectStore('visit'));
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { resolve(undefined); };
    };
  });
}

function workshopKeep() {
  var visit = { files: Object.assign({}, workshopTaken), options: workshopOptions() };
  return workshopStore('readwrite', function (store) { return store.put(visit, 'last'); });
}

function workshopForget() {
  workshopGiven = {};
  workshopTaken = {};
  workshopSlots.forEach(function (slot) { workshopElement(slot.id).value = ''; });
  document.querySelectorAll('[data-option]').forEach(function (control) {
    if (control.type === 'checkbox') control.checked = false;
    else control.value = '';
  });
  return workshopStore('readwrite', function (store) { return store.delete('last'); }).then(workshopRefresh);
}

function workshopRecall() {
  return workshopStore('readonly', function (store) { return store.get('last'); }).then(function (visit) {
    if (!visit) return workshopRestart();
    workshopGiven = Object.assign({}, visit.files);
    document.querySelectorAll('[data-option]').forEach(function (control) {
      var value = (visit.options || {})[control.getAttribute('data-option')];
      if (control.type === 'checkbox') control.checked = value === true;
      else control.value = value === undefined ? '' : value;
    });
    return workshopRefresh();
  });
}

function workshopRefresh() {
  var given = Object.assign({}, workshopGiven, { options: workshopOptions() });
  return workshopLoad(given).then(function (result) {
    workshopTaken = Object.assign({}, workshopGiven);
    workshopShowLines(result, null);
    workshopKeep();
    workshopRestart();
  }, function (error) {
    workshopShowLines(null, error.message);
    workshopGiven = Object.assign({}, workshopTaken);
  });
}

// A dropped file's slot from its first bytes: a picture, a board file, the
// pages (plain short lines), or else the end screen.
function workshopSlotOfContent(bytes, name) {
  var starts = function (signature) {
    return signature.every(function (value, i) { return bytes[i] === value; });
  };
  if (starts([0x89, 0x50, 0x4E, 0x47]) || starts([0xFF, 0xD8, 0xFF]) || starts([0x47, 0x49, 0x46, 0x38]) ||
      starts([0x42, 0x4D]) || workshopIsWebp(bytes)) {
    return 'logo';
  }
  if (starts([0x42, 0x42, 0x53, 0x41, 0x44, 0x0D, 0x0A, 0x1A])) return 'board';
  var text = new TextDecoder().decode(bytes);
  var lines = text.replace(/\r/g, '').replace(/\n$/, '').split('\n');
  var plain = text.indexOf('\x1b') < 0 && lines.length <= 21 &&
      lines.every(function (line) { return line.length <= 40; });
  return plain && !/\.(ans|bin|asc)$/i.test(name) ? 'pages' : 'endScreen';
}

function workshopDrop(files) {
  return Promise.all(Array.prototype.map.call(files, function (file) {
    return file.slice(0, 4096).arrayBuffer().then(function (head) {
      workshopGiven[workshopSlotOfContent(new Uint8Array(head), file.name)] = file;
    });
  })).then(workshopRefresh);
}

// The download's name from the board's: a DOS program's in capitals (the
// tools check its 8.3 form), any other's without the characters a file
// name cannot hold.
function workshopDownloadName(kind) {
  var name = workshopElement('name').value.trim() || 'BBSAD';
  if (kind === 'com' || kind === 'exe') return name.toUpperCase() + workshopExtensions[kind];
  return name.replace(/[\\/:*?"<>|]/g, '_') + workshopExtensions[kind];
}

function workshopDownload(kind) {
  var made = workshopElement('made');
  made.className = '';
  made.textContent = '';
  var name = workshopDownloadName(kind);
  workshopMake(kind, name).then(function (bytes) {
    made.textContent = bytes.lines.join('\n');
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
  }, function (error) {
    made.className = 'refused';
    made.textContent = error.message;
  });
}

document.addEventListener('DOMContentLoaded', function () {
  workshopSlots.forEach(function (slot) {
    workshopElement(slot.id).addEventListener('change', function (event) {
      var file = event.target.files[0];
      if (file) workshopGiven[slot.key] = file;
      else delete workshopGiven[slot.key];
      workshopRefresh();
    });
  });
  document.querySelectorAll('[data-option]').forEach(function (control) {
    control.addEventListener('change', workshopRefresh);
  });
  ['com', 'exe', 'html', 'bbs', 'gif'].forEach(function (kind) {
    workshopElement('get-' + kind).addEventListener('click', function () { workshopDownload(kind); });
  });
  workshopElement('restart').addEventListener('click', workshopRestart);
  document.addEventListener('dragover', function (event) {
    event.preventDefault();
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', function () { document.body.classList.remove('dragging'); });
  document.addEventListener('drop', function (event) {
    event.preventDefault();
    document.body.classList.remove('dragging');
    workshopDrop(event.dataTransfer.files);
  });
  workshopElement('forget').addEventListener('click', workshopForget);
  workshopReady.then(workshopRecall);
});
