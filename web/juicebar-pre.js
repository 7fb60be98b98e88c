// Runs inside juicebar.js before the game starts: the saved progress is read from the browser's IndexedDB
// into /progress, which the game opens as its data folder. The game copies it back after every save.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/progress");
  FS.mount(IDBFS, {}, "/progress");
  addRunDependency("juicebar-progress");
  FS.syncfs(true, function (err) {
    // Without IndexedDB (a private window may refuse it) the game still plays; its progress lasts the visit.
    if (err) console.error("juicebar: the saved progress could not be read from the browser: " + err);
    removeRunDependency("juicebar-progress");
  });
});
