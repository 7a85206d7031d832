// File > Save writes the changed picture over its own file. The original,
// opened again, changed the same way and saved at once while its first
// preview is under way, gives the same file. The run then ends with exit
// code 0, and closing asks nothing more.

scripting.startTest.connect(function () {
    waitUntilIdle();
    check(scripting.copyFile(testDir + "/a.jpg", testDir + "/original.jpg"), "kept a copy of the original");
    processEngine.onCEPropertyBoolChanged("KeystoningActive", true);
    processEngine.onCEPropertyFloatChanged("KeystoningHorizon", 4.0);
    waitUntilIdle();
    check(scripting.isItemEnabled(mainWindow, "action_Save"), "File > Save is offered");

    answerNextDialog(function (dialog) {
        check(dialog.windowTitle == "JPEG Options", "Save asks for the JPEG options");
        dialog.accept();
    });
    scripting.triggerAction(mainWindow, "action_Save");
    check(!scripting.isEqualFiles(testDir + "/a.jpg", testDir + "/original.jpg"), "Save wrote over the picture");
    check(!mainWindow.isSaveEnabled(), "nothing is left to save");
    check(mainWindow.visible, "a standalone Save keeps the window");

    openThroughMenu(testDir + "/original.jpg");
    // The first preview waits at its render step while the change comes.
    processEngine.lockImageProcessing();
    waitFor(function () { return processEngine.isProcessingActive(); }, "the first preview to start");
    processEngine.onCEPropertyBoolChanged("KeystoningActive", true);
    processEngine.onCEPropertyFloatChanged("KeystoningHorizon", 4.0);
    processEngine.unLockImageProcessing();
    answerNextDialog(function (dialog) { dialog.accept(); });
    nativeDialogs.setSaveFileName(testDir + "/atOnce.jpg");
    scripting.triggerAction(mainWindow, "actionSave_As");
    check(scripting.isEqualFiles(testDir + "/a.jpg", testDir + "/atOnce.jpg"),
          "changed and saved at once, the picture is the one saved when all was done");
    waitUntilIdle();
    check(!mainWindow.isSaveEnabled(), "after the save at once nothing is left to save");
});
