/*
 * Builds the whole icon catalogue. buildIconCatalog creates one IconSet and passes it to seven
 * helpers in turn, each adding the pictures of one area: tool bar, corrections, info links,
 * controls, cursors, decorations and logos. Drawn symbols come from the Glyphs functions and reach
 * the set through addButton, which takes a name stem and a list of states, or through addGlyph and
 * add, which take a full file name. Raster pictures such as shadows, frames and logos come
 * ready-made from Decorations. The glyphs doubleArrow, moveAll and closedHand sit in the anonymous
 * namespace and are used only by addCursors.
 */
#include "catalog.h"

#include "decorations.h"
#include "glyphs.h"
#include "palette.h"

#include <QPainter>

namespace {

using namespace Glyphs;

// These shared sizes keep buttons of the same kind the same size. kToolBar is used by each main
// tool-bar button except help and preferences. kWideTool is used by the first button of each
// correction group and kNarrowTool by the buttons after it. kPane is used by plate-less glyphs.
const QSize kToolBar(34, 34);
const QSize kWideTool(39, 35);
const QSize kNarrowTool(38, 35);
const QSize kPane(35, 35);

// A double-headed arrow through the box centre along `direction`.
Glyph doubleArrow(QPointF direction)
{
    // The lambda captures direction by value, so each call builds its own glyph. reach scales x by
    // the box width and y by the box height, so in a non-square box each axis follows its own
    // dimension.
    return [direction](QPainter& p, const QRectF& b, const QColor& ink) {
        // Example with the 22x22 cursor box at (5,5) and direction (1,0): reach is (9.9,0), the
        // centre is (16,16), a is (6.1,16) and z is (25.9,16).
        const QPointF reach(direction.x() * b.width() * 0.45, direction.y() * b.height() * 0.45);
        const QPointF a = b.center() - reach;
        const QPointF z = b.center() + reach;
        p.setPen(inkPen(b, ink, 1.4));
        // The shaft stops 0.3·reach inside each end. In the example above it runs from (9.07,16)
        // to (22.93,16).
        p.drawLine(a + reach * 0.3, z - reach * 0.3);
        // Both heads are passed the centre first and an end second, each 0.35 of the box width in
        // size: 7.7 px in the cursor box.
        arrowHead(p, b.center(), z, b.width() * 0.35, ink);
        arrowHead(p, b.center(), a, b.width() * 0.35, ink);
    };
}

void moveAll(QPainter& p, const QRectF& b, const QColor& ink)
{
    // Each doubleArrow call sets its own pen, so the two calls combine into a four-headed cross
    // with no state passed between them.
    doubleArrow(QPointF(1, 0))(p, b, ink);
    doubleArrow(QPointF(0, 1))(p, b, ink);
}

void closedHand(QPainter& p, const QRectF& b, const QColor& ink)
{
    p.setPen(inkPen(b, ink));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(at(b, 0.18, 0.35), at(b, 0.82, 0.92)), b.width() * 0.15, b.width() * 0.15);
    // The four knuckles start at x 0.24, 0.39, 0.54 and 0.69 and are each 0.15 wide, so they touch
    // edge to edge. The last one ends at 0.84, just past the palm's 0.82.
    for (int i = 0; i < 4; ++i) {
        const qreal x = 0.24 + 0.15 * i;
        // The arc starts at 0 and spans 180·16. Qt counts arc angles in sixteenths of a degree,
        // counter-clockwise from 3 o'clock, so this draws the upper half of each ellipse.
        p.drawArc(QRectF(at(b, x, 0.25), at(b, x + 0.15, 0.45)), 0, 180 * 16);
    }
}

// Every entry goes through Decorations::cursor, which outlines the glyph in a 32x32 image. The
// names here are full file names that include .png.
void addCursors(IconSet& icons)
{
    icons.add("cursors/moveAll.png", Decorations::cursor(moveAll));
    icons.add("cursors/hand.png", Decorations::cursor(hand));
    icons.add("cursors/draging.png", Decorations::cursor(closedHand));
    icons.add("cursors/zoom-in.png", Decorations::cursor(magnifierBig));
    icons.add("cursors/zoom-out.png", Decorations::cursor(magnifierSmall));
    icons.add("cursors/vertical.png", Decorations::cursor(doubleArrow(QPointF(0, 1))));
    icons.add("cursors/horizontal.png", Decorations::cursor(doubleArrow(QPointF(1, 0))));
    // 0.7071 is about 1/√2, which keeps the diagonal direction at unit length, so in the square
    // cursor box the diagonal arrows are as long as the straight ones. Because y grows downwards,
    // the inverted variant runs from lower left to upper right.
    icons.add("cursors/vertical-horizontal.png", Decorations::cursor(doubleArrow(QPointF(0.7071, 0.7071))));
    icons.add("cursors/vertical-horizontal-inverted.png",
              Decorations::cursor(doubleArrow(QPointF(0.7071, -0.7071))));
}

void addToolBar(IconSet& icons)
{
    // Every button in this group shares toolBarStates(). The names given to addButton are stems
    // without an extension, unlike those given to add and addGlyph.
    const auto& states = toolBarStates();
    icons.addButton("open/open", kToolBar, openFile, states);
    icons.addButton("save/save", kToolBar, saveFile, states);
    icons.addButton("rotation/left", kToolBar, rotateLeft, states);
    icons.addButton("rotation/right", kToolBar, rotateRight, states);
    icons.addButton("singleView/show-simple", kToolBar, singleView, states);
    icons.addButton("doubleView/show-double", kToolBar, doubleView, states);
    icons.addButton("fit/fit", kToolBar, fitToWindow, states);
    icons.addButton("zoomDefault/zoom-default", kToolBar, actualSize, states);
    icons.addButton("handTool/hand", kToolBar, hand, states);
    icons.addButton("gridOverlay/show-grid", kToolBar, grid, states);
    icons.addButton("fastPreview/fast-preview", kToolBar, fastPreview, states);
    icons.addButton("fullScreen/fullscreen", kToolBar, fullScreen, states);
    icons.addButton("fullScreen/minimize", kToolBar, leaveFullScreen, states);
    // Help and preferences are the only buttons in this group that use the smaller 29x28 size
    // instead of kToolBar.
    icons.addButton("plugin_bar/help", QSize(29, 28), help, states);
    icons.addButton("plugin_bar/preferences", QSize(29, 28), preferences, states);
}

void addCorrections(IconSet& icons)
{
    // Correction buttons use focusableStates and the rounded plate. Several glyphs are registered
    // twice, once as a button and once through addGlyph as a plain kPane image.
    const auto& states = focusableStates();
    const Plate plate = Plate::Rounded;
    icons.addButton("crop/crop", kWideTool, cropFrame, states, plate);
    icons.addGlyph("crop/crop-no-border.png", kPane, cropFrame);

    icons.addButton("perspective/perspective-vertical", kWideTool, perspectiveVertical, states, plate);
    icons.addButton("perspective/perspective-horizontal", kNarrowTool, perspectiveHorizontal, states, plate);
    icons.addButton("perspective/perspective-vertic-horiz", kNarrowTool, perspectiveRectangle, states, plate);
    icons.addButton("perspective/perspective-8-points", kNarrowTool, perspectiveEightPoints, states, plate);
    // The two intensity buttons are wider, differing by one pixel (77 and 76), and use
    // RoundedGlyphAtLeft instead of the rounded plate shared by the other correction buttons.
    icons.addButton("perspective/keystoning-intensity-full", QSize(77, 25), intensityFull, states,
                    Plate::RoundedGlyphAtLeft);
    icons.addButton("perspective/keystoning-intensity-natural", QSize(76, 25), intensityNatural, states,
                    Plate::RoundedGlyphAtLeft);
    icons.addGlyph("perspective/perspective-vertical-pane.png", kPane, perspectiveVertical);
    icons.addGlyph("perspective/perspective-horizontal-pane.png", kPane, perspectiveHorizontal);
    icons.addGlyph("perspective/perspective-vertic-horiz-pane.png", kPane, perspectiveRectangle);
    icons.addGlyph("perspective/perspective-8-points-pane.png", kPane, perspectiveEightPoints);
    icons.addGlyph("perspective/8-points-bar-ic-horizontal-lines.png", QSize(17, 17), horizontalLines);
    icons.addGlyph("perspective/8-points-bar-ic-vertical-lines.png", QSize(17, 17), verticalLines);
    // Rect_Tool.png reuses the perspectiveRectangle glyph at pane size, under a name outside the
    // perspective folder.
    icons.addGlyph("Rect_Tool.png", kPane, perspectiveRectangle);

    icons.addButton("horizon/level-horizontal", kWideTool, levelHorizontal, states, plate);
    icons.addButton("horizon/level-vertical", kNarrowTool, levelVertical, states, plate);
    icons.addGlyph("horizon/level-horizontal-no-border.png", kPane, levelHorizontal);
    icons.addGlyph("horizon/level-vertical-no-border.png", kPane, levelVertical);

    icons.addButton("anamorphose/volume-horizontal-vertical", kWideTool, volumeCylindrical, states, plate);
    icons.addButton("anamorphose/volume-diagonal", kNarrowTool, volumeSpherical, states, plate);

    icons.addButton("distortion/distortion-auto", kWideTool, distortionAutomatic, states, plate);
    icons.addButton("distortion/distortion-manual", kNarrowTool, distortionManual, states, plate);
    icons.addGlyph("distortion/distortion-ic-camera.png", QSize(16, 16), camera);
    icons.addGlyph("distortion/distortion-ic-lens.png", QSize(16, 16), lens);
    icons.addGlyph("distortion/distortion-ic-file.png", QSize(16, 16), pictureFile);

    // Each entry pairs a file stem with its ink: normal, hover, pressed (the palette accent) and
    // focused.
    const struct { const char* stem; QColor ink; } points[] = {{"line-point", QColor("#e5e5e5")},
                                                              {"line-point-hover", QColor("#ffffff")},
                                                              {"line-point-pressed", IconPalette::accent()},
                                                              {"line-point-focused", QColor("#ffd27f")}};
    for (const auto& point : points) {
        // The canvas and the box passed to paintGlyph are both 15x15 at the origin, so the glyph
        // fills the whole image. One file is written per table entry.
        icons.add(QString("keystoning/%1.png").arg(point.stem),
                  paintGlyph(QSize(15, 15), QRectF(0, 0, 15, 15), linePoint, point.ink));
    }
}

void addInfoLinks(IconSet& icons)
{
    const QSize size(16, 16);
    // Info-link buttons get only the Normal and Hover states.
    const QVector<ButtonState> states{ButtonState::Normal, ButtonState::Hover};
    icons.addButton("correctionInfo/palette-message-ic-choose", size, checkMark, states);
    icons.addButton("correctionInfo/palette-message-ic-open", size, openFile, states);
    icons.addButton("correctionInfo/palette-message-ic-update", size, refresh, states);
    icons.addButton("correctionInfo/palette-message-ic-download", size, download, states);
}

void addControls(IconSet& icons)
{
    const auto& focusable = focusableStates();
    const auto& states = toolBarStates();
    // The check boxes are the only addButton calls here that pass a StateNaming, choosing
    // Underscored and, because that argument comes later, spelling out Plate::None.
    icons.addButton("checkBox/checkbox_uncheck", QSize(13, 13), emptyBox, focusable, Plate::None,
                    StateNaming::Underscored);
    icons.addButton("checkBox/checkbox_check", QSize(13, 13), checkedBox, focusable, Plate::None,
                    StateNaming::Underscored);
    icons.addButton("cafDialog/radio-off", QSize(13, 13), radioOff, states);
    icons.addButton("cafDialog/radio-on", QSize(13, 13), radioOn, states);
    // The progress fill is an 8x12 vertical gradient. border.png is a 9x9 image with a 1-pixel
    // ring around a transparent 7x7 middle.
    icons.add("cafDialog/progressbar.png", Decorations::progressFill(QSize(8, 12)));
    icons.add("cafDialog/border.png", Decorations::borderFrame(9, 1, QColor("#1a1a1a")));

    icons.addButton("settingsPanel/show-arrow", QSize(5, 11), arrowLeft, focusable);
    icons.addButton("settingsPanel/hide-arrow", QSize(5, 11), arrowRight, focusable);
    icons.addGlyph("settingsPanel/arrow-up.png", QSize(11, 7), arrowUp);
    // The hovered arrow variants are rendered directly by renderButton with the Hover state and no
    // plate and stored under their own names. The normal variants come from addGlyph.
    icons.add("settingsPanel/arrow-up-hovered.png", renderButton(QSize(11, 7), arrowUp, ButtonState::Hover, Plate::None));
    icons.addGlyph("settingsPanel/arrow-down.png", QSize(11, 7), arrowDown);
    icons.add("settingsPanel/arrow-down-hovered.png",
              renderButton(QSize(11, 7), arrowDown, ButtonState::Hover, Plate::None));
    icons.addButton("groupBox/arrow-collapsed", QSize(10, 10), arrowRight, states);
    icons.addButton("groupBox/arrow-expanded", QSize(10, 10), arrowDown, states);
    icons.addButton("arrows/combo-arrow", QSize(9, 6), arrowDown, states);

    icons.addButton("pin/pin", QSize(14, 14), pinned, states);
    icons.addButton("pin/unpined", QSize(14, 14), unpinned, states);
    icons.addButton("additionalOptions/show-options", QSize(20, 19), showOptions, focusable);
    icons.addButton("additionalOptions/hide-options", QSize(20, 19), hideOptions, focusable);
    icons.addButton("reset/reset", QSize(12, 12), resetOne, states);
    icons.addButton("deleteModule/delete-module", QSize(12, 12), wasteBin, states);
    icons.addButton("resetAll/reset-all", QSize(14, 14), resetAll, states);
    icons.addButton("snapshots/take-snapshot", QSize(14, 14), takeSnapshot, states);
    icons.addButton("snapshots/recall-snapshot", QSize(14, 14), recallSnapshot, states);
    icons.addButton("loupe/small-loupe", QSize(11, 10), magnifierSmall, states);
    icons.addButton("loupe/big-loupe", QSize(17, 16), magnifierBig, states);
    icons.addButton("slider/slider-thumb", QSize(12, 12), sliderThumb, states);
    // borderFrame(6, 2, …) leaves only a 2x2 transparent centre inside a 2-pixel ring.
    icons.add("slider/slide-bar.png", Decorations::borderFrame(6, 2, QColor("#1e1e1e")));
    icons.add("slider/zoom-slide-bar.png", Decorations::borderFrame(6, 2, QColor("#262626")));
    icons.add("comboBoxFocusBorder.png", Decorations::borderFrame(8, 2, IconPalette::accent()));
    icons.add("colorPickerLabelBorder.png", Decorations::borderFrame(9, 3, QColor("#1e1e1e")));
    // The separator is 200 px wide and has two rows of pixels.
    icons.add("separator/separator_horizontal.png", Decorations::horizontalSeparator(200));
}

// Writes all eight ShadowPieces under prefix plus a position suffix. The caller's prefix carries
// no extension.
void addShadowSet(IconSet& icons, const QString& prefix, const Decorations::ShadowPieces& pieces)
{
    icons.add(prefix + "-left-top.png", pieces.leftTop);
    icons.add(prefix + "-left.png", pieces.left);
    icons.add(prefix + "-left-bottom.png", pieces.leftBottom);
    icons.add(prefix + "-bottom.png", pieces.bottom);
    icons.add(prefix + "-right-bottom.png", pieces.rightBottom);
    icons.add(prefix + "-right.png", pieces.right);
    icons.add(prefix + "-right-top.png", pieces.rightTop);
    icons.add(prefix + "-top.png", pieces.top);
}

void addDecorations(IconSet& icons)
{
    // Preview frame: sides 3 pixels wide, bottom 5 and top 1 pixel high.
    const Decorations::ShadowPieces preview = Decorations::shadow(3, 3, 1, 5, 140);
    // One computed set is written under two prefixes, so both folders hold identical images.
    addShadowSet(icons, "previewShadow/preview-shadow", preview);
    addShadowSet(icons, "backgroungs/preview-shadow", preview);
    // The general-purpose shadow extends 6 px on every side, with strength 120.
    addShadowSet(icons, "shadow/shadow", Decorations::shadow(6, 6, 6, 6, 120));
    icons.add("loupeShadow/shadow.png", Decorations::loupeShadow());
    icons.add("halo.png", Decorations::halo(512));
    icons.add("background_grain.png", Decorations::grain(64));
    // The file numbers run from 1 to 3 while processingFrame takes the lit-dot index 0 to 2, so
    // processing1.png lights the first dot.
    for (int frame = 1; frame <= 3; ++frame)
        icons.add(QString("processing/processing%1.png").arg(frame), Decorations::processingFrame(frame - 1));

    const QString recent = "recentFiles/";
    icons.add(recent + "no-recent-file-border.png", Decorations::dashedFrame(QSize(180, 130)));
    // The canvas is 48x48 and the glyph box is inset by 4 px to 40x40.
    icons.add(recent + "no-recent-file-icon.png",
              paintGlyph(QSize(48, 48), QRectF(4, 4, 40, 40), pictureFile, QColor("#8a8a8a")));
    icons.add(recent + "recent-file-highlighting-(corner-5px)-hover.png", Decorations::highlightFrame(QSize(40, 40)));
    // Left pieces fade from alpha 0 to 60 across 111 px and right pieces from 60 to 0. The
    // 1-px-wide border pieces hold 60 throughout. The top row is 3 px high, the middle 1 px and
    // the bottom 4 px.
    icons.add(recent + "recent-files-bg-left-top.png", Decorations::fadePiece(QSize(111, 3), 0, 60, Qt::Horizontal));
    icons.add(recent + "recent-files-bg-border-top.png", Decorations::fadePiece(QSize(1, 3), 60, 60, Qt::Vertical));
    icons.add(recent + "recent-files-bg-right-top.png", Decorations::fadePiece(QSize(111, 3), 60, 0, Qt::Horizontal));
    icons.add(recent + "recent-files-bg-left-middle.png", Decorations::fadePiece(QSize(111, 1), 0, 60, Qt::Horizontal));
    icons.add(recent + "recent-files-bg-right-middle.png", Decorations::fadePiece(QSize(111, 1), 60, 0, Qt::Horizontal));
    icons.add(recent + "recent-files-bg-left-bottom.png", Decorations::fadePiece(QSize(111, 4), 0, 60, Qt::Horizontal));
    icons.add(recent + "recent-files-bg-border-bottom.png", Decorations::fadePiece(QSize(1, 4), 60, 60, Qt::Vertical));
    icons.add(recent + "recent-files-bg-right-bottom.png", Decorations::fadePiece(QSize(111, 4), 60, 0, Qt::Horizontal));

    icons.addGlyph("side_bars/ic-filmstrip-add-custon-preset.png", QSize(32, 32), addPreset);
    icons.addGlyph("side_bars/ic-filmstrip-no-image.png", QSize(32, 32), noImage);
}

void addLogos(IconSet& icons)
{
    // A table mapping each name to a side length. logo_32 and logo_32_win get the same 32-pixel
    // rendering, as does application_icon.png below.
    const struct { const char* name; int side; } logos[] = {
        {"logo_16", 16}, {"logo_32", 32}, {"logo_32_win", 32}, {"logo_48", 48}, {"logo_96", 96},
        {"logo_128", 128}, {"logo_256", 256}, {"logo_512", 512}, {"logo_1024", 1024}};
    for (const auto& logo : logos)
        icons.add(QString("app_icon/%1.png").arg(logo.name), Decorations::appLogo(logo.side));
    icons.add("application_icon.png", Decorations::appLogo(32));
    icons.add("logo/logo.png", Decorations::watermark());
    // The accent line is a narrow 8x508 strip that fades out at both ends.
    icons.add("aboutDialog/line-left.png", Decorations::accentLine(QSize(8, 508)));
    icons.add("aboutDialog/ORVO.png", Decorations::makerLogo());
    icons.add("aboutDialog/LM.png", Decorations::productPicture());
}

} // namespace

// The helpers are called in a fixed order that sets the order of insertion. Each helper only adds
// to the set and none reads it back. The filled set is returned by value.
IconSet buildIconCatalog()
{
    IconSet icons;
    addToolBar(icons);
    addCorrections(icons);
    addInfoLinks(icons);
    addControls(icons);
    addCursors(icons);
    addDecorations(icons);
    addLogos(icons);
    return icons;
}
