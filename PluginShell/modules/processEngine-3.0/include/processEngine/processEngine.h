#pragma once

#include "interfaces/IProcessEngine.h"
#include "Orvo/PixelBlockPool.h"

#include <QImage>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <memory>
#include <optional>

class CBaseProcessEngineTask;
class CPETaskManager;
class CWholePictureDecode;

namespace Orvo {
class Agent;
class Filter;
class Image;
class PictureFile;
class Target;
} // namespace Orvo

// The process engine: the loaded picture and its engine agent, the initial
// (before) and result (after) correction parameters, the keystoning points,
// the snapshots, the render targets, the task queue with its scheduler and
// the answers about the picture. Lives on the GUI thread; render tasks read
// and write parts of it from a pool thread.
class CProcessEngine : public QObject, public IProcessEngine
{
    Q_OBJECT
    Q_INTERFACES(ISerializableInterface)

    // Render tasks read the parameters and use the targets of the engine.
    friend class CBaseProcessEngineTask;

public:
    CProcessEngine();
    ~CProcessEngine() override;

    // State blobs.
    QByteArray serialize() override;
    void deserialize(const QByteArray& state, bool imageProcessingNeeded, const QString& undoText) override;
    bool isEqual(const QByteArray& first, const QByteArray& second) override;
    QString id() override;

    void setCropRectValues(const Orvo::ValueArray& values) override;
    PixelDataPtr processThumbnailImage(Orvo::Dictionary parameters, PixelDataPtr model) override;
    void clearAllParams() override;
    void clearResultParams(bool clearCropToo) override;
    Q_INVOKABLE bool isPictureChanged() override;
    bool isAnyCorrectionApplyed(bool ignoreRotation) override;
    Q_INVOKABLE bool isPictureLoaded() override;
    Q_INVOKABLE bool isProcessingActive() override;
    QObject* getQObject() override;
    QRectF getEffectiveCropRect() override;
    void setCropRect(const QRectF& rect) override;
    void setIgnoreCropRatio(bool ignore) override;
    OrvoNS::Dictionary prepareDictionaryForProcessing(OrvoNS::Dictionary parameters, QSize* outputSize) override;
    OrvoNS::Dictionary filterDictionaryByParameterFlags(OrvoNS::Dictionary dictionary, int flags) override;
    OrvoNS::Dictionary selectDictionaryByParameterFlags(OrvoNS::Dictionary dictionary, int flags) override;
    QVector<QPointF> mapPoints(const QVector<QPointF>& points, int mode) override;
    QVector<QPointF> mapPointsWithFilteredDictionary(const QVector<QPointF>& points, int mode, int flags) override;
    QVector<QPointF> mapPointsWithSelectedDictionary(const QVector<QPointF>& points, int mode, int flags) override;
    QPointF mapPoint(const QPointF& point, int mode) override;
    QPointF mapPointWithFilteredDictionary(const QPointF& point, int mode, int flags) override;
    QPointF mapPointWithSelectedDictionary(const QPointF& point, int mode, int flags) override;
    QRectF getCropRect() override;
    QRectF getAutoCropRect() override;
    OrvoNS::Dictionary getLastTransformInParams() override;
    OrvoNS::Dictionary getLastTransformOutParams() override;
    QSize getOriginalImageSize() override;
    QPointF fitPointToImage(const QPointF& point) override;
    int getCurrentImageRotation() override;
    QString getExifFilePath() override;
    bool isFieldOfViewWellEstimated() override;
    bool isWideFieldOfView() override;
    void removeCalibrationProfile() override;

    // The left, top, width and height of the manual crop rectangle.
    Q_INVOKABLE double getCropLeft();
    Q_INVOKABLE double getCropTop();
    Q_INVOKABLE double getCropWidth();
    Q_INVOKABLE double getCropHeight();

    // The initial and result parameters without their default-valued keys, as text.
    Q_INVOKABLE virtual QString getBeforeDictionary();
    Q_INVOKABLE virtual QString getAfterDictionary();
    // The after picture's parameters in full, default values included, as
    // Lua text assigning "result", and its keystoning points normalised to
    // the original picture, assigning "keystoningPoints" (x, y, x, y...):
    // what the after picture is rendered from, for test scripts whose
    // checks render it again on their own.
    Q_INVOKABLE QString getResultState();

    // Whether the points are still one of the tools' starting positions.
    static bool isPredefinedKeystoningPattern(const QVector<QPointF>& points);

    // Time from the last render request to the start of the first queued
    // render, so that a burst of requests (a drag, a scroll) is served once.
    // The first render of a picture just opened starts at once: there is no
    // burst to gather yet, and the user waits to see the picture.
    // An engine takes the delay in force when it is made; tests shorten it.
    static constexpr int kDefaultProcessingDelayMs = 200;
    static void setProcessingDelay(int milliseconds);
    static int processingDelay();

public slots:
    void onCEPropertyIntChanged(const QString& key, int value) override;
    void onCEPropertyFloatChanged(const QString& key, float value) override;
    void onCEPropertyStringChanged(const QString& key, const QString& value) override;
    void onCEPropertyBoolChanged(const QString& key, bool value) override;
    void onCEPropertyValueArrayChanged(const QString& key, const Orvo::ValueArray& value) override;
    void removeCEProperty(const QString& key) override;
    void forceProcessImage() override;
    bool addCEDictionaryParameters(OrvoNS::Dictionary parameters) override;
    void setNormolizedKeystoningPointsOnOriginalImage(const QVector<QPointF>& points) override;
    QVector<QPointF> getNormolizedKeystoningPointsOnOriginalImage() override;
    void resetBeforeOpen() override;
    bool openFile(const QString& path) override;
    OrvoNS::FileFormat generateFileFormat(const QString& path);
    void saveOpenedFile(const QString& path, int quality, bool tiffCompression, bool eightBit,
                        OrvoNS::FileFormat format) override;
    bool saveOpenedFileSync(const QString& path, int quality, bool tiffCompression, bool eightBit,
                            OrvoNS::FileFormat format) override;
    SaveFailures::SaveFailure lastSaveFailure() override;
    bool openImage(OrvoImagePtr picture) override;
    PixelDataPtr processOpenedImageForPS() override;
    void setCurrentDictionaryAsSaveDictionary() override;
    bool isImageProcessingNeeded(const QByteArray& before, const QByteArray& after) override;
    bool hasTasksForProcessing() override;
    void lockImageProcessing() override;
    void unLockImageProcessing() override;
    void processLoResInitialImage() override;
    void processLoResResultImage() override;
    void processHiResImage(bool isInitial, const QString& viewId, const QRect& rect) override;
    void enableProcessingHiResRect(bool isInitial, const QString& viewId, bool enable) override;
    void processLoupeRect(bool isInitial, const QRect& rect) override;
    void setViewZoomSource(std::function<int()> zoom) override;
    // The views' zoom in percent, from the source handed over.
    int viewZoom() const;
    void processResultImageForPrinting(qreal width, qreal height, const QString& sizeUnit, int resolution) override;
    void createImageForSnapshot(const QString& name) override;
    void calculateImageSize() override;
    void rotateImageFromInitialState(RotationDirections::RotationDirectionsEnum rotation) override;
    void rotateImageFromCurrentState(RotationDirections::RotationDirectionsEnum turns) override;
    OrvoNS::Dictionary getHistogramData(bool initial) override;
    QSize getSizeOfProcessedInitialImage() override;
    QSize getSizeOfProcessedResultImage() override;
    QSize getCashedSizeOfProcessedInitialImage() override;
    QSize getCashedSizeOfProcessedResultImage() override;
    QString inputFormat() override;
    QString inputMegapixels() override;
    QString bodyMaker() override;
    QString bodyModel() override;
    QString lens() override;
    // Starts the first pending render task; run by the processing timer.
    void doProcessImage();
    void createSnaphot(const QString& name) override;
    void deleteSnapshot(const QString& name) override;
    void renameSnapshot(const QString& newName, const QString& oldName) override;
    void updateSnapshot(const QString& name, bool show) override;
    void recallSnapshot(const QString& name) override;
    virtual void reprocessSnapshot(const QString& name, bool show);

signals:
    void fileSaveCompleated(bool success);
    void fileBatchCompleated(bool success);
    void fileOpenCompleated(bool success);
    // A JPEG file larger than its first preview opens from a decode reduced
    // to that size, whose previews are shown while its whole picture is
    // decoded behind them. True: the whole picture took over, and the
    // previews are being made again from it. False: the whole decode failed,
    // and the picture was closed.
    void wholePictureLoaded(bool success);
    void rotationCompleated(bool success);
    void processingStarted();
    void initialImageSizeChanged(QSize size);
    void resultImageSizeChanged(QSize size);
    void loResInitialImageProcessed(PixelDataPtr pixels, QSize fullSize);
    void hiResInitialImageProcessed(PixelDataPtr pixels, QRect rect, QSize size);
    void loResResultImageProcessed(PixelDataPtr pixels, QSize fullSize);
    void hiResResultImageProcessed(PixelDataPtr pixels, QRect rect, QSize size);
    void loupeInitialImageProcessed(PixelDataPtr pixels, QRect rect);
    void loupeResultImageProcessed(PixelDataPtr pixels, QRect rect);
    void imageForSnapshotCreated(QString name, QImage image);
    void printImageCreated(QImage image);
    void rotationProcessed(RotationDirections::RotationDirectionsEnum turns);
    void removeResultHiResRect();
    void removeInitialHiResRect();
    void transformOutParamsChanged();
    void trasformOutParamsSignalWasSent();
    void processingFinished();
    void processingError(int code);
    void snapshotWasRecalled(QString name, OrvoNS::Dictionary parameters);
    void cafInfoUpdated(QString first, QString second);
    void cafListContainsModule(bool contains);
    void cafModuleLocalUnAvailable();
    void ceParamsChanged();

private:
    enum class TargetSide { Initial, Result };
    using DictionaryTransform = Orvo::Dictionary (*)(const Orvo::Dictionary&, int flags);

    // Correction parameters.
    void updateDependentParameters();
    void applyAutoDistortionProfile();
    void dropUnavailableAutoDistortion(Orvo::Dictionary& parameters);
    // Stores one changed result parameter, then announces the change.
    void storeResultParameter(const std::string& name, const Orvo::Value& value, bool updateDependents);
    // Queues the after picture's preview for a changed parameter and tells the views.
    void announceParameterChange(bool updateDependents);
    QVector<QPointF> keystoningPointsForRender(const Orvo::Dictionary& parameters, QSize* outputSize);

    // Picture information and state.
    QSize processedSize(const Orvo::Dictionary& parameters);
    void showBothPreviewsAgain();

    // Geometry.
    void applyRotationToParameters();
    void applyExifOrientation(Orvo::Image* image);
    // Shows the picture mirrored or not, then turned by `rotation` quarter
    // turns from its stored state; nothing when it is shown so already.
    void orientImageFromInitialState(int rotation, bool mirrored);
    QVector<QPointF> mapPointsThrough(const QVector<QPointF>& points, int mode, DictionaryTransform transform,
                                      int flags);
    QVector<QPointF> projectStage(const QVector<QPointF>& points, TargetSide side,
                                  const Orvo::Dictionary& parameters, bool towardsOutput);
    // A rectangle of the picture as stored, on the picture as shown.
    std::optional<QRectF> orientedRect(const Orvo::Value& rectValue) const;

    // The picture, its agent and the agent's targets.
    void forgetTargets();
    // The kept targets (and the histogram's) leave the agent with their caches.
    void removeTargets();
    // One of the engine's kept targets, made on first use (when there is an
    // agent) or given the parameters; the caller holds the render mutex.
    Orvo::Target* upToDateTarget(Orvo::Target*& target, int correctionMode, const Orvo::Dictionary& parameters);
    // The targets, then the agent itself.
    void releaseAgent();
    void removeHistogramTarget();
    void installPicture(const OrvoImagePtr& picture, const std::shared_ptr<Orvo::Agent>& agent);

    // Scheduling.
    bool processImage();
    void queueTask(CBaseProcessEngineTask* task);
    void queueLowResolutionRender(bool initial, bool urgent);

    // Opening.
    void logPictureFormat(Orvo::Image* image);
    void installOpenedFile(const OrvoImagePtr& picture, const QString& path, Orvo::FileFormat format);
    void startWholePictureDecode(const Orvo::PictureFile& file, Orvo::FileFormat format);
    void onWholePictureDecoded(unsigned decodeNumber);
    // The picture goes, or its whole decode is done with: a decode under way
    // is cancelled and the queue no longer waits for it.
    void dropWholePictureDecode();
    bool waitsForWholePicture() const { return m_wholePictureDecode != nullptr; }
    // The first queued render needs the whole picture, which is still being
    // decoded: the queue waits, and the wait shows as processing.
    void holdQueueForWholePicture();
    void endQueueHold();

    // Everything below is in the order of the engine's state.
    int m_currentImageRotation = 0;
    // Whether the picture is shown mirrored, before its rotation: from its
    // camera orientation, or from a restored state.
    bool m_currentImageMirrored = false;
    int m_initialCameraOrientation = 0;
    OrvoImagePtr m_picture;
    QSize m_cachedInitialSize;
    QSize m_cachedResultSize;
    Orvo::Filter* m_filter;
    Orvo::Dictionary m_initialParams;
    QVector<QPointF> m_keystoningPoints;
    Orvo::Dictionary m_resultParams;
    Orvo::Dictionary m_savedParams;
    QVector<QPointF> m_savedKeystoningPoints;
    Orvo::Dictionary m_lastOutputParams;
    Orvo::Target* m_initialTarget = nullptr;
    unsigned m_initialRenderLevel = 0;
    Orvo::Target* m_resultTarget = nullptr;
    Orvo::Target* m_keystoningProjectionTarget = nullptr;
    unsigned m_resultRenderLevel = 0;
    Orvo::Target* m_sizeTarget = nullptr;
    std::shared_ptr<Orvo::Agent> m_agent;
    bool m_histogramTargetAdded = false;
    CPETaskManager* m_taskManager;
    QMutex m_renderMutex;
    QMutex m_schedulerMutex;
    QTimer m_processingTimer;
    QMap<QString, Orvo::Dictionary> m_snapshots;
    Orvo::Dictionary m_initialParamsBackup;
    // Whether the backup holds the before picture's parameters (which may be empty).
    bool m_hasInitialParamsBackup = false;
    bool m_ignoreCropRatio = false;
    // The after picture rendered for the host application.
    PixelDataPtr m_hostOutput;
    // Why the last file save wrote nothing, set by the save task before it announces its end.
    SaveFailures::SaveFailure m_lastSaveFailure = SaveFailures::None;
    // Memory of the previews and view renders, reused by the next ones once the views let
    // them go: the two sides' previews, and the views' parts with the one being rendered.
    Orvo::PixelBlockPool m_previewBlocks{4};
    // Until the views hand theirs over: the zoom they start at.
    std::function<int()> m_viewZoom = [] { return 24; };

    // Guards what render tasks read and write from their pool thread: the
    // parameter sets, the keystoning points, the snapshots, the saved state,
    // the output parameters, the cached sizes and the host output. Taken
    // after the render mutex when both are held; held only around copies,
    // never while rendering or waiting.
    mutable QMutex m_sharedStateMutex;
    // The thread that holds the render mutex through lockImageProcessing.
    std::atomic<QThread*> m_renderLockHolder{nullptr};

    // While the opened picture has only its reduced decode: the decode of
    // the whole picture, and its number among the decodes this engine
    // started (the end of a decode dropped meanwhile is not this one's).
    std::unique_ptr<CWholePictureDecode> m_wholePictureDecode;
    unsigned m_wholePictureDecodeNumber = 0;
    bool m_queueHeldForWholePicture = false;
    // From the opening of a picture to the start of its first render.
    bool m_firstRenderPending = false;
    const int m_processingDelay;
};
