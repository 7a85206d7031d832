/*
 * Holds a result code and message, and provides SetStatus for filling one through a pointer that
 * may be null.
 */
#include "Orvo/Status.h"

namespace Orvo {

StatusTemplate::StatusTemplate(int code, const std::string& message) : m_code(code), m_message(message) {}

void StatusTemplate::Set(int code, const std::string& message)
{
    m_code = code;
    m_message = message;
}

void StatusTemplate::Clear()
{
    m_code = kStatusNone;
    m_message.clear();
}

void SetStatus(StatusTemplate* status, int code, const std::string& message)
{
    // A null status makes SetStatus do nothing, so every caller may pass nullptr.
    if (status)
        status->Set(code, message);
}

} // namespace Orvo
