// The horizon straightened from its panel's slider, then the volume
// correction switched on; Undo takes back the volume and then the
// straightening, Redo gives the straightening again, and the picture saved
// then is the straightened one.

scripting.startTest.connect(function () {
    waitUntilIdle();
    check(scripting.copyFile(testDir + "/a.jpg", testDir + "/original.jpg"), "kept a copy of the original");
    var untouched = processEngine.getAfterDictionary();

    scripting.setSlider(mainWindow, "angleSlider_Slider", 30);
    waitUntilIdle();
    var straightened = processEngine.getAfterDictionary();
    check(straightened != untouched, "the horizon angle turned the picture");
    check(scripting.isItemEnabled(mainWindow, "actionUndo"), "the straightening can be undone");

    scripting.clickButton(mainWindow, "hvTool");
    waitUntilIdle();
    check(processEngine.getAfterDictionary() != straightened, "the volume correction changed the picture");

    scripting.triggerAction(mainWindow, "actionUndo");
    waitUntilIdle();
    check(processEngine.getAfterDictionary() == straightened, "the first Undo took back the volume correction only");
    check(scripting.getSliderValue(mainWindow, "angleSlider_Slider") == 30, "the slider still shows 3.0 degrees");

    scripting.triggerAction(mainWindow, "actionUndo");
    waitUntilIdle();
    check(processEngine.getAfterDictionary() == untouched, "the second Undo took back the straightening");
    check(scripting.getSliderValue(mainWindow, "angleSlider_Slider") == 0, "the slider is back at 0");
    check(!mainWindow.isSaveEnabled(), "with everything undone nothing is left to save");

    scripting.triggerAction(mainWindow, "actionRedo");
    waitUntilIdle();
    check(processEngine.getAfterDictionary() == straightened, "Redo gave the straightening again");
    check(scripting.getSliderValue(mainWindow, "angleSlider_Slider") == 30, "the slider shows 3.0 degrees again");

    answerNextDialog(function (dialog) { dialog.accept(); });
    scripting.triggerAction(mainWindow, "action_Save");
    // Straightened by 3 degrees, the picture loses the corners turned out of
    // its frame, a few percent of each side.
    check(!scripting.isEqualImagesBySize(testDir + "/a.jpg", testDir + "/original.jpg"),
          "the saved picture is the straightened one, cropped to its frame");
    check(scripting.isEqualImagesBySize(testDir + "/a.jpg", testDir + "/original.jpg", 200),
          "the saved picture lost no more than its turned-out corners");
});
