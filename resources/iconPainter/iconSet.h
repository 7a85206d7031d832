#pragma once

#include <QImage>
#include <QString>
#include <QVector>

#include <functional>

class QPainter;
class QRectF;
class QColor;

// Draws a symbol into a box with one ink colour; the states of a button
// differ only in ink and background plate.
using Glyph = std::function<void(QPainter& painter, const QRectF& box, const QColor& ink)>;

enum class ButtonState { Normal, Hover, Active, Disabled, Focus };

// How a button's state pictures are told apart: the stem alone for the
// normal state, then "-hover", "-active", "-disabled", "-focus", or the
// check-box style "_hover", "_pressed", "_disabled", "_focus".
enum class StateNaming { Dashed, Underscored };

// Background of a button picture: none (tool-bar and small controls), a
// rounded plate with the glyph in the middle (the tool buttons of the
// settings panels), or a plate with the glyph at its left end (buttons that
// also show a text).
enum class Plate { None, Rounded, RoundedGlyphAtLeft };

// The pictures of the bundle, collected by resource path (relative to the
// ":/icons" folder, for example "crop/crop.png").
class IconSet
{
public:
    void add(const QString& path, const QImage& image);
    // A glyph alone, transparent around it, in the normal ink.
    void addGlyph(const QString& path, QSize size, const Glyph& glyph);
    // One picture per state: stem + suffix + ".png".
    void addButton(const QString& stem, QSize size, const Glyph& glyph, const QVector<ButtonState>& states,
                   Plate plate = Plate::None, StateNaming naming = StateNaming::Dashed);

    // Writes every picture below `folder` and the resource collection file
    // "icons.qrc" that lists them under the prefix "/icons". False on the
    // first file that cannot be written.
    bool write(const QString& folder) const;

private:
    QVector<QString> m_paths;
    QVector<QImage> m_images;
};

const QVector<ButtonState>& toolBarStates();  // normal, hover, active, disabled
const QVector<ButtonState>& focusableStates(); // the four above and focus

// A transparent picture of that size.
QImage blankImage(QSize size);
// A transparent picture with the glyph drawn into `box` in `ink`.
QImage paintGlyph(QSize size, const QRectF& box, const Glyph& glyph, const QColor& ink);

QImage renderButton(QSize size, const Glyph& glyph, ButtonState state, Plate plate);
QString stateSuffix(ButtonState state, StateNaming naming);
