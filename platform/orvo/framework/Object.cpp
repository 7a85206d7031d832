#include "Orvo/Object.h"

namespace Orvo {

Object::Object() : m_references(1) {}

// A copy is a new object with its own single reference.
Object::Object(const Object&) : m_references(1) {}

Object& Object::operator=(const Object&)
{
    return *this;
}

Object::~Object() = default;

void Object::Retain() const
{
    m_references.fetch_add(1, std::memory_order_relaxed);
}

void Object::Release() const
{
    if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

int Object::RetainCount() const
{
    return m_references.load(std::memory_order_acquire);
}

} // namespace Orvo
