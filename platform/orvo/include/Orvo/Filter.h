#pragma once

#include "Orvo/Object.h"

#include <memory>

namespace Orvo {

struct FilterState;

// Shared rendering resources that every target of one owner is given
// (caches the renderer may keep between renders).
class ORVO_ENGINE_API Filter : public Object {
public:
    Filter();

    FilterState& GetState() { return *m_state; }

protected:
    ~Filter() override;

private:
    std::unique_ptr<FilterState> m_state;
};

} // namespace Orvo
