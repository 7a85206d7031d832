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
    CSaveProcessEngineTask(CProcessEngine* engine, const QString& path, int quality, bool tiffCompression,
                           bool eightBit, Orvo::FileFormat format);
    // The host output, with the host's sample size.
    CSaveProcessEngineTask(CProcessEngine* engine, bool eightBit);

    int priority() override;
    bool needsWholePicture() const override;
    bool outputsThePicture() const override;
    // A file save streams the render into the file; the host output is rendered whole.
    bool renderAndSend(const Orvo::Dictionary& parameters) override;
    void sendResult(PixelDataPtr pixels, QSize size) override;
    void afterRun() override;
    // Whoever waits for this save hears that nothing was written.
    void dropped() override;
    Orvo::Dictionary prepareDictionary() override;
    Orvo::Target* getTarget(const Orvo::Dictionary& effective) override;
    int sampleType() override;

private:
    Orvo::Dictionary saveOptions() const;
    SaveFailures::SaveFailure saveFailureOf(bool saved, int statusCode) const;
    bool saveToFile(Orvo::Target* target, Orvo::StatusTemplate* status);

    bool m_toFile;
    QString m_path;
    int m_quality = 0;
    bool m_eightBit;
    bool m_tiffCompression = false;
    Orvo::FileFormat m_format = Orvo::kFileFormatUnknown;
    // The state the render was made of: once the file is written, the saved state.
    Orvo::Dictionary m_renderedParameters;
    QVector<QPointF> m_renderedPoints;
};
