#pragma once

#include "Orvo/Object.h"

namespace OrvoTest {

// Deleter of holders of framework objects: gives the holder's reference back.
//
//     using ImageHolder = std::unique_ptr<Orvo::Image, Released>;
struct Released {
    void operator()(const Orvo::Object* object) const { object->Release(); }
};

} // namespace OrvoTest
