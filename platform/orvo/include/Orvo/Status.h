#pragma once

#include "Orvo/Export.h"

#include <string>

namespace Orvo {

// Codes that loaders, savers and the engine put into a status record.
enum StatusCode {
    kStatusNone = 0,
    kStatusFileNotFound = 1,
    kStatusReadError = 2,
    kStatusWriteError = 3,
    kStatusUnsupportedFormat = 4,
    kStatusCorruptData = 5,
    kStatusImageTooLarge = 6,
    kStatusOutOfMemory = 7,
    kStatusInvalidArgument = 8,
    kStatusCancelled = 9,
    kStatusNotAvailable = 10,
    kStatusRenderFailed = 11,
    kStatusProfileTooLarge = 12, // the colour profile does not fit the saved file's format
};

// Result record filled by loaders and savers: a code (kStatusNone when all
// went well) and a message that says what went wrong.
class ORVO_FRAMEWORK_API StatusTemplate {
public:
    StatusTemplate() = default;
    StatusTemplate(int code, const std::string& message);

    int GetCode() const { return m_code; }
    const std::string& GetMessage() const { return m_message; }
    bool IsError() const { return m_code != kStatusNone; }

    void Set(int code, const std::string& message);
    void Clear();

private:
    int m_code = kStatusNone;
    std::string m_message;
};

// Fills the record when one was given; convenient for optional out-parameters.
ORVO_FRAMEWORK_API void SetStatus(StatusTemplate* status, int code, const std::string& message);

} // namespace Orvo
