#pragma once

#include "Orvo/Object.h"

#include <cstddef>
#include <vector>

namespace Orvo {

// An ICC colour profile, kept byte for byte as it came.
class ORVO_FRAMEWORK_API ColorSpace : public Object {
public:
    ColorSpace(const void* iccData, std::size_t size);
    explicit ColorSpace(std::vector<unsigned char> iccProfile);
    ColorSpace(const ColorSpace& other);

    const std::vector<unsigned char>& GetICCProfile() const { return m_profile; }
    bool IsEmpty() const { return m_profile.empty(); }
    // Whether the colour-management library accepts the profile.
    bool IsValid() const;
    // Whether rendered RGB pixels can be converted into this profile, as a
    // render converts them to an output profile.
    bool IsUsableForRGBOutput() const;

protected:
    ~ColorSpace() override;

private:
    std::vector<unsigned char> m_profile;
};

} // namespace Orvo
