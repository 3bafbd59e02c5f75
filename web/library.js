// Functions of the page that replace Emscripten's own.
mergeInto(LibraryManager.library, {
  // SDL's audio calls these from its own JavaScript (Emscripten's SDL port would pull them in);
  // hung on a function SDL always reaches, so the page carries them.
  emscripten_get_device_pixel_ratio__deps: ['$autoResumeAudioContext', '$dynCall'],
  // SDL sizes the canvas at the device's pixel ratio. A phone at 3 would draw nine times the
  // pixels of its screen's points, more than its GPU keeps up with: the page caps it.
  emscripten_get_device_pixel_ratio: function() {
    var ratio = (typeof window !== 'undefined' && window.devicePixelRatio) || 1;
    return Math.min(ratio, Module['ridgelineMaxPixelRatio'] || 2);
  },
});
