#pragma once

#include "Orvo/Export.h"

#include <atomic>

namespace Orvo {

// Reference-counted base of the framework's shared objects (Image, Exif,
// ColorSpace, Filter, CalibrationModule). A new object starts with one
// reference; whoever creates one, or receives one from a factory, calls
// Release once and never deletes it.
class ORVO_FRAMEWORK_API Object {
public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object& other);

    void Retain() const;
    void Release() const;
    int RetainCount() const;

protected:
    virtual ~Object();

private:
    mutable std::atomic<int> m_references;
};

} // namespace Orvo
