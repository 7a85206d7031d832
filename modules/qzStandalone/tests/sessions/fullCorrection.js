// A whole correction of the demo facade: the Vertical tool's handles placed
// on the front, one nudged with the arrow keys, and applied, the horizon
// straightened, the picture cropped; Undo takes each back, Redo gives each
// again. Save As writes the corrected copy through the JPEG
// options (80 offered the first time, then the last accepted value) and
// File > Save overwrites the original. The engine's state of the saved
// picture goes into the report, where the check after the session renders
// it on its own and compares both saved files with that render. Then each
// other perspective tool corrects the original on its own: the horizontal
// one, the four-point rectangle and the eight points; each is applied, saved,
// and the saved picture opens at the size the window showed.

var keyRight = 0x01000014;
var keyDown = 0x01000015;

function tapKey(key) {
    scripting.pressKey(mainWindow, key);
    scripting.releaseKey(mainWindow, key);
}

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

var pictureSize = /^\d+ x \d+ px$/;

// The handles of each tool, placed on the front: the horizontal tool's on a
// top and a bottom line that meet far to the right, the eight points on the
// four sides of the front. The engine makes the edge through its first two
// points parallel to the opposite one: for the horizontal tool, the top line
// through its first two handles.
var perspectiveTools = [
    {button: "horizontalTool", mode: "Parallel", topLineFirst: true,
     handles: [["BeforeKeystoningLeftTop", 0.20, 0.22], ["BeforeKeystoningRightTop", 0.80, 0.30],
               ["BeforeKeystoningRightBottom", 0.80, 0.74], ["BeforeKeystoningLeftBottom", 0.20, 0.82]]},
    {button: "rectTool", mode: "Rectangle",
     handles: [["BeforeKeystoningLeftTop", 0.30, 0.20], ["BeforeKeystoningLeftBottom", 0.26, 0.85],
               ["BeforeKeystoningRightBottom", 0.74, 0.85], ["BeforeKeystoningRightTop", 0.70, 0.20]]},
    {button: "pointTool", mode: "FourLines",
     handles: [["BeforeKeystoning8PointsLeftTop", 0.30, 0.20], ["BeforeKeystoning8PointsLeftBottom", 0.26, 0.85],
               ["BeforeKeystoning8PointsRightTop", 0.70, 0.20], ["BeforeKeystoning8PointsRightBottom", 0.74, 0.85],
               ["BeforeKeystoning8PointsTopLeft", 0.36, 0.24], ["BeforeKeystoning8PointsTopRight", 0.64, 0.26],
               ["BeforeKeystoning8PointsBottomLeft", 0.34, 0.80], ["BeforeKeystoning8PointsBottomRight", 0.66, 0.78]]}
];

function sizeShown(label) {
    return scripting.getSubObject(mainWindow, label).text;
}

// Opens the original, corrects it with the tool alone, saves the result and
// opens it again; gives the engine's state of the correction.
function correctWithTool(tool, original) {
    openThroughMenu(original);
    waitUntilIdle();
    var opened = state();
    scripting.clickButton(mainWindow, tool.button);
    waitUntilIdle();
    check(toolPaneShown(), tool.button + " shows its pane");
    for (var i = 0; i < tool.handles.length; ++i) {
        check(mainWindow.movePointNormalized(tool.handles[i][0], original, tool.handles[i][1], tool.handles[i][2]),
              tool.handles[i][0] + " placed");
        waitUntilIdle();
    }
    check(scripting.isItemChecked(mainWindow, tool.button), "the panel shows " + tool.button + " chosen");
    scripting.clickButton(mainWindow, "applyButton");
    waitUntilIdle();
    check(!toolPaneShown(), "Apply closes " + tool.button);
    var corrected = state();
    check(corrected != opened, tool.button + " changed the picture");
    check(new RegExp('\\["KeystoningMode"\\]="' + tool.mode + '"').test(corrected),
          tool.button + " corrects in the engine's " + tool.mode + " mode");
    check(scripting.isItemChecked(scripting.getSubObject(mainWindow, "KeystoningPane"), "checkBoxEnabled"),
          "the panel shows the perspective on");
    if (tool.topLineFirst) {
        var points = /keystoningPoints = \{([^}]*)\}/.exec(corrected)[1].split(",").map(Number);
        var first = [[points[0], points[1]], [points[2], points[3]]];
        check(first.every(function (point, i) {
            return Math.abs(point[0] - tool.handles[i][1]) < 0.01 && Math.abs(point[1] - tool.handles[i][2]) < 0.01;
        }), tool.button + " makes its top line parallel: the engine's first edge is " + first);
    }

    var shown = sizeShown("labelDAfterSize");
    check(pictureSize.test(shown), tool.button + " shows the corrected size: " + shown);
    var saved = testDir + "/" + tool.button + ".jpg";
    answerJpegOptions(90, {});
    nativeDialogs.setSaveFileName(saved);
    scripting.triggerAction(mainWindow, "actionSave_As");
    check(scripting.isFileExist(saved), tool.button + ": Save As wrote " + saved);
    openThroughMenu(saved);
    waitUntilIdle();
    check(sizeShown("labelDBeforeSize") == shown,
          tool.button + ": the saved picture is " + sizeShown("labelDBeforeSize") + ", as shown before the save");
    return corrected;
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

    // A click on another handle, then the arrow keys nudge it one unit a
    // press; the nudges of one handle are one undo step. A click the platform
    // sends gives the view the keyboard focus; one the script sends does not,
    // so the script gives it.
    scripting.getSubObject(mainWindow, "graphicsViewDBefore").setFocus();
    var nudgedFrom = mainWindow.getPointPosition("BeforeKeystoningLeftTop");
    var onScreen = mainWindow.getPointInView("graphicsViewDBefore", "BeforeKeystoningLeftTop");
    scripting.dragMouse(mainWindow, "graphicsViewDBefore", onScreen.x, onScreen.y, onScreen.x, onScreen.y);
    for (var press = 0; press < 3; ++press)
        tapKey(keyRight);
    tapKey(keyDown);
    tapKey(keyDown);
    waitUntilIdle();
    var nudged = mainWindow.getPointPosition("BeforeKeystoningLeftTop");
    check(nudged.x == nudgedFrom.x + 3 && nudged.y == nudgedFrom.y + 2,
          "the arrow keys nudged the handle from " + nudgedFrom.x + ", " + nudgedFrom.y + " to " + nudged.x + ", " + nudged.y);
    undo();
    var unnudged = mainWindow.getPointPosition("BeforeKeystoningLeftTop");
    check(unnudged.x == nudgedFrom.x && unnudged.y == nudgedFrom.y,
          "one Undo takes back every nudge: " + unnudged.x + ", " + unnudged.y);
    redo();
    var renudged = mainWindow.getPointPosition("BeforeKeystoningLeftTop");
    check(renudged.x == nudged.x && renudged.y == nudged.y, "Redo gives the nudges again");

    scripting.clickButton(mainWindow, "applyButton");
    waitUntilIdle();
    check(!toolPaneShown(), "Apply closes the tool");
    var perspective = state();
    check(perspective != untouched, "the perspective changed the picture");

    scripting.setSlider(mainWindow, "angleSlider_Slider", 20);
    waitUntilIdle();
    var levelled = state();
    check(levelled != perspective, "the horizon turned the picture");

    // Turning the horizon opens the crop frame, so the user sees what the turn
    // keeps; its corners move in and the crop command applies it.
    check(scripting.isItemVisible(mainWindow, "CCropToolPane"), "the horizon change opens the crop tool");
    scripting.triggerAction(mainWindow, "actionViewSingle");
    waitUntilIdle();
    check(mainWindow.movePointNormalized("CropLeftTop", picture, 0.15, 0.15), "the frame's top left corner moves");
    check(mainWindow.movePointNormalized("CropRightBottom", picture, 0.85, 0.85), "the frame's bottom right corner moves");
    scripting.triggerAction(mainWindow, "actionCrop");
    waitUntilIdle();
    check(!toolPaneShown(), "the crop command again applies the crop");
    var cropped = state();
    check(cropped != levelled, "the crop changed the picture");
    check(mainWindow.isSaveEnabled(), "the corrected picture can be saved");

    // Undo walks back to the opened picture through the straightened one and
    // the perspective alone; Redo walks forward through the same states.
    var walked = [state()];
    var angleAtPerspective = -1;
    while (state() != untouched && walked.length < 20) {
        undo();
        walked.push(state());
        if (state() == perspective && angleAtPerspective < 0)
            angleAtPerspective = scripting.getSliderValue(mainWindow, "angleSlider_Slider");
    }
    check(state() == untouched, "Undo came back to the opened picture in " + (walked.length - 1) + " steps");
    var levelledAt = walked.indexOf(levelled);
    var perspectiveAt = walked.indexOf(perspective);
    check(levelledAt > 0 && perspectiveAt > levelledAt,
          "Undo passed the straightened picture, then the perspective alone");
    check(angleAtPerspective == 0, "with the horizon undone the angle is back at 0");
    check(walked.length - 1 - perspectiveAt >= 2, "the perspective was more than one step");
    check(!mainWindow.isSaveEnabled(), "with everything undone nothing is left to save");
    var redoMismatches = [];
    for (var back = walked.length - 2; back >= 0; --back) {
        redo();
        if (state() != walked[back])
            redoMismatches.push(back);
    }
    check(redoMismatches.length == 0, "each Redo gave the state before its Undo (mismatched steps: " + redoMismatches + ")");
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

    // The handles placed are the before view's.
    scripting.triggerAction(mainWindow, "actionViewDouble");
    var corrections = {};
    for (var t = 0; t < perspectiveTools.length; ++t)
        corrections[perspectiveTools[t].button] = correctWithTool(perspectiveTools[t], testDir + "/original.jpg");
    check(corrections.pointTool != corrections.rectTool, "the eight points correct otherwise than the four");
    check(corrections.horizontalTool != corrections.rectTool, "the horizontal tool corrects otherwise than the rectangle");
});
