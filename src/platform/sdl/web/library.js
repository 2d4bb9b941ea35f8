// JavaScript the game's C++ calls in the browser build.
mergeInto(LibraryManager.library, {
  // SDL's sound output calls these helpers of the toolchain from its own JavaScript, which the
  // linker does not see: asking for them here keeps them in the page.
  hintcube_web_keep_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  hintcube_web_keep_helpers: function () {},
});
