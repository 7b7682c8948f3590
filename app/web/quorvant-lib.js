// The canvas's pixels per CSS px, which SDL asks for when it sizes the canvas: the screen's,
// held to what the chosen quality can fill (Module.qvCanvasRatio, set by the game). The
// compositor stretches the canvas over the page; a software renderer would spend most of each
// frame filling a phone's full density.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    var screen = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    var held = Module['qvCanvasRatio'];
    return held > 0 ? Math.min(screen, held) : screen;
  },
});
