// One upright picture stored as a camera stores it for each EXIF orientation:
// the pixels turned and mirrored the other way, the orientation written
// beside them. Each file opens upright, at the upright picture's size. Save
// As with no change writes the upright picture, and a perspective correction
// keeps it upright. A saved file, opened again, shows in the before view the
// size that the after view showed before the save.
// (The checks after the session read orientation 1 in every saved file, and
// find in each corrected file the picture corrected from orientation 1: the
// same correction on the picture as shown crops it alike, however stored.)

var upright = testDir + "/upright.jpg";

// The picture files of the session, as they are made before it starts. The
// perspective is corrected on each JPEG file. The comparisons read JPEG files
// only: a saved TIFF is compared through a JPEG copy that the program makes of it.
var pictures = [];
for (var code = 1; code <= 8; ++code)
    pictures.push({name: "oriented" + code + ".jpg", saved: "saved" + code + ".jpg", perspective: true});
pictures.push({name: "oriented6.tif", saved: "saved6.tif", perspective: false, copy: "saved6tif.jpg"});

function sizeLabel(name) {
    return scripting.getSubObject(mainWindow, name).text;
}

// "width x height px" as numbers.
function sizeOf(text) {
    var parts = /^(\d+) x (\d+) px$/.exec(text);
    return parts ? {width: Number(parts[1]), height: Number(parts[2])} : null;
}

function open(path) {
    openThroughMenu(path);
    waitUntilIdle();
    check(processEngine.isPictureLoaded() && mainWindow.windowTitle.indexOf(path.split("/").pop()) > 0,
          path + " is open");
}

// Save As under the given name, accepting the options the format asks for.
function saveAs(path) {
    answerNextDialog(function (dialog) {
        if (dialog.windowTitle == "JPEG Options")
            scripting.getSubObject(dialog, "jpegSpinBox").value = 95;
        dialog.accept();
    });
    nativeDialogs.setSaveFileName(path);
    scripting.triggerAction(mainWindow, "actionSave_As");
    check(scripting.isFileExist(path), "Save As wrote " + path);
}

// The perspective tool's points in force, normalised to the picture as
// stored, are the handles' places: none of the preset sets, whose every
// coordinate is a quarter or an eighth of a side.
function handlesInForce() {
    var found = /keystoningPoints = \{([^}]*)\}/.exec(processEngine.getResultState());
    if (!found)
        return false;
    var presets = [0.25, 0.375, 0.625, 0.75];
    var values = found[1].split(",").map(Number);
    return values.length == 8 && values.some(function (value) { return presets.indexOf(value) < 0; });
}

// The Vertical tool's handles on two leaning lines of the picture as shown, applied.
function correctPerspective() {
    scripting.triggerAction(mainWindow, "actionViewDouble");
    waitUntilIdle();
    scripting.clickButton(mainWindow, "verticalTool");
    waitUntilIdle();
    var handles = [["BeforeKeystoningLeftTop", 0.30, 0.20], ["BeforeKeystoningLeftBottom", 0.26, 0.85],
                   ["BeforeKeystoningRightBottom", 0.74, 0.85], ["BeforeKeystoningRightTop", 0.70, 0.20]];
    for (var i = 0; i < handles.length; ++i) {
        check(mainWindow.movePointNormalized(handles[i][0], upright, handles[i][1], handles[i][2]),
              handles[i][0] + " placed");
        waitUntilIdle();
    }
    scripting.clickButton(mainWindow, "applyButton");
    waitUntilIdle();
}

scripting.startTest.connect(function () {
    waitUntilIdle();
    var uprightSize = "";
    var savedSizes = {};
    for (var i = 0; i < pictures.length; ++i) {
        var picture = pictures[i];
        open(testDir + "/" + picture.name);
        var shown = sizeLabel("labelDAfterSize");
        if (i == 0) {
            uprightSize = shown;
            check(sizeOf(shown) && sizeOf(shown).height > sizeOf(shown).width, "the picture is upright: " + shown);
            savedSizes[testDir + "/" + picture.saved] = shown;
        }
        check(shown == uprightSize, picture.name + " shows the upright picture's size: " + shown);
        var saved = testDir + "/" + picture.saved;
        saveAs(saved);
        var compared = saved;
        if (picture.copy) {
            open(saved);
            compared = testDir + "/" + picture.copy;
            saveAs(compared);
        }
        check(scripting.isEqualImagesBySize(compared, upright, 0), picture.saved + " has the upright picture's size");
        check(scripting.isEqualImages(compared, upright, 1.0), picture.saved + " is the upright picture");

        if (!picture.perspective)
            continue;
        correctPerspective();
        check(mainWindow.isSaveEnabled() && handlesInForce(), "the perspective changed " + picture.name);
        var corrected = sizeLabel("labelDAfterSize");
        check(sizeOf(corrected) && sizeOf(corrected).height > sizeOf(corrected).width,
              picture.name + " corrected stays upright: " + corrected);
        var correctedPath = testDir + "/corrected" + picture.saved;
        saveAs(correctedPath);
        savedSizes[correctedPath] = corrected;
    }

    // The before view shows a picture as it was saved.
    for (var path in savedSizes) {
        open(path);
        var opened = sizeLabel("labelDBeforeSize");
        check(opened == savedSizes[path], path + " opens at the size shown before it was saved: " + opened);
    }
});
