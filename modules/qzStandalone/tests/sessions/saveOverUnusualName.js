// A picture whose name is unusual (as long as a name may be, or with a byte
// that is no UTF-8, as old cards and archives name files) opens from the
// command line and File > Save writes the changed picture over it under its
// own name. The session's checks compare the file with the copy made before.

scripting.startTest.connect(function () {
    waitUntilIdle();
    check(processEngine.isPictureLoaded(), "the picture named on the command line opened");
    processEngine.onCEPropertyBoolChanged("KeystoningActive", true);
    processEngine.onCEPropertyFloatChanged("KeystoningHorizon", 4.0);
    waitUntilIdle();
    check(scripting.isItemEnabled(mainWindow, "action_Save"), "File > Save is offered");

    answerNextDialog(function (dialog) { dialog.accept(); });
    scripting.triggerAction(mainWindow, "action_Save");
    check(!scripting.isMessageBoxShown("The file could not be saved. Please check that you have the required permissions."),
          "the save reported no failure");
    check(!mainWindow.isSaveEnabled(), "nothing is left to save");
});
