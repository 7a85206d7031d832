#pragma once

#include "Orvo/Export.h"
#include "Orvo/Status.h"

#include <string>

namespace Orvo {

// Replaces a file without ever leaving it half written: the new content
// goes to a temporary file in the target's folder, which Commit flushes to
// disk, gives the target's permissions (and its owner and group, where the
// process may) and renames over the target. A target that is a symbolic
// link keeps the link: the file it points to is replaced; a link that leads
// to no file is refused, as there is no file to replace. A target the
// caller may not write is refused, as writing to it would be. Without
// Commit the temporary file is removed and the target stays as it was.
class ORVO_FRAMEWORK_API AtomicFile {
public:
    explicit AtomicFile(const std::string& targetPath);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file; false with the status filled when the
    // folder does not take it.
    bool Create(StatusTemplate* status);
    // The temporary file, open for writing (valid after Create).
    int Descriptor() const { return m_descriptor; }
    const std::string& TemporaryPath() const { return m_temporaryPath; }
    // Closes the descriptor (writers that reopen the file by path call it
    // before they do).
    bool CloseDescriptor();

    bool Commit(StatusTemplate* status);

private:
    std::string m_targetPath;
    bool m_danglingLink = false;
    std::string m_temporaryPath;
    int m_descriptor = -1;
    bool m_committed = false;
};

} // namespace Orvo
