// The workshop page's glue: the visitor's files into the tools' code (in
// the page's own file system, under their own names, as bbsad-brand would
// be given them), its lines into the slots, the board's page into the
// show's frame, the made files into downloads; and window.bbsadWorkshop,
// the same for tests and other machines.
'use strict';

var workshopReady = new Promise(function (resolve) {
  Module.onRuntimeInitialized = resolve;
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
      workshopFiles.forEach(function (name) { try { FS.unlink(name); } catch (e) { /* gone already */ } });
      workshopFiles = [];
      var args = [];
      var names = {};
      slots.forEach(function (slot, i) {
        var name = workshopFileName(given[slot.key].name, slot.id, workshopFiles);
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
      if (outcome !== 0) throw new Error(lines.join(' '));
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

var workshopExtensions = { com: '.COM', html: '.html', bbs: '.bbs' };

// The bytes of the download of `kind` ("com", "html", "bbs") under the name
// `output`, or a rejection with the tools' one line.
function workshopMake(kind, output) {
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

window.bbsadWorkshop = { ready: workshopReady, load: workshopLoad, make: workshopMake };
