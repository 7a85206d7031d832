// File > Save writes the changed picture over its own file; the run then
// ends with exit code 0, and closing asks nothing more. The change is the
// automatic distortion correction: the demo picture's lens has its module in
// the program's collection, so it is offered at once, and the check after the
// session finds the front's edges straight in the saved picture.

scripting.startTest.connect(function () {
    waitUntilIdle();
    check(scripting.copyFile(testDir + "/a.jpg", testDir + "/original.jpg"), "kept a copy of the original");
    check(scripting.isItemEnabled(mainWindow, "autoDistortion"), "Auto distortion is offered");
    check(!scripting.isItemVisible(mainWindow, "distortionInfoWidget"), "no message stands over the distortion tools");
    scripting.clickButton(mainWindow, "autoDistortion");
    waitUntilIdle();
    check(scripting.isItemChecked(mainWindow, "autoDistortion"), "Auto distortion is on");
    check(scripting.isItemEnabled(mainWindow, "action_Save"), "File > Save is offered");

    answerNextDialog(function (dialog) {
        check(dialog.windowTitle == "JPEG Options", "Save asks for the JPEG options");
        // From 90 up every pixel keeps its own colour, as the check of the edges needs.
        scripting.getSubObject(dialog, "jpegSpinBox").value = 90;
        dialog.accept();
    });
    scripting.triggerAction(mainWindow, "action_Save");
    check(!scripting.isEqualFiles(testDir + "/a.jpg", testDir + "/original.jpg"), "Save wrote over the picture");
    check(!mainWindow.isSaveEnabled(), "nothing is left to save");
    check(mainWindow.visible, "a standalone Save keeps the window");
});
