// The first picture of a run, changed and saved at once while its first
// preview is under way (the program sets a picture up on that preview: it
// switches its crop on), gives the same file as the same change saved once
// the program is idle, and nothing is left to save after either.

function straighten() {
    processEngine.onCEPropertyBoolChanged("KeystoningActive", true);
    processEngine.onCEPropertyFloatChanged("KeystoningHorizon", 4.0);
}

function saveAs(path) {
    answerNextDialog(function (dialog) { dialog.accept(); });
    nativeDialogs.setSaveFileName(path);
    scripting.triggerAction(mainWindow, "actionSave_As");
    check(scripting.isFileExist(path), "Save As wrote " + path);
}

scripting.startTest.connect(function () {
    waitUntilIdle();
    openThroughMenu(testDir + "/a.jpg");
    // The first preview waits at its render step while the change comes.
    processEngine.lockImageProcessing();
    waitFor(function () { return processEngine.isProcessingActive(); }, "the first preview to start");
    straighten();
    processEngine.unLockImageProcessing();
    saveAs(testDir + "/atOnce.jpg");
    waitUntilIdle();
    check(!mainWindow.isSaveEnabled(), "after the save at once nothing is left to save");

    openThroughMenu(testDir + "/a.jpg");
    waitUntilIdle();
    straighten();
    waitUntilIdle();
    saveAs(testDir + "/whenIdle.jpg");
    check(!mainWindow.isSaveEnabled(), "after the save when idle nothing is left to save");
    check(scripting.isEqualFiles(testDir + "/atOnce.jpg", testDir + "/whenIdle.jpg"),
          "saved at once, the picture is the one saved when idle");
});
