#pragma once

#include "utilsDll/utilsDllExport.h"

#include <QString>

namespace ORVO_lmrv2 {

// The translated texts of the fatal-error boxes. The texts and pointers to
// their characters are taken in advance, so showing a box after running out
// of memory builds no text.
class UTILSDLL_EXPORT CErrStrings
{
public:
    CErrStrings();
    CErrStrings(const CErrStrings& other);
    CErrStrings& operator=(const CErrStrings& other);

    // Rebuilds the texts in the current language.
    void Retranslate();

    void ShowOutOfMemoryDialog() const;
    void ShowOutOfMemoryInPhotoshopDialog() const;
    void ShowSmallFreeSpaceDialog() const;
    void ShowUnhandledExceptionDialog() const;

private:
    void takeCharacterPointers();

    QString m_title;
    QString m_smallFreeSpace;
    QString m_outOfMemory;
    QString m_outOfMemoryInHost;
    QString m_unhandledException;
    const ushort* m_titleChars = nullptr;
    const ushort* m_smallFreeSpaceChars = nullptr;
    const ushort* m_outOfMemoryChars = nullptr;
    const ushort* m_outOfMemoryInHostChars = nullptr;
    const ushort* m_unhandledExceptionChars = nullptr;
};

} // namespace ORVO_lmrv2
