#pragma once

#include "baseProcessEngineTask.h"

#include "Orvo/FileFormat.h"
#include "Orvo/Status.h"

// The whole after picture at full size, written to a file or kept as the
// engine's host output.
class CSaveProcessEngineTask : public CBaseProcessEngineTask
{
    Q_OBJECT

public:
    // A file save; a format of -1 is taken from the path's extension.
    CSaveProcessEngineTask(const QString& path, int quality, bool tiffCompression, bool eightBit,
                           Orvo::FileFormat format);
    // The host output, with the host's sample size.
    explicit CSaveProcessEngineTask(bool eightBit);

    int priority() override;
    bool needsWholePicture() const override;
    bool outputsThePicture() const override;
    // A file save streams the render into the file; the host output is rendered whole.
    bool renderAndSend() override;
    void sendResult(PixelDataPtr pixels, QSize size) override;
    void afterRun() override;
    // Whoever waits for this save hears that nothing was written.
    void dropped() override;

signals:
    // On the GUI thread: the save left the queue without having run.
    void droppedUnrun();

private:
    Orvo::Dictionary saveOptions() const;
    SaveFailures::SaveFailure saveFailureOf(bool saved, int statusCode) const;
    bool saveToFile(Orvo::Target* target, Orvo::StatusTemplate* status);
    // How a file save ended, with the state it wrote when it wrote one.
    SaveOutcome fileOutcome(bool saved, SaveFailures::SaveFailure failure) const;

    bool m_toFile;
    QString m_path;
    int m_quality = 0;
    bool m_tiffCompression = false;
    Orvo::FileFormat m_format = Orvo::kFileFormatUnknown;
};
