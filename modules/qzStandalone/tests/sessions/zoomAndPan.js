// Zooming and panning an opened picture in the double view: 100 % from the
// tool bar, the zoom keys, a drag with the hand tool in the before view that
// the after view follows, and back to the whole picture with Fit. A double
// click with the hand tool and a notch of the wheel zoom in about the point
// under the mouse. In the single view a held press, and Ctrl+D held, show the
// picture before while they last.

var keyD = 0x44;
// The demo picture's size, which the view's points of the picture count in.
var demoPictureSize = { width: 2400, height: 1600 };

// The view's two scroll bars, found among its children by their properties.
function scrollBars(view) {
    var bars = { horizontal: null, vertical: null };
    // The bars have no names: the empty name finds exactly the unnamed children.
    var children = view.findChildren("");
    for (var i = 0; i < children.length; ++i) {
        var child = children[i];
        if (child.orientation === undefined || child.maximum === undefined || child.value === undefined)
            continue;
        if (child.orientation == 1)
            bars.horizontal = child;
        else
            bars.vertical = child;
    }
    if (!bars.horizontal || !bars.vertical)
        scripting.fail("the view has no scroll bars");
    return bars;
}

function zoom() {
    return scripting.getSliderValue(mainWindow, "zoomSlider");
}

// The point of the before view that shows the picture's point at the
// fractions of its size, from two points of the view and what they show.
function viewPointAt(fx, fy) {
    var origin = mainWindow.getScenePointAt("graphicsViewDBefore", 0, 0);
    var far = mainWindow.getScenePointAt("graphicsViewDBefore", 100, 100);
    var size = demoPictureSize;
    return { x: Math.round((fx * size.width - origin.x) * 100 / (far.x - origin.x)),
             y: Math.round((fy * size.height - origin.y) * 100 / (far.y - origin.y)) };
}

// Zooms with the action at the point of the before view that shows the
// picture's point at the fractions; the picture's point there stays there.
function checkZoomKeepsPoint(zoomAt, fx, fy, what) {
    var at = viewPointAt(fx, fy);
    var x = at.x;
    var y = at.y;
    var from = zoom();
    var under = mainWindow.getScenePointAt("graphicsViewDBefore", x, y);
    zoomAt(x, y);
    waitFor(function () { return zoom() != from; }, what + " to zoom");
    waitUntilIdle();
    check(zoom() > from, what + " zooms in from " + from + " to " + zoom() + " %");
    // The mouse points to a pixel of the view at the zoom it started from.
    var tolerance = 100 / from + 1;
    var kept = mainWindow.getScenePointAt("graphicsViewDBefore", x, y);
    check(Math.abs(kept.x - under.x) <= tolerance && Math.abs(kept.y - under.y) <= tolerance,
          what + " keeps the point under the mouse: " + under.x + ", " + under.y + " is now " + kept.x + ", " + kept.y);
}

scripting.startTest.connect(function () {
    waitUntilIdle();
    scripting.triggerAction(mainWindow, "actionViewDouble");
    waitUntilIdle();
    var before = scrollBars(scripting.getSubObject(mainWindow, "graphicsViewDBefore"));
    var after = scrollBars(scripting.getSubObject(mainWindow, "graphicsViewDAfter"));
    var fit = zoom();
    check(fit > 0 && fit < 100, "the picture opens fitted, below 100 % (" + fit + " %)");
    check(before.horizontal.maximum == 0 && before.vertical.maximum == 0, "at fit the whole picture shows");

    scripting.triggerAction(mainWindow, "actionZoom_Default");
    waitUntilIdle();
    check(zoom() == 100, "Zoom Default shows 100 %");
    check(before.horizontal.maximum > 0 && after.horizontal.maximum > 0, "at 100 % both views scroll");

    scripting.shortcut(mainWindow, "-", Ctrl);
    check(zoom() == 90, "Ctrl+- zooms out by 10 (" + zoom() + " %)");
    scripting.shortcut(mainWindow, "=", Ctrl);
    check(zoom() == 100, "Ctrl+= zooms in by 10 (" + zoom() + " %)");
    waitUntilIdle();

    scripting.triggerAction(mainWindow, "actionHandTool");
    check(scripting.isItemChecked(mainWindow, "actionHandTool"), "the hand tool is chosen");
    var startX = before.horizontal.value;
    var startY = before.vertical.value;
    // Dragged left and up: the picture follows the mouse, the views scroll right and down.
    scripting.dragMouse(mainWindow, "graphicsViewDBefore", 150, 200, 70, 150);
    var movedX = before.horizontal.value - startX;
    var movedY = before.vertical.value - startY;
    check(Math.abs(movedX - 80) <= 1 && Math.abs(movedY - 50) <= 1,
          "the before view moved with the mouse (" + movedX + ", " + movedY + ")");
    check(Math.abs(after.horizontal.value - before.horizontal.value) <= 1
          && Math.abs(after.vertical.value - before.vertical.value) <= 1,
          "the after view followed to the same place");
    waitUntilIdle();

    scripting.triggerAction(mainWindow, "actionFit");
    waitUntilIdle();
    check(zoom() == fit, "Fit returns to " + fit + " %");
    check(before.horizontal.maximum == 0 && after.horizontal.maximum == 0, "Fit shows the whole picture again");

    checkZoomKeepsPoint(function (x, y) { scripting.doubleClickMouse(mainWindow, "graphicsViewDBefore", x, y); },
                        0.6, 0.4, "a double click with the hand tool");
    checkZoomKeepsPoint(function (x, y) { scripting.turnWheel(mainWindow, "graphicsViewDBefore", x, y, 120); },
                        0.55, 0.45, "a notch of the wheel");

    // With the hand tool put away, the single view shows the picture before while the
    // press or Ctrl+D lasts.
    scripting.triggerAction(mainWindow, "actionFastPreview");
    check(!scripting.isItemChecked(mainWindow, "actionHandTool"), "the hand tool is put away");
    scripting.triggerAction(mainWindow, "actionViewSingle");
    waitUntilIdle();
    var single = scripting.getSubObject(mainWindow, "graphicsViewSingle");
    var shown = [];
    single.switchedToOtherScene.connect(function () { shown.push("before"); });
    single.switchedToThisScene.connect(function () { shown.push("after"); });
    scripting.pressMouse(mainWindow, "graphicsViewSingle", 100, 100);
    check(shown.join() == "before", "a held press shows the picture before (" + shown + ")");
    scripting.releaseMouse(mainWindow, "graphicsViewSingle", 100, 100);
    check(shown.join() == "before,after", "letting go shows the picture after again (" + shown + ")");
    scripting.pressKey(mainWindow, keyD, Ctrl);
    check(shown.join() == "before,after,before", "Ctrl+D held shows the picture before (" + shown + ")");
    scripting.releaseKey(mainWindow, keyD, Ctrl);
    check(shown.join() == "before,after,before,after", "letting go of Ctrl+D shows the picture after again (" + shown + ")");
});
