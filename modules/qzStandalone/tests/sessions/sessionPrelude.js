// Shared by every session script. Before it, the driver defines testDir (the
// session folder, which holds the script and its report) and binDir (the
// program's folder).

var Ctrl = 0x04000000;
var Shift = 0x02000000;
var demoPicture = binDir + "/samples/DemoFacade.jpg";

// Waits, processing events, until the condition holds; fails the test after
// the limit (60 s unless given).
function waitFor(condition, what, limitMs) {
    var limit = limitMs || 60000;
    var waited = 0;
    while (!condition()) {
        if (waited >= limit)
            scripting.fail("timed out waiting for " + what);
        scripting.wait(50);
        waited += 50;
    }
}

// The program is idle: no render runs or waits for the open picture, and the
// controls came back. Without a picture a change waits in the queue for one.
function waitUntilIdle() {
    waitFor(function () {
        return !processEngine.isProcessingActive()
            && (!processEngine.isPictureLoaded() || !processEngine.hasTasksForProcessing());
    }, "the renders to end");
    waitFor(function () { return scripting.isItemEnabled(mainWindow, "toolBar"); }, "the controls to come back");
}

// Runs the handler on the next dialog that announces itself on screen.
function answerNextDialog(handler) {
    var once = function (dialog) {
        scripting.resendSignal.disconnect(once);
        handler(dialog);
    };
    scripting.resendSignal.connect(once);
}

function check(condition, what) {
    if (!condition)
        scripting.fail("check failed: " + what);
    scripting.log("ok: " + what);
}

// Opens the picture through File > Open, answering the file dialog.
function openThroughMenu(path) {
    nativeDialogs.setOpenFileName(path);
    scripting.triggerAction(mainWindow, "action_Open");
}
