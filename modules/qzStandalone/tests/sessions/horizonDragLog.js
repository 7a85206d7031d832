// Eight moves of the horizon slider, each waiting for its render, then a
// 75-step drag of it as a hand drags it (a step every 20 ms): what the log
// gains by default stays small, and every kind of statement is still in it.

scripting.startTest.connect(function () {
    waitUntilIdle();
    for (var move = 1; move <= 8; ++move) {
        scripting.setSlider(mainWindow, "angleSlider_Slider", 5 * move);
        waitUntilIdle();
    }
    scripting.setSlider(mainWindow, "angleSlider_Slider", 0);
    waitUntilIdle();
    var slider = scripting.getSubObject(mainWindow, "angleSlider_Slider");
    var start = Date.now();
    slider.sliderDown = true;
    for (var step = 1; step <= 75; ++step) {
        slider.sliderPosition = -2 * step;
        scripting.wait(Math.max(0, start + step * 20 - Date.now()));
    }
    slider.sliderDown = false;
    waitUntilIdle();
    check(scripting.getSliderValue(mainWindow, "angleSlider_Slider") == -150, "the drag ended at -15.0 degrees");
    messageBoxes.setSaveDiscardCancelMessage(1);
});
