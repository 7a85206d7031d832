// Closing a changed picture: Cancel keeps the window, Discard closes it and
// the run ends with exit code 3, as nothing was saved with File > Save. A
// close asked of the title bar while a preview renders waits for the render
// to end, and then asks the same question.

function exitAllowed() {
    return scripting.isItemEnabled(mainWindow, "action_Exit");
}

// The preview renders again, and the title bar's close is asked meanwhile:
// the window stays and asks nothing yet. (The same picture again: a change
// of size would zoom the views, and a render right after a zoom shows no
// processing.)
function closeFromTitleBarWhileRendering(answer) {
    processEngine.processLoResResultImage();
    waitFor(function () { return !exitAllowed(); }, "the preview to render, to be answered " + answer);
    scripting.requestWindowClose(mainWindow);
    check(mainWindow.visible, "the window stays while the preview renders, to be answered " + answer);
    check(messageBoxes.saveDiscardCancelAnswersLeft() == 1, "nothing is asked while the preview renders");
}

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
    waitFor(exitAllowed, "closing to be offered");

    messageBoxes.setSaveDiscardCancelMessage(2);
    closeFromTitleBarWhileRendering("Cancel");
    waitFor(function () { return messageBoxes.saveDiscardCancelAnswersLeft() == 0; },
            "the title bar's close to ask once the preview is shown");
    check(mainWindow.visible, "Cancel keeps the window open after the render");
    waitUntilIdle();
    waitFor(exitAllowed, "closing to be offered again");

    messageBoxes.setSaveDiscardCancelMessage(1);
    closeFromTitleBarWhileRendering("Discard");
    waitFor(function () { return !mainWindow.visible; }, "the title bar's close once the preview is shown");
});
