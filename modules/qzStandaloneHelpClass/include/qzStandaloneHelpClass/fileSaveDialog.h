#pragma once

#include "baseDialogs/baseDialog.h"

namespace Ui {
class FileSaveDialog;
}

// The encoding options of a saved picture: the JPEG quality, or for TIFF the
// choice of bit depth and compression. The last accepted choice of each page
// is kept in the settings and offered again next time.
class CFileSaveDialog : public ORVO_lmrv2::CBaseDialog
{
    Q_OBJECT

public:
    explicit CFileSaveDialog(QWidget* parent = nullptr);
    ~CFileSaveDialog() override;

    // The JPEG page. True and the chosen quality when accepted; a cancelled
    // dialog leaves `quality` and the settings unchanged.
    static bool askJpegOptions(QWidget* parent, int& quality);
    // The TIFF page. "normal" (keep 16 bits per channel) is offered only for a
    // picture of high bit depth; `initialIndex`, when it names an entry,
    // overrides the stored choice.
    static bool askTiffOptions(QWidget* parent, bool highBitDepth, bool& tiffCompression, bool& eightBit,
                               int initialIndex);

    // Entries of the TIFF list while the TIFF page is shown, else -1.
    Q_INVOKABLE int tiffOptionsAmount() const;

private:
    void prepareModal(const QString& title, int page);

    Ui::FileSaveDialog* m_ui;
};
