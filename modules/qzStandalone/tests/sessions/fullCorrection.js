// A whole correction of the demo facade: the Vertical tool's handles placed
// on the front and applied, the horizon straightened, the picture cropped;
// Undo takes each back,
// Redo gives each again. Save As writes the corrected copy through the JPEG
// options (80 offered the first time, then the last accepted value) and
// File > Save overwrites the original. The engine's state of the saved
// picture goes into the report, where the check after the session renders
// it on its own and compares both saved files with that render.

function state() {
    return processEngine.getResultState();
}

function toolPaneShown() {
    return scripting.isItemVisible(mainWindow, "correctionToolPane");
}

function undo() {
    check(scripting.isItemEnabled(mainWindow, "actionUndo"), "Undo is offered");
    scripting.triggerAction(mainWindow, "actionUndo");
    waitUntilIdle();
}

function redo() {
    check(scripting.isItemEnabled(mainWindow, "actionRedo"), "Redo is offered");
    scripting.triggerAction(mainWindow, "actionRedo");
    waitUntilIdle();
}

// Undo until the engine's state is the one wanted; the number of steps taken.
function undoUntil(wanted, what) {
    var steps = 0;
    while (state() != wanted && steps < 12) {
        undo();
        ++steps;
    }
    check(state() == wanted, "Undo came back to " + what + " in " + steps + " steps");
    return steps;
}

// Answers the JPEG options with the quality given, after noting what they offered.
function answerJpegOptions(quality, offer) {
    answerNextDialog(function (dialog) {
        check(dialog.windowTitle == "JPEG Options", "the save asks for the JPEG options");
        offer.value = scripting.getSliderValue(dialog, "jpegSlider");
        scripting.getSubObject(dialog, "jpegSpinBox").value = quality;
        scripting.clickButton(dialog, "okButton");
    });
}

scripting.startTest.connect(function () {
    var picture = testDir + "/a.jpg";
    waitUntilIdle();
    check(scripting.copyFile(picture, testDir + "/original.jpg"), "kept a copy of the original");
    var untouched = state();
    scripting.triggerAction(mainWindow, "actionViewDouble");
    waitUntilIdle();

    // The front's sides lean in towards the top: the left and the right line.
    scripting.clickButton(mainWindow, "verticalTool");
    waitUntilIdle();
    check(toolPaneShown(), "the Vertical tool shows its pane");
    var handles = [["BeforeKeystoningLeftTop", 0.30, 0.20], ["BeforeKeystoningLeftBottom", 0.26, 0.85],
                   ["BeforeKeystoningRightBottom", 0.74, 0.85], ["BeforeKeystoningRightTop", 0.70, 0.20]];
    for (var i = 0; i < handles.length; ++i) {
        check(mainWindow.movePointNormalized(handles[i][0], picture, handles[i][1], handles[i][2]),
              handles[i][0] + " placed");
        waitUntilIdle();
    }
    var placed = mainWindow.getPointPosition("BeforeKeystoningRightTop");
    check(Math.abs(placed.x - 1680) < 2 && Math.abs(placed.y - 320) < 2,
          "the handle stands where it was put: " + placed.x + ", " + placed.y);
    scripting.clickButton(mainWindow, "applyButton");
    waitUntilIdle();
    check(!toolPaneShown(), "Apply closes the tool");
    var perspective = state();
    check(perspective != untouched, "the perspective changed the picture");

    scripting.setSlider(mainWindow, "angleSlider_Slider", 20);
    waitUntilIdle();
    var levelled = state();
    check(levelled != perspective, "the horizon turned the picture");

    // The crop command opens the frame; the corners move in, the command again applies it.
    scripting.triggerAction(mainWindow, "actionViewSingle");
    waitUntilIdle();
    scripting.triggerAction(mainWindow, "actionCrop");
    waitUntilIdle();
    check(scripting.isItemVisible(mainWindow, "CCropToolPane"), "the crop command opens the crop tool");
    check(mainWindow.movePointNormalized("CropLeftTop", picture, 0.15, 0.15), "the frame's top left corner moves");
    check(mainWindow.movePointNormalized("CropRightBottom", picture, 0.85, 0.85), "the frame's bottom right corner moves");
    scripting.triggerAction(mainWindow, "actionCrop");
    waitUntilIdle();
    check(!toolPaneShown(), "the crop command again applies the crop");
    var cropped = state();
    check(cropped != levelled, "the crop changed the picture");
    check(mainWindow.isSaveEnabled(), "the corrected picture can be saved");

    var cropSteps = undoUntil(levelled, "the straightened picture");
    undo();
    check(state() == perspective, "the next Undo took back the horizon only");
    check(scripting.getSliderValue(mainWindow, "angleSlider_Slider") == 0, "the angle is back at 0");
    var perspectiveSteps = undoUntil(untouched, "the opened picture");
    check(perspectiveSteps >= 2, "the perspective was more than one step");
    check(!mainWindow.isSaveEnabled(), "with everything undone nothing is left to save");
    for (var step = 0; step < perspectiveSteps; ++step)
        redo();
    check(state() == perspective, "Redo gave the perspective again");
    redo();
    check(state() == levelled, "Redo gave the horizon again");
    for (var cropStep = 0; cropStep < cropSteps; ++cropStep)
        redo();
    check(state() == cropped, "Redo gave the crop again");
    check(!scripting.isItemEnabled(mainWindow, "actionRedo"), "nothing is left to redo");

    scripting.log("result state begins");
    scripting.log(state());
    scripting.log("result state ends");

    var offer = {value: -1};
    answerJpegOptions(90, offer);
    nativeDialogs.setSaveFileName(testDir + "/a_OrvoPE.jpg");
    scripting.triggerAction(mainWindow, "actionSave_As");
    check(offer.value == 80, "the first JPEG save offers quality 80");
    check(scripting.isFileExist(testDir + "/a_OrvoPE.jpg"), "Save As wrote the corrected copy");
    check(scripting.isEqualFiles(picture, testDir + "/original.jpg"), "Save As left the original alone");

    var files = scripting.dirContentCount(testDir);
    answerJpegOptions(90, offer);
    scripting.triggerAction(mainWindow, "action_Save");
    check(offer.value == 90, "the next JPEG save offers the last accepted quality");
    check(!scripting.isEqualFiles(picture, testDir + "/original.jpg"), "File > Save overwrote the original");
    check(scripting.isEqualImagesBySize(picture, testDir + "/a_OrvoPE.jpg", 0), "the original now holds the corrected picture");
    check(scripting.dirContentCount(testDir) == files, "the save left no other file behind");
    check(!mainWindow.isSaveEnabled(), "nothing is left to save");
});
