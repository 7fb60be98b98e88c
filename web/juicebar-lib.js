// Linked into juicebar.js (--js-library): where the page changes what the browser tells the game.
mergeInto(LibraryManager.library, {
  // SDL sizes the canvas's backing store to its box on the screen times this ratio. A phone of 3 device pixels
  // to a CSS pixel would have the game fill nine pixels for every one it draws: the page caps it at
  // Module.maxPixelRatio (see page.js), where the picture is still sharp at arm's length.
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    var cap = Number(Module['maxPixelRatio']);
    return cap > 0 ? Math.min(ratio, cap) : ratio;
  },
});
