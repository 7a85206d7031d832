// The session engine_bench runs in the program on the picture it was started with. Each preview
// that reaches the after scene is a line of the program's log ("Preview shown in the after
// scene"); this report says when the horizon slider moved, on the same clock:
//
//     move <ms>                    a slider move, each once the program is idle again
//     drag <start ms> <end ms>     a drag of the slider, a step every kDragStepMs
//     final <ms>                   the drag's last value asked for again once the program is idle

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

    var askedAt = Date.now();
    processEngine.forceProcessImage();
    scripting.log("final " + askedAt);
    waitUntilIdle();

    // The program closes with the session, the changes discarded.
    messageBoxes.setSaveDiscardCancelMessage(1);
});
