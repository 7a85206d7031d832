// Zooming and panning an opened picture in the double view: 100 % from the
// tool bar, the zoom keys, a drag with the hand tool in the before view that
// the after view follows, and back to the whole picture with Fit.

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
});
