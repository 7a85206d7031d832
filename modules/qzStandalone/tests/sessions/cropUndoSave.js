// A picture opened through File > Open and cropped to its middle: the crop
// command opens the tool, the frame's corners are moved, the command again
// applies the crop. Undo takes it all back, Redo gives it again, File > Save
// writes the middle of the picture and File > Close then asks nothing.

function close(value, expected) {
    return Math.abs(value - expected) < 0.002;
}

function cropIsTheMiddle() {
    return close(processEngine.getCropLeft(), 0.25) && close(processEngine.getCropTop(), 0.25)
        && close(processEngine.getCropWidth(), 0.5) && close(processEngine.getCropHeight(), 0.5);
}

function cropToolIsOpen() {
    return scripting.isItemVisible(mainWindow, "correctionToolPane");
}

scripting.startTest.connect(function () {
    var picture = testDir + "/a.jpg";
    waitUntilIdle();
    openThroughMenu(picture);
    waitUntilIdle();
    check(processEngine.isPictureLoaded(), "File > Open opened the picture");

    scripting.triggerAction(mainWindow, "actionCrop");
    waitUntilIdle();
    check(cropToolIsOpen() && scripting.isItemVisible(mainWindow, "CCropToolPane"), "the crop command opens the crop tool");
    check(mainWindow.movePointNormalized("CropLeftTop", picture, 0.25, 0.25), "the frame's top left corner moves");
    check(mainWindow.movePointNormalized("CropRightBottom", picture, 0.75, 0.75), "the frame's bottom right corner moves");
    check(!mainWindow.movePoint("NoSuchHandle", 10, 10), "a handle that does not exist is refused");
    // A quarter in from each side: the far corner stands three times as far out as the near one.
    var near = mainWindow.getPointPosition("CropLeftTop");
    var far = mainWindow.getPointPosition("CropRightBottom");
    check(near.x > 0 && Math.abs(far.x - 3 * near.x) < 2 && Math.abs(far.y - 3 * near.y) < 2,
          "the corners stand where they were moved: " + near.x + ", " + near.y + " and " + far.x + ", " + far.y);
    check(mainWindow.getPointPosition("NoSuchHandle") === undefined, "a handle that does not exist has no position");

    scripting.triggerAction(mainWindow, "actionCrop");
    waitUntilIdle();
    check(!cropToolIsOpen(), "the crop command again applies the crop and closes the tool");
    check(cropIsTheMiddle(), "the engine crops the middle of the picture");
    check(mainWindow.isSaveEnabled(), "the cropped picture can be saved");

    var undone = 0;
    while (scripting.isItemEnabled(mainWindow, "actionUndo") && undone < 10) {
        scripting.triggerAction(mainWindow, "actionUndo");
        waitUntilIdle();
        ++undone;
    }
    check(undone >= 2 && undone < 10, "Undo walks back through the crop's steps (" + undone + ")");
    check(!cropToolIsOpen(), "after Undo the crop tool is closed");
    check(!cropIsTheMiddle(), "after Undo the picture is no longer cropped");
    check(!mainWindow.isSaveEnabled(), "after Undo nothing is left to save");

    for (var redone = 0; redone < undone; ++redone) {
        check(scripting.isItemEnabled(mainWindow, "actionRedo"), "Redo is offered");
        scripting.triggerAction(mainWindow, "actionRedo");
        waitUntilIdle();
    }
    check(!scripting.isItemEnabled(mainWindow, "actionRedo"), "Redo gave every step again");
    check(!cropToolIsOpen() && cropIsTheMiddle(), "Redo gave the crop again");

    answerNextDialog(function (dialog) {
        check(dialog.windowTitle == "JPEG Options", "Save asks for the JPEG options");
        dialog.accept();
    });
    scripting.triggerAction(mainWindow, "action_Save");
    check(scripting.isEqualImagesBySize(picture, testDir + "/middle.jpg", 1), "the saved picture is the middle's size");
    check(scripting.isEqualImages(picture, testDir + "/middle.jpg", 1.0), "the saved picture is the middle");
    check(!mainWindow.isSaveEnabled(), "nothing is left to save");

    scripting.triggerAction(mainWindow, "action_Close");
    waitFor(function () { return !processEngine.isPictureLoaded(); }, "the picture to close");
    check(scripting.isItemVisible(mainWindow, "recentFilesPage"), "closing the saved picture goes back to the start page");
});
