#pragma once

#include "interfaces/serializableInterface.h"
#include "interfaces/processEngineTypes.h"
#include "standalone/orvoImageProxy.h"
#include "standalone/pixelDataPtr.h"

#include <QByteArray>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QVector>

#include <functional>

class QObject;

// The one object through which the views, the main window, the corrections
// and the calibration-module manager reach the correction engine: the loaded
// picture, its correction parameters, the render requests and the answers
// about the picture. Its Qt side (signals, slots) is reached through getQObject.
class IProcessEngine : public ISerializableInterface
{
public:
    virtual ~IProcessEngine() = default;

    // Correction parameters.
    virtual void onCEPropertyIntChanged(const QString& key, int value) = 0;
    virtual void onCEPropertyFloatChanged(const QString& key, float value) = 0;
    virtual void onCEPropertyStringChanged(const QString& key, const QString& value) = 0;
    virtual void onCEPropertyBoolChanged(const QString& key, bool value) = 0;
    virtual void onCEPropertyValueArrayChanged(const QString& key, const Orvo::ValueArray& value) = 0;
    virtual void removeCEProperty(const QString& key) = 0;
    virtual void forceProcessImage() = 0;
    virtual bool addCEDictionaryParameters(OrvoNS::Dictionary parameters) = 0;
    virtual void setNormolizedKeystoningPointsOnOriginalImage(const QVector<QPointF>& points) = 0;
    virtual QVector<QPointF> getNormolizedKeystoningPointsOnOriginalImage() = 0;

    // Opening and saving.
    virtual void resetBeforeOpen() = 0;
    // Begins to decode the picture file at `path` on a thread of its own, for
    // the openFile of that path to come, which takes what it decoded.
    virtual void beginOpening(const QString& path) = 0;
    virtual bool openFile(const QString& path) = 0;
    virtual void saveOpenedFile(const QString& path, int quality, bool tiffCompression, bool eightBit,
                                OrvoNS::FileFormat format) = 0;
    virtual bool saveOpenedFileSync(const QString& path, int quality, bool tiffCompression, bool eightBit,
                                    OrvoNS::FileFormat format) = 0;
    // Why the last file save that ended wrote nothing; None when it was written.
    virtual SaveFailures::SaveFailure lastSaveFailure() = 0;
    virtual bool openImage(OrvoImagePtr picture) = 0;
    virtual PixelDataPtr processOpenedImageForPS() = 0;
    virtual void setCurrentDictionaryAsSaveDictionary() = 0;
    virtual bool isImageProcessingNeeded(const QByteArray& before, const QByteArray& after) = 0;

    // Rendering.
    virtual void lockImageProcessing() = 0;
    virtual void unLockImageProcessing() = 0;
    // Runs `change` while no render goes on, so that the calibration module
    // renders use changes for them in one step; `change` may call the engine.
    virtual void changeCalibration(const std::function<void()>& change) = 0;
    virtual void processLoResInitialImage() = 0;
    virtual void processLoResResultImage() = 0;
    virtual void processHiResImage(bool isInitial, const QString& viewId, const QRect& rect) = 0;
    virtual void enableProcessingHiResRect(bool isInitial, const QString& viewId, bool enable) = 0;
    virtual void processLoupeRect(bool isInitial, const QRect& rect) = 0;
    // Where a high-resolution render of a view's rectangle reads the views'
    // zoom, in percent, to choose its quality; read on the GUI thread. The
    // views hand it over, so the engine needs nothing of them.
    virtual void setViewZoomSource(std::function<int()> zoom) = 0;
    virtual void processResultImageForPrinting(qreal width, qreal height, const QString& sizeUnit,
                                               int resolution) = 0;
    virtual void calculateImageSize() = 0;
    virtual void rotateImageFromInitialState(RotationDirections::RotationDirectionsEnum rotation) = 0;
    virtual void rotateImageFromCurrentState(RotationDirections::RotationDirectionsEnum turns) = 0;
    virtual OrvoNS::Dictionary getHistogramData(bool initial) = 0;
    virtual QSize getSizeOfProcessedInitialImage() = 0;
    virtual QSize getSizeOfProcessedResultImage() = 0;
    virtual QSize getCashedSizeOfProcessedInitialImage() = 0;
    virtual QSize getCashedSizeOfProcessedResultImage() = 0;
    virtual void setCropRectValues(const Orvo::ValueArray& values) = 0;
    virtual PixelDataPtr processThumbnailImage(Orvo::Dictionary parameters, PixelDataPtr model) = 0;
    virtual void clearAllParams() = 0;
    virtual void clearResultParams(bool clearCropToo) = 0;

    // State of the picture.
    virtual bool isPictureChanged() = 0;
    virtual bool isAnyCorrectionApplyed(bool ignoreRotation) = 0;
    virtual bool isPictureLoaded() = 0;
    virtual bool isProcessingActive() = 0;
    virtual QObject* getQObject() = 0;

    // Geometry.
    virtual QRectF getEffectiveCropRect() = 0;
    virtual void setCropRect(const QRectF& rect) = 0;
    virtual void setIgnoreCropRatio(bool ignore) = 0;
    virtual OrvoNS::Dictionary prepareDictionaryForProcessing(OrvoNS::Dictionary parameters, QSize* outputSize) = 0;
    virtual OrvoNS::Dictionary filterDictionaryByParameterFlags(OrvoNS::Dictionary dictionary, int flags) = 0;
    virtual OrvoNS::Dictionary selectDictionaryByParameterFlags(OrvoNS::Dictionary dictionary, int flags) = 0;
    virtual QVector<QPointF> mapPoints(const QVector<QPointF>& points, int mode) = 0;
    virtual QVector<QPointF> mapPointsWithFilteredDictionary(const QVector<QPointF>& points, int mode,
                                                             int flags) = 0;
    virtual QVector<QPointF> mapPointsWithSelectedDictionary(const QVector<QPointF>& points, int mode,
                                                             int flags) = 0;
    virtual QPointF mapPoint(const QPointF& point, int mode) = 0;
    virtual QPointF mapPointWithFilteredDictionary(const QPointF& point, int mode, int flags) = 0;
    virtual QPointF mapPointWithSelectedDictionary(const QPointF& point, int mode, int flags) = 0;
    virtual QRectF getCropRect() = 0;
    virtual QRectF getAutoCropRect() = 0;
    virtual bool hasTasksForProcessing() = 0;
    virtual OrvoNS::Dictionary getLastTransformInParams() = 0;
    virtual OrvoNS::Dictionary getLastTransformOutParams() = 0;
    virtual QSize getOriginalImageSize() = 0;

    // Snapshots.
    virtual void createSnaphot(const QString& name) = 0;
    virtual void deleteSnapshot(const QString& name) = 0;
    virtual void renameSnapshot(const QString& newName, const QString& oldName) = 0;
    virtual void updateSnapshot(const QString& name, bool show) = 0;
    virtual void recallSnapshot(const QString& name) = 0;
    virtual void createImageForSnapshot(const QString& name) = 0;

    virtual QPointF fitPointToImage(const QPointF& point) = 0;
    virtual int getCurrentImageRotation() = 0;
    virtual QString getExifFilePath() = 0;
    virtual bool isFieldOfViewWellEstimated() = 0;
    virtual bool isWideFieldOfView() = 0;
    virtual void removeCalibrationProfile() = 0;

    // Picture information.
    virtual QString inputFormat() = 0;
    virtual QString inputMegapixels() = 0;
    virtual QString bodyMaker() = 0;
    virtual QString bodyModel() = 0;
    virtual QString lens() = 0;

    // The file whose EXIF data the picture uses, under the name the
    // calibration code uses.
    QString getOpenedFilePath() { return getExifFilePath(); }
};
