// Closing a changed picture: Cancel keeps the window, Discard closes it and
// the run ends with exit code 3, as nothing was saved with File > Save.

scripting.startTest.connect(function () {
    check(processEngine.isPictureLoaded(), "the picture of the command line is open");
    waitUntilIdle();
    processEngine.onCEPropertyBoolChanged("KeystoningActive", true);
    processEngine.onCEPropertyFloatChanged("KeystoningHorizon", -2.5);
    waitUntilIdle();
    check(mainWindow.isSaveEnabled(), "the picture is changed");

    messageBoxes.setSaveDiscardCancelMessage(2);
    mainWindow.close();
    check(mainWindow.visible, "Cancel keeps the window open");
    check(processEngine.isPictureLoaded(), "and the picture with its corrections");

    messageBoxes.setSaveDiscardCancelMessage(1);
    mainWindow.close();
    check(!mainWindow.visible, "Discard closes the window");
});
