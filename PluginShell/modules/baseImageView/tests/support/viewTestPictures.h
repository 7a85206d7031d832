#pragma once

// Pictures for the view tests: written as JPEG files, opened by the real
// process engine and rendered by it, as the program does.

#include "processEngine/processEngine.h"

#include <QColor>
#include <QImage>
#include <QString>

constexpr int kRenderTimeout = 60000;

// A picture of four quarters: red top left, green top right, blue bottom
// left, yellow bottom right.
QImage quarteredPicture(int width, int height);
// One-pixel columns, black on even x and white on odd x: sharp where rendered
// at full size, an even grey where shrunk to half.
QImage stripedPicture(int width, int height);
QImage uniformPicture(int width, int height, const QColor& colour);
// Writes the picture as a JPEG file of the best quality.
bool writePicture(const QString& path, const QImage& picture);

// Opens the file in the engine in place of its picture and waits until the
// low-resolution before and after pictures have been delivered and the
// engine is idle.
bool openInEngine(CProcessEngine& engine, const QString& path);
// Writes the quartered 800 x 600 picture to the path, opens it and crops the
// result to the middle quarter: 400 x 300 from (200, 150) of the initial
// picture, so the two pictures are different spaces.
bool openCroppedQuarters(CProcessEngine& engine, const QString& path);
// Has the engine render both low-resolution pictures again, for scenes made
// after the picture was opened, and waits for them and for the engine.
bool renderPreviews(CProcessEngine& engine);
// Waits until no render waits in the engine's queue or runs.
bool waitForEngine(CProcessEngine& engine);

// Largest difference between neighbouring pixels of a row, over [from, to):
// high where the stripes of stripedPicture are shown sharp.
int sharpness(const QImage& image, int y, int from, int to);

// Whether the colour is within tolerance of the expected one, per channel.
bool near(QRgb colour, const QColor& expected, int tolerance = 24);
