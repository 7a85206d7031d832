// File > Save writes the changed picture over its own file; the run then
// ends with exit code 0, and closing asks nothing more.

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
});
