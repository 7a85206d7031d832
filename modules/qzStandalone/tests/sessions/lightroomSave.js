// A Lightroom session: the picture handed over is corrected and saved with
// Save, which writes over it and ends the run with exit code 0.

scripting.startTest.connect(function () {
    check(processEngine.isPictureLoaded(), "the picture handed over is open");
    check(scripting.getSubObject(mainWindow, "stackedWidget").currentIndex == 0, "the single view is shown");
    check(!scripting.isItemVisible(mainWindow, "actionRecent_images"), "no recent pictures in a plug-in mode");
    check(!scripting.isItemVisible(mainWindow, "menuBar"), "no menu bar in a plug-in mode");
    check(scripting.isItemVisible(mainWindow, "bottomToolBar"), "the Save and Cancel bar is shown");
    waitUntilIdle();
    // Ctrl+L is a standalone command: here it turns nothing.
    scripting.shortcut(mainWindow, "L", Ctrl);
    waitUntilIdle();
    check(!mainWindow.isSaveEnabled(), "nothing to save before a correction, Ctrl+L turned nothing");

    var before = scripting.copyFile(testDir + "/a.jpg", testDir + "/original.jpg");
    check(before, "kept a copy of the original");
    processEngine.onCEPropertyBoolChanged("KeystoningActive", true);
    processEngine.onCEPropertyFloatChanged("KeystoningHorizon", 3.0);
    waitUntilIdle();
    check(mainWindow.isSaveEnabled(), "the corrected picture can be saved");

    scripting.clickButton(mainWindow, "saveButton");
    check(!scripting.isEqualFiles(testDir + "/a.jpg", testDir + "/original.jpg"), "Save wrote over the picture");
});
