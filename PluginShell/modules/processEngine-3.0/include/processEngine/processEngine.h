#pragma once

#include "interfaces/IProcessEngine.h"
#include "processEngine/targetLease.h"

#include <QImage>
#include <QMap>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <memory>
#include <optional>

class CBaseProcessEngineTask;
class COpeningDecode;
class CPETaskManager;
class QScreen;
class CRenderResults;
class CWholePictureDecode;
class KeystoningProjection;
class RenderSession;
struct EngineState;
struct OpeningPicture;
struct RenderJob;
struct RenderJobOrder;
struct SaveOutcome;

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
// the answers about the picture. Lives on the GUI thread, which alone holds
// its state; it makes each render's job from that state just before the
// render starts, and stores what the render brings back when its results
// arrive. What renders on pool threads share with it is in its render
// session.
class CProcessEngine : public QObject, public IProcessEngine
{
    Q_OBJECT
    Q_INTERFACES(ISerializableInterface)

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

    // What the engine keeps of its picture; GUI thread.
    const EngineState& state() const { return *m_state; }

    // Whether the points are still one of the tools' starting positions.
    static bool isPredefinedKeystoningPattern(const QVector<QPointF>& points);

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
    void beginOpening(const QString& path) override;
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
    void changeCalibration(const std::function<void()>& change) override;
    void processLoResInitialImage() override;
    void processLoResResultImage() override;
    void processHiResImage(bool isInitial, const QString& viewId, const QRect& rect) override;
    void enableProcessingHiResRect(bool isInitial, const QString& viewId, bool enable) override;
    void processLoupeRect(bool isInitial, const QRect& rect) override;
    void setViewZoomSource(std::function<int()> zoom) override;
    // The views' zoom in percent, from the source handed over.
    int viewZoom() const;
    // Where each render request reads the screen the previews are shown on,
    // whose colour profile they are converted to; read on the GUI thread.
    // Null, as before a source is handed over, stands for the primary screen.
    void setPreviewScreenSource(std::function<QScreen*()> screen);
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
    // Starts the first pending render task unless one runs; posted once for
    // the requests of one turn of the event loop, and again when a render ends.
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

    // Copies of the state's parts.
    OrvoImagePtr picture() const;
    std::shared_ptr<Orvo::Agent> agent() const;
    Orvo::Dictionary parameters(bool initial) const;
    Orvo::Dictionary resultParameters() const { return parameters(false); }
    Orvo::Dictionary initialParameters() const { return parameters(true); }
    QVector<QPointF> keystoningPoints() const;
    Orvo::Filter* filter() const;

    // Correction parameters.
    void updateDependentParameters();
    void applyAutoDistortionProfile();
    void dropUnavailableAutoDistortion(Orvo::Dictionary& parameters);
    // Stores one changed result parameter, then announces the change.
    void storeResultParameter(const std::string& name, const Orvo::Value& value, bool updateDependents);
    // Queues the after picture's preview for a changed parameter and tells the views.
    void announceParameterChange(bool updateDependents);

    // Picture information and state.
    QSize processedSize(const Orvo::Dictionary& parameters);
    void showBothPreviewsAgain();
    void storeCachedSizes(const QSize& initialSize, const QSize& resultSize);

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
    // The kept targets (the previews', the GUI thread's and the histogram's) leave the agent with their caches.
    void removeTargets();
    // One of the GUI thread's targets, made on first use (when there is an
    // agent) or given the parameters.
    Orvo::Target* upToDateTarget(TargetLease& target, int correctionMode, const Orvo::Dictionary& parameters);
    // The targets, then the agent and the picture.
    void releasePicture();
    void installPicture(const OrvoImagePtr& picture, const std::shared_ptr<Orvo::Agent>& agent);

    // Scheduling.
    bool processImage();
    void queueTask(CBaseProcessEngineTask* task);
    void queueLowResolutionRender(bool initial, bool urgent);
    // GUI thread, as a task starts: what it renders.
    std::shared_ptr<const RenderJob> makeJob(const RenderJobOrder& order);
    // What renders bring back.
    void receiveRenderResults();
    void onOutputParameters(bool collected, const Orvo::Dictionary& parameters);
    void onSizeRendered(bool initial, const QSize& size);
    void onSaveEnded(const SaveOutcome& outcome);
    void onTaskEnded(CBaseProcessEngineTask* task);

    // Opening.
    // What the file at `path` opens from: the decode begun for it, else one made now.
    OpeningPicture openingPicture(const QString& path);
    // Checks and logs the format of a picture just installed, matches its
    // calibration modules and announces its processed sizes.
    void announcePicture(const OrvoImagePtr& picture);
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

    // The picture, its parameters and what renders brought back of it.
    const std::unique_ptr<EngineState> m_state;
    // What the engine's renders share with it.
    const std::shared_ptr<RenderSession> m_session;
    // Where renders send their results; a child of the engine.
    CRenderResults* m_results;
    int m_currentImageRotation = 0;
    // Whether the picture is shown mirrored, before its rotation: from its
    // camera orientation, or from a restored state.
    bool m_currentImageMirrored = false;
    int m_initialCameraOrientation = 0;
    // The GUI thread's own targets: point mapping of each side, the
    // keystoning points' projection, the processed sizes and the histogram.
    TargetLease m_initialProjectionTarget;
    TargetLease m_resultProjectionTarget;
    const std::unique_ptr<KeystoningProjection> m_keystoningProjection;
    TargetLease m_sizeTarget;
    TargetLease m_histogramTarget;
    CPETaskManager* m_taskManager;
    // A start of the queue is posted and not served yet.
    bool m_processingPosted = false;
    bool m_ignoreCropRatio = false;
    // Until the views hand theirs over: the zoom they start at.
    std::function<int()> m_viewZoom = [] { return 24; };
    std::function<QScreen*()> m_previewScreen = [] { return nullptr; };

    // The opening decode begun before the file is opened.
    std::unique_ptr<COpeningDecode> m_openingDecode;
    // While the opened picture has only its reduced decode: the decode of
    // the whole picture, and its number among the decodes this engine
    // started (the end of a decode dropped meanwhile is not this one's).
    std::unique_ptr<CWholePictureDecode> m_wholePictureDecode;
    unsigned m_wholePictureDecodeNumber = 0;
    bool m_queueHeldForWholePicture = false;
};
