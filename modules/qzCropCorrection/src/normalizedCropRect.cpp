/*
 * A crop rectangle held as its four edges. It converts to and from QRectF, and to and from a
 * QVariant holding the edges as QDataStream bytes. Reading a blob that is too short gives a
 * default-constructed rectangle.
 */
#include "qzCropCorrection/normalizedCropRect.h"

#include <QByteArray>
#include <QDataStream>

namespace {

// The stream version of every state blob the program writes.
constexpr QDataStream::Version kCropRectStreamVersion = QDataStream::Qt_4_8;

} // namespace

QRectF NormalizedCropRect::toRect() const
{
    // Width and height are edge differences: left 0.1 and right 0.6 give a width of 0.5.
    return QRectF(left, top, right - left, bottom - top);
}

NormalizedCropRect NormalizedCropRect::fromRect(const QRectF& rect)
{
    return NormalizedCropRect{rect.left(), rect.top(), rect.right(), rect.bottom()};
}

bool NormalizedCropRect::operator==(const NormalizedCropRect& other) const
{
    // The edges are compared exactly, with no tolerance.
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
}

QVariant cropRectToVariant(const NormalizedCropRect& rect)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(kCropRectStreamVersion);
    // The edges are written as left, top, right, bottom, the same order cropRectFromVariant reads
    // them in.
    stream << rect.left << rect.top << rect.right << rect.bottom;
    return bytes;
}

NormalizedCropRect cropRectFromVariant(const QVariant& variant)
{
    const QByteArray bytes = variant.toByteArray();
    QDataStream stream(bytes);
    stream.setVersion(kCropRectStreamVersion);
    NormalizedCropRect rect;
    stream >> rect.left >> rect.top >> rect.right >> rect.bottom;
    // A blob shorter than four doubles leaves the stream in a failed state, so the partly read
    // values are thrown away.
    if (stream.status() != QDataStream::Ok)
        return NormalizedCropRect();
    return rect;
}
