/*
 * Renders glyphs and state-dependent buttons into transparent ARGB pictures and collects them by
 * resource path. renderButton picks plate and ink colours from the button state, draws the plate
 * or pressed shade and the focus ring, then calls the glyph in a square box derived from the
 * picture size. IconSet::addButton calls it once per requested state and names each picture by
 * stem plus stateSuffix. The set keeps paths and images in two vectors appended in step. write()
 * saves them in that order and lists each one in icons.qrc.
 */
#include "iconSet.h"

#include "palette.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTextStream>

namespace {

// Focus falls through to the normal ink. Its picture differs from Normal only by the ring that
// renderButton adds.
QColor inkFor(ButtonState state)
{
    switch (state) {
    case ButtonState::Hover: return IconPalette::inkHover();
    case ButtonState::Active: return IconPalette::accent();
    case ButtonState::Disabled: return IconPalette::inkDisabled();
    default: return IconPalette::ink();
    }
}

// Focus likewise gets the normal plate.
QColor plateFor(ButtonState state)
{
    switch (state) {
    case ButtonState::Hover: return IconPalette::plateHover();
    case ButtonState::Active: return IconPalette::plateActive();
    case ButtonState::Disabled: return IconPalette::plateDisabled();
    default: return IconPalette::plate();
    }
}

} // namespace

QImage blankImage(QSize size)
{
    // A newly constructed QImage holds undefined pixels, so it is filled before anything is
    // painted.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage paintGlyph(QSize size, const QRectF& box, const Glyph& glyph, const QColor& ink)
{
    QImage image = blankImage(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    glyph(painter, box, ink);
    return image;
}

const QVector<ButtonState>& toolBarStates()
{
    // Built once on first call, and every caller shares the same vector.
    static const QVector<ButtonState> states{ButtonState::Normal, ButtonState::Hover, ButtonState::Active,
                                             ButtonState::Disabled};
    return states;
}

const QVector<ButtonState>& focusableStates()
{
    static const QVector<ButtonState> states{ButtonState::Normal, ButtonState::Hover, ButtonState::Active,
                                             ButtonState::Disabled, ButtonState::Focus};
    return states;
}

QString stateSuffix(ButtonState state, StateNaming naming)
{
    // Only Active changes its word between schemes: "-active" when dashed, "_pressed" when
    // underscored. Normal has no suffix, so its file is the stem alone.
    const bool dashed = naming == StateNaming::Dashed;
    switch (state) {
    case ButtonState::Normal: return QString();
    case ButtonState::Hover: return dashed ? "-hover" : "_hover";
    case ButtonState::Active: return dashed ? "-active" : "_pressed";
    case ButtonState::Disabled: return dashed ? "-disabled" : "_disabled";
    case ButtonState::Focus: return dashed ? "-focus" : "_focus";
    }
    // Reached only for a value outside the enumerators.
    return QString();
}

QImage renderButton(QSize size, const Glyph& glyph, ButtonState state, Plate plate)
{
    QImage image = blankImage(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Insetting by half a pixel puts a one-pixel outline on pixel centres, so it stays sharp and
    // fully inside the picture.
    const QRectF frame = QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (plate != Plate::None) {
        painter.setPen(IconPalette::plateBorder());
        painter.setBrush(plateFor(state));
        painter.drawRoundedRect(frame, 3, 3);
    } else if (state == ButtonState::Active) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 90));
        painter.drawRoundedRect(frame, 3, 3);
    }
    if (state == ButtonState::Focus) {
        painter.setPen(QPen(IconPalette::accent(), 1));
        painter.setBrush(Qt::NoBrush);
        // The focus ring sits one pixel inside the frame. It is drawn after the plate, so it shows
        // on top of it.
        painter.drawRoundedRect(frame.adjusted(1, 1, -1, -1), 2, 2);
    }
    // The glyph box is a square inset from the shorter side. Example: a 24 x 24 picture gives an
    // inset of 3.84 and a side of 16.32, centred. For 5 x 5 the inset 0.8 is clamped to 1, leaving
    // a side of 3.
    const qreal inset = qMax<qreal>(1.0, qMin(size.width(), size.height()) * 0.16);
    const qreal side = qMin(size.width(), size.height()) - 2 * inset;
    QRectF box(0, 0, side, side);
    box.moveCenter(QRectF(image.rect()).center());
    // Keeps the vertical centre but pins the box near the left edge, leaving room for text to its
    // right.
    if (plate == Plate::RoundedGlyphAtLeft)
        box.moveLeft(inset + 2);
    glyph(painter, box, inkFor(state));
    return image;
}

void IconSet::add(const QString& path, const QImage& image)
{
    // Paths and images share indices. A repeated path is not rejected: its file is saved twice
    // (the last save wins) and it is listed twice in the collection.
    m_paths.append(path);
    m_images.append(image);
}

void IconSet::addGlyph(const QString& path, QSize size, const Glyph& glyph)
{
    // The glyph gets the whole picture minus a one-pixel margin on each side, and no state
    // colouring.
    add(path, paintGlyph(size, QRectF(QPointF(0, 0), size).adjusted(1, 1, -1, -1), glyph, IconPalette::ink()));
}

void IconSet::addButton(const QString& stem, QSize size, const Glyph& glyph, const QVector<ButtonState>& states,
                        Plate plate, StateNaming naming)
{
    // The order of `states` decides the order of the entries and files.
    for (ButtonState state : states)
        add(stem + stateSuffix(state, naming) + ".png", renderButton(size, glyph, state, plate));
}

bool IconSet::write(const QString& folder) const
{
    QFile collection(QDir(folder).filePath("icons.qrc"));
    // Truncate replaces any earlier collection file.
    if (!collection.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream qrc(&collection);
    qrc << "<RCC>\n  <qresource prefix=\"/icons\">\n";
    for (int i = 0; i < m_paths.size(); ++i) {
        const QString file = QDir(folder).filePath(m_paths.at(i));
        // Missing subfolders such as "crop/" are created first. Returning here stops the loop, so
        // the collection holds only the entries written so far and lacks its closing tags.
        if (!QDir().mkpath(QFileInfo(file).path()) || !m_images.at(i).save(file, "PNG"))
            return false;
        // Escaped because the path is placed inside XML. It stays relative, matching where the
        // image was saved next to icons.qrc.
        qrc << "    <file>" << m_paths.at(i).toHtmlEscaped() << "</file>\n";
    }
    qrc << "  </qresource>\n</RCC>\n";
    // Flushing first makes buffered write errors show up in the device's error state before it is
    // checked.
    qrc.flush();
    return collection.error() == QFileDevice::NoError;
}
