/*
 * Plain value types for continuous and integer pixel geometry, with the vector arithmetic the
 * geometry code builds on. `cross` gives the signed area that the winding and crossing tests use.
 */
#pragma once

#include <cmath>

namespace Orvo::Render {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = kPi / 2;
constexpr double kDegree = kPi / 180; // one degree in radians

// A position in continuous pixel coordinates: pixel k covers [k, k + 1).
struct Point
{
    double x = 0.0;
    double y = 0.0;
};

// Exact comparison of doubles, with no tolerance.
inline bool operator==(Point a, Point b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(Point a, Point b) { return !(a == b); }
inline Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
inline Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
inline Point operator*(Point a, double s) { return {a.x * s, a.y * s}; }
inline double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
// The z component of the 3D cross product. It is positive when b turns counter-clockwise from a in
// y-up axes, which is clockwise on a y-down screen.
inline double cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
// std::hypot avoids the overflow and underflow of squaring the components first.
inline double length(Point a) { return std::hypot(a.x, a.y); }

struct Size
{
    int width = 0;
    int height = 0;
};

inline bool operator==(Size a, Size b) { return a.width == b.width && a.height == b.height; }

// Axis-aligned rectangle in continuous coordinates.
struct Box
{
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;

    double width() const { return right - left; }
    double height() const { return bottom - top; }
    Point centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
};

inline bool operator==(const Box& a, const Box& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Integer pixel rectangle: columns [x, x + width), rows [y, y + height).
struct PixelRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // Zero or negative extents count as empty, so the result of intersecting disjoint rectangles
    // reads as empty.
    bool isEmpty() const { return width <= 0 || height <= 0; }
    int right() const { return x + width; }
    int bottom() const { return y + height; }
};

inline PixelRect intersected(const PixelRect& a, const PixelRect& b)
{
    const int left = a.x > b.x ? a.x : b.x;
    const int top = a.y > b.y ? a.y : b.y;
    const int right = a.right() < b.right() ? a.right() : b.right();
    const int bottom = a.bottom() < b.bottom() ? a.bottom() : b.bottom();
    // Nothing is clamped. Disjoint inputs give a negative extent: {0,0,2,2} and {5,0,2,2} give x
    // 5, width 2 - 5 = -3, which isEmpty reports.
    return {left, top, right - left, bottom - top};
}

} // namespace Orvo::Render
