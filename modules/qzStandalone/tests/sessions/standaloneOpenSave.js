// A standalone session without a picture on the command line: the start
// page, pictures too large to open, a picture opened with Ctrl+O, and
// Save As through the JPEG options; then pictures of awkward sizes, each
// saved unchanged, whole.

function stackedPage() {
    return scripting.getSubObject(mainWindow, "stackedWidget").currentIndex;
}

function recentEntry(number) {
    var entry = scripting.getSubObject(mainWindow, "recentFile" + number);
    return entry ? entry.text : "";
}

scripting.startTest.connect(function () {
    check(mainWindow.windowTitle == "Orvo Lumaro 2", "the empty window's caption");
    check(stackedPage() == 2, "the start page is shown");
    check(!scripting.isItemEnabled(mainWindow, "actionViewSingle"), "Single is disabled on the start page");
    check(!scripting.isItemEnabled(mainWindow, "actionViewDouble"), "Double is disabled on the start page");
    check(recentEntry(1) == "1.  DemoFacade.jpg", "the sample picture is offered");
    check(!scripting.isItemVisible(mainWindow, "actionMake_Crash"), "no crash-test action without the option");
    check(!scripting.isItemEnabled(mainWindow, "action_Close"), "nothing to close yet");

    var refusal = "Sorry, file could not be opened";
    var tooLarge = ["huge65536.tif", "huge50000.jpg", "over24m.jpg"];
    for (var i = 0; i < tooLarge.length; ++i) {
        openThroughMenu(testDir + "/" + tooLarge[i]);
        waitUntilIdle();
        check(scripting.isMessageBoxShown(refusal, i), tooLarge[i] + " is refused");
        check(!processEngine.isPictureLoaded(), tooLarge[i] + " left no picture");
        check(stackedPage() == 2, "the start page stays after " + tooLarge[i]);
    }
    check(recentEntry(1) == "1.  DemoFacade.jpg", "refused pictures are not remembered");

    nativeDialogs.setOpenFileName(testDir + "/a.jpg");
    scripting.shortcut(mainWindow, "O", Ctrl);
    check(processEngine.isPictureLoaded(), "Ctrl+O opened the picture");
    check(mainWindow.windowTitle == "Orvo Lumaro 2 - a.jpg", "the caption names the picture");
    check(stackedPage() == 0, "the single view is shown");
    check(recentEntry(1) == "1.  a.jpg" && recentEntry(2) == "2.  DemoFacade.jpg", "the picture heads the recent list");
    waitUntilIdle();
    check(scripting.isItemEnabled(mainWindow, "actionViewDouble"), "Double is offered with a picture");
    check(scripting.isItemEnabled(mainWindow, "action_Close"), "the picture can be closed");
    check(!mainWindow.isSaveEnabled(), "an unchanged picture has nothing to save");

    var offered = -1;
    answerNextDialog(function (dialog) {
        check(dialog.windowTitle == "JPEG Options", "Save As asks for the JPEG options");
        offered = scripting.getSliderValue(dialog, "jpegSlider");
        scripting.getSubObject(dialog, "jpegSpinBox").value = 64;
        scripting.clickButton(dialog, "okButton");
    });
    nativeDialogs.setSaveFileName(testDir + "/a_OrvoPE.jpg");
    scripting.shortcut(mainWindow, "S", Ctrl);
    check(offered == 80, "the first JPEG save offers quality 80");
    check(scripting.isFileExist(testDir + "/a_OrvoPE.jpg"), "Save As wrote the file");

    answerNextDialog(function (dialog) {
        offered = scripting.getSliderValue(dialog, "jpegSlider");
        dialog.reject();
    });
    nativeDialogs.setSaveFileName(testDir + "/b_OrvoPE.jpg");
    scripting.triggerAction(mainWindow, "actionSave_As");
    check(offered == 64, "the next JPEG save offers the last accepted quality");
    check(!scripting.isFileExist(testDir + "/b_OrvoPE.jpg"), "a cancelled save writes nothing");
    check(!scripting.isMessageBoxShown("The file could not be saved. Please check that you have the required permissions."),
          "a cancelled save shows no message");

    // Odd, prime, very wide and very tall pictures, landscape and portrait.
    var sizes = ["2400x1600", "2000x1072", "3120x4208", "4608x600", "600x4608", "278x374", "1009x757", "4001x33"];
    for (var s = 0; s < sizes.length; ++s) {
        var picture = testDir + "/" + sizes[s] + ".jpg";
        var saved = testDir + "/" + sizes[s] + "_OrvoPE.jpg";
        openThroughMenu(picture);
        waitUntilIdle();
        check(processEngine.isPictureLoaded() && !mainWindow.isSaveEnabled(), sizes[s] + " opened unchanged");
        var before = scripting.getSubObject(mainWindow, "labelDBeforeSize").text;
        var after = scripting.getSubObject(mainWindow, "labelDAfterSize").text;
        check(before != "" && after == before, sizes[s] + ": the after picture is " + after + ", the picture " + before);
        answerNextDialog(function (dialog) { dialog.accept(); });
        nativeDialogs.setSaveFileName(saved);
        scripting.triggerAction(mainWindow, "actionSave_As");
        check(scripting.isEqualImagesBySize(picture, saved, 0), sizes[s] + " saved unchanged keeps its size");
    }
});
