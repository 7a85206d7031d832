// The session engine_bench runs in the program on the picture it was started with. Each preview
// that reaches the after scene is a line of the program's log ("Preview shown in the after
// scene"), and so is the first one's flush to the screen; this report says when the horizon
// slider moved and when the program saved, on the same clock:
//
//     move <ms>                    a slider move, each once the program is idle again
//     drag <start ms> <end ms>     a drag of the slider, a step every kDragStepMs
//     dragShown <digest>           the pixels the after scene shows once the drag is over
//     finalShown <digest>          the same once the drag's last value was asked for again
//     save <start ms> <end ms>     Save As of the corrected picture, from the action to its end

var kMoves = 30;
var kDragSteps = 75;
var kDragStepMs = 20;
var kSlider = "angleSlider_Slider";

scripting.startTest.connect(function () {
    waitUntilIdle();

    // Tenths of a degree, each move to an angle not shown yet.
    for (var move = 1; move <= kMoves; ++move) {
        var movedAt = Date.now();
        scripting.setSlider(mainWindow, kSlider, 5 * move);
        scripting.log("move " + movedAt);
        waitUntilIdle();
    }

    // As a hand drags it: pressed, moved a step at a time on a steady beat, released.
    scripting.setSlider(mainWindow, kSlider, 0);
    waitUntilIdle();
    var slider = scripting.getSubObject(mainWindow, kSlider);
    var start = Date.now();
    slider.sliderDown = true;
    for (var step = 1; step <= kDragSteps; ++step) {
        slider.sliderPosition = -2 * step;
        scripting.wait(Math.max(0, start + step * kDragStepMs - Date.now()));
    }
    slider.sliderDown = false;
    scripting.log("drag " + start + " " + Date.now());
    waitUntilIdle();
    scripting.log("dragShown " + mainWindow.afterPreviewDigest());

    processEngine.forceProcessImage();
    waitUntilIdle();
    scripting.log("finalShown " + mainWindow.afterPreviewDigest());

    // The program saves the picture it holds, as a user's Save As does once the options are taken.
    var saved = testDir + "/saved.jpg";
    answerNextDialog(function (dialog) { dialog.accept(); });
    nativeDialogs.setSaveFileName(saved);
    var saveAsked = Date.now();
    scripting.triggerAction(mainWindow, "actionSave_As");
    scripting.log("save " + saveAsked + " " + Date.now());
    check(scripting.isFileExist(saved), "the corrected picture was saved");
});
