// A standalone session without a picture on the command line: the start
// page, pictures too large to open, pictures refused with their reason, a
// picture opened with Ctrl+O (which the desktop's list of recent files then
// names, beside other programs' entries), Save As through the JPEG options,
// and a save as JPEG of a picture wider than a JPEG file can be. Then a
// camera's picture whose colour profile was cut short opens (as sRGB) and is
// saved as a copy; the check after the session compares the copy with the
// camera's picture as it was before its profile was cut: pixels, camera,
// lens, time taken and GPS data. Then pictures of awkward sizes, each saved
// unchanged, whole; last, pictures without EXIF data and a Nikon compact's
// picture, each saved as JPEG and TIFF with metadata as valid as they had.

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

    var refusals = [
        ["cmyk.jpg", "Sorry, pictures in CMYK colours cannot be opened. Please convert the picture to RGB and try again."],
        ["alpha.tif", "Sorry, pictures with a transparency channel cannot be opened. Please save the picture without it "
                      + "and try again."],
        // The file is named with the byte 0xE9, which is no UTF-8: a file dialog gives its name with U+FFFD.
        ["caf\ufffd.jpg", "Sorry, the name of this file cannot be read. Please rename the file and try again."],
    ];
    for (var r = 0; r < refusals.length; ++r) {
        openThroughMenu(testDir + "/" + refusals[r][0]);
        waitUntilIdle();
        check(scripting.isMessageBoxShown(refusals[r][1]), refusals[r][0] + " is refused with its reason");
        check(!processEngine.isPictureLoaded(), refusals[r][0] + " left no picture");
    }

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

    openThroughMenu(testDir + "/camera.jpg");
    waitUntilIdle();
    check(processEngine.isPictureLoaded(), "the camera picture with a damaged profile opened");
    check(mainWindow.windowTitle == "Orvo Lumaro 2 - camera.jpg", "the caption names the camera picture");
    check(!scripting.isMessageBoxShown(refusal, tooLarge.length), "the camera picture was not refused");
    scripting.log("result state begins");
    scripting.log(processEngine.getResultState());
    scripting.log("result state ends");
    answerNextDialog(function (dialog) {
        scripting.getSubObject(dialog, "jpegSpinBox").value = 90;
        scripting.clickButton(dialog, "okButton");
    });
    nativeDialogs.setSaveFileName(testDir + "/camera_OrvoPE.jpg");
    scripting.triggerAction(mainWindow, "actionSave_As");
    check(scripting.isFileExist(testDir + "/camera_OrvoPE.jpg"), "Save As wrote the camera picture's copy");

    openThroughMenu(testDir + "/wide.tif");
    waitUntilIdle();
    check(processEngine.isPictureLoaded(), "a picture 66000 pixels wide opens");
    answerNextDialog(function (dialog) { scripting.clickButton(dialog, "okButton"); });
    nativeDialogs.setSaveFileName(testDir + "/wide.jpg");
    scripting.triggerAction(mainWindow, "actionSave_As");
    check(scripting.isMessageBoxShown("The picture is too large for a JPEG file, which allows at most 65,500 pixels "
                                      + "on a side. Please save it as TIFF."),
          "a JPEG save of a picture too wide for the format says so");
    check(!scripting.isFileExist(testDir + "/wide.jpg"), "no JPEG file was written");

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

    // Pictures without EXIF data, and a Nikon compact's whose maker note reaches past the size it
    // states, each saved as JPEG and as TIFF; the checks after the session read what the saves hold.
    var sources = ["grey", "progressive", "density", "coolpix"];
    for (var m = 0; m < sources.length; ++m) {
        openThroughMenu(testDir + "/" + sources[m] + ".jpg");
        waitUntilIdle();
        check(processEngine.isPictureLoaded(), sources[m] + ".jpg opened");
        var extensions = ["jpg", "tif"];
        for (var e = 0; e < extensions.length; ++e) {
            var copy = testDir + "/" + sources[m] + "_OrvoPE." + extensions[e];
            answerNextDialog(function (dialog) { dialog.accept(); });
            nativeDialogs.setSaveFileName(copy);
            scripting.triggerAction(mainWindow, "actionSave_As");
            check(scripting.isFileExist(copy), "Save As wrote " + copy);
        }
    }
});
