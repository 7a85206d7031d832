// Two pictures in one session, the second opened over the first: nothing of
// the first picture's corrections, undo history or calibration comes with it.
// Picture A is of a camera and lens that a module of the program's collection
// knows: it gets the Vertical tool, Auto distortion and a crop, and a
// snapshot. Picture B is of another camera and stored sideways, as cameras
// store portraits (EXIF orientation 6). B opens over A twice: with A left
// unsaved ("Don't save"), and with A saved by Save As, then its last step
// undone and B opened while that Undo still waits for its render. Each time,
// on B: the first Undo after a change gives back B's state as it opened; A's
// snapshot recalled on B brings no module of A's camera, so Auto stays
// unavailable and says why; and B saved with no correction is B.

var pictureA = testDir + "/a.jpg";
var pictureB = testDir + "/oriented6.jpg";
var upright = testDir + "/upright.jpg";
var noModule = "No Orvo Optical module is available to correct this image.";

// Every window that opens must be expected: one that is not ends the session
// at once instead of waiting for an answer that never comes.
var dialogAnswer = null;
scripting.resendSignal.connect(function (dialog) {
    var answer = dialogAnswer;
    dialogAnswer = null;
    if (!answer)
        scripting.fail("a window nobody expected opened: " + dialog.windowTitle);
    answer(dialog);
});

function state() {
    return processEngine.getResultState();
}

function distortionPanel() {
    return scripting.getSubObject(mainWindow, "DistortionSettings");
}

function perspectiveChecked() {
    return scripting.isItemChecked(scripting.getSubObject(mainWindow, "KeystoningPane"), "checkBoxEnabled");
}

function open(path) {
    openThroughMenu(path);
    waitUntilIdle();
    check(processEngine.isPictureLoaded() && mainWindow.windowTitle.indexOf(path.split("/").pop()) > 0,
          path + " is open");
}

function click(name) {
    check(scripting.isItemEnabled(mainWindow, name), name + " can be clicked");
    scripting.clickButton(mainWindow, name);
    waitUntilIdle();
}

// The Undo's render is left to come.
function undoWithoutWaiting() {
    check(scripting.isItemEnabled(mainWindow, "actionUndo"), "Undo is offered");
    scripting.triggerAction(mainWindow, "actionUndo");
}

function undo() {
    undoWithoutWaiting();
    waitUntilIdle();
}

function saveAs(path) {
    dialogAnswer = function (dialog) {
        check(dialog.windowTitle == "JPEG Options", "Save As asks for the JPEG options");
        scripting.getSubObject(dialog, "jpegSpinBox").value = 95;
        dialog.accept();
    };
    nativeDialogs.setSaveFileName(path);
    scripting.triggerAction(mainWindow, "actionSave_As");
    waitUntilIdle();
    check(scripting.isFileExist(path), "Save As wrote " + path);
}

function afterSize() {
    return scripting.getSubObject(mainWindow, "labelDAfterSize").text;
}

// A: the Vertical tool's handles on the facade's leaning sides, Auto, a crop.
function openAndCorrectA() {
    open(pictureA);
    click("verticalTool");
    var handles = [["BeforeKeystoningLeftTop", 0.30, 0.20], ["BeforeKeystoningLeftBottom", 0.26, 0.85],
                   ["BeforeKeystoningRightBottom", 0.74, 0.85], ["BeforeKeystoningRightTop", 0.70, 0.20]];
    for (var i = 0; i < handles.length; ++i) {
        check(mainWindow.movePointNormalized(handles[i][0], pictureA, handles[i][1], handles[i][2]),
              handles[i][0] + " placed");
        waitUntilIdle();
    }
    click("applyButton");
    check(perspectiveChecked(), "the perspective corrects A");
    // The module of A's camera and lens is installed and current: no window asks.
    click("autoDistortion");
    check(scripting.isItemChecked(mainWindow, "autoDistortion"), "Auto corrects A with its module");
    check(scripting.getSubObject(mainWindow, "lbLensInfo").text.indexOf("17-40") >= 0,
          "with the module of A's lens: " + scripting.getSubObject(mainWindow, "lbLensInfo").text);
    scripting.triggerAction(mainWindow, "actionCrop");
    waitUntilIdle();
    check(mainWindow.movePointNormalized("CropLeftTop", pictureA, 0.2, 0.2), "the frame's top left corner moves");
    scripting.triggerAction(mainWindow, "actionCrop");
    waitUntilIdle();
    check(mainWindow.isSaveEnabled(), "A is corrected");
}

// B as it opened over A, then a change, its Undo, A's snapshot recalled and
// undone, and B saved.
function checkB(name) {
    var opened = state();
    var shown = afterSize();
    var parts = /^(\d+) x (\d+) px$/.exec(shown);
    check(parts && Number(parts[2]) > Number(parts[1]), "B shows upright: " + shown);
    check(!mainWindow.isSaveEnabled(), "B opens unchanged");
    check(!scripting.isItemEnabled(mainWindow, "actionUndo"), "B opens without A's steps");
    check(!perspectiveChecked(), "B opens without A's perspective");
    check(!scripting.isItemEnabled(mainWindow, "autoDistortion"), "B's camera has no module: Auto is unavailable");
    check(distortionPanel().infoWidgetMessage() == noModule, "and says why");

    // A change on B, and the first Undo gives back B as it opened.
    click("manualDistortion");
    check(state() != opened, "the manual distortion changed B");
    undo();
    check(state() == opened, "the first Undo gives back B's state as it opened");
    check(afterSize() == shown, "and B's size as it opened: " + afterSize());
    check(!perspectiveChecked(), "with no perspective");
    check(!mainWindow.isSaveEnabled(), "after the Undo nothing is left to save");

    // A's snapshot recalled on B: A's module does not fit B's camera.
    scripting.triggerAction(mainWindow, "actionRestore_Snapshot");
    waitUntilIdle();
    check(perspectiveChecked(), "the recall brings A's perspective");
    check(!scripting.isItemEnabled(mainWindow, "autoDistortion"), "but Auto stays unavailable on B");
    check(!scripting.isItemChecked(mainWindow, "autoDistortion"), "and off");
    check(distortionPanel().isInfoWidgetShown() && distortionPanel().infoWidgetMessage() == noModule,
          "and still says why: " + distortionPanel().infoWidgetMessage());
    undo();
    check(state() == opened, "the recall's Undo gives back B as it opened");

    // B saved with no correction is B.
    var saved = testDir + "/" + name + ".jpg";
    saveAs(saved);
    check(scripting.isEqualImagesBySize(saved, upright, 0), "the saved B has B's upright size");
    check(scripting.isEqualImages(saved, upright, 1.0), "the saved B is B");
}

scripting.startTest.connect(function () {
    waitUntilIdle();
    scripting.triggerAction(mainWindow, "actionViewDouble");
    waitUntilIdle();

    openAndCorrectA();
    scripting.triggerAction(mainWindow, "actionTake_Snapshot");
    check(scripting.isItemEnabled(mainWindow, "actionRestore_Snapshot"), "A's corrections are recorded");

    // B over A, A not saved.
    messageBoxes.setSaveDiscardCancelMessage(1);
    open(pictureB);
    checkB("savedOverUnsaved");

    // B over A, A saved first, its last step then undone and B opened at
    // once, while that Undo still waits for its render.
    openAndCorrectA();
    saveAs(testDir + "/savedA.jpg");
    undoWithoutWaiting();
    messageBoxes.setSaveDiscardCancelMessage(1);
    open(pictureB);
    checkB("savedOverSaved");
});
