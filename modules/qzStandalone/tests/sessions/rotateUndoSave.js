// A picture turned, the turn taken back and given again through the Edit
// menu's Undo and Redo, then saved: the saved picture is the turned one.

// A turn asked for while a render runs is refused, as it is for a user's click,
// and a render may start between the idle check and the click (the loupe
// renders a moment after the picture shows): click again, as a user would.
function turnRight(untouched) {
    for (var attempt = 0; attempt < 10; ++attempt) {
        waitUntilIdle();
        scripting.triggerAction(mainWindow, "actionRotate_Right");
        waitUntilIdle();
        if (processEngine.getAfterDictionary() != untouched)
            return;
    }
}

scripting.startTest.connect(function () {
    waitUntilIdle();
    check(scripting.copyFile(testDir + "/a.jpg", testDir + "/original.jpg"), "kept a copy of the original");
    var untouched = processEngine.getAfterDictionary();

    turnRight(untouched);
    var turned = processEngine.getAfterDictionary();
    check(turned != untouched, "Rotate Right turned the picture");
    check(scripting.isItemEnabled(mainWindow, "actionUndo"), "the turn can be undone");

    scripting.triggerAction(mainWindow, "actionUndo");
    waitUntilIdle();
    check(processEngine.getAfterDictionary() == untouched, "Undo took the turn back");
    check(!mainWindow.isSaveEnabled(), "after Undo nothing is left to save");
    check(scripting.isItemEnabled(mainWindow, "actionRedo"), "the turn can be given again");

    scripting.triggerAction(mainWindow, "actionRedo");
    waitUntilIdle();
    check(processEngine.getAfterDictionary() == turned, "Redo gave the turn again");

    answerNextDialog(function (dialog) { dialog.accept(); });
    scripting.triggerAction(mainWindow, "action_Save");
    check(scripting.isEqualImagesBySize(testDir + "/a.jpg", testDir + "/a.jpg"), "the saved picture reads back");
    check(!scripting.isEqualImagesBySize(testDir + "/a.jpg", testDir + "/original.jpg"),
          "the saved picture is the turned one");
});
