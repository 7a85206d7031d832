#pragma once

// One filter run of the image host: the document's pixels, profile and
// metadata as the host handed them over, the program run on them, and the
// corrected picture with its size and recorded settings afterwards.

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

namespace ORVO_lmrv2 {
class PSDataStructure;
}

class CPhotoshopPluginApplication
{
public:
    // Copies the pixels (width x height x 3 channels of `depth` bits) and the
    // ICC bytes; takes over `pluginData`, an array allocated with new[].
    CPhotoshopPluginApplication(int32_t width, int32_t height, int32_t depth, const void* image, int32_t iccSize,
                                const void* icc, const std::string& xmp, char* pluginData, int32_t pluginDataSize,
                                bool showUI, const std::string& imageFileName, const std::string& hostVersion);
    ~CPhotoshopPluginApplication();

    CPhotoshopPluginApplication(const CPhotoshopPluginApplication&) = delete;
    CPhotoshopPluginApplication& operator=(const CPhotoshopPluginApplication&) = delete;

    // Byte count of a picture, computed without wrap-around; -1 when it does
    // not fit the 32-bit counts of the library's interface.
    static int64_t pictureByteCount(int32_t width, int32_t height, int32_t depth);

    // Runs the program on the document and takes back its answer:
    // 0 success, -36 the exchange files failed, -17 the program failed,
    // -128 cancelled, too little disk space or an unexpected failure.
    int32_t start();
    // Shows the about box; 0, or -128 when it failed.
    static int32_t showAbout();

    void deleteImageData();
    void deleteICCProfileData();

    int32_t sourceWidth() const { return m_sourceWidth; }
    int32_t sourceHeight() const { return m_sourceHeight; }
    int32_t resultWidth() const { return m_resultWidth; }
    int32_t resultHeight() const { return m_resultHeight; }
    int32_t depth() const { return m_depth; }
    char* imageData() const { return m_image.get(); }
    int32_t imageByteCount() const { return m_imageByteCount; }
    int32_t iccProfileByteCount() const { return m_iccByteCount; }
    char* pluginData() const { return m_pluginData.get(); }
    int32_t pluginDataByteCount() const { return m_pluginDataByteCount; }

private:
    // The steps of start, each in the order it runs.
    int32_t startInApplication();
    bool writeExchange(ORVO_lmrv2::PSDataStructure& exchange);
    void runProgramBehindWaitDialog(const QString& exchangePath);
    int32_t takeAnswer(ORVO_lmrv2::PSDataStructure& exchange);
    void logDocument() const;

    int32_t m_sourceWidth;
    int32_t m_sourceHeight;
    int32_t m_resultWidth;
    int32_t m_resultHeight;
    int32_t m_depth;
    int32_t m_imageByteCount = 0;
    std::unique_ptr<char[]> m_image;
    int32_t m_iccByteCount = 0;
    std::unique_ptr<char[]> m_iccProfile;
    std::string m_xmp;
    std::unique_ptr<char[]> m_pluginData;
    int32_t m_pluginDataByteCount;
    bool m_showUI;
    std::string m_imageFileName;
    QString m_hostAppName;
    QString m_hostAppVersion;
};
