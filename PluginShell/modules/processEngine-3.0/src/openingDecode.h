#pragma once

#include "Orvo/FileFormat.h"
#include "Orvo/ImageIO.h"
#include "Orvo/Status.h"

#include <QString>

#include <string>
#include <thread>

namespace Orvo {
class Image;
} // namespace Orvo

// What a picture file opens from: the file, opened once for every decode of
// the picture, its format read from its content, and the picture decoded for
// its opening: a JPEG reduced to the size of its first preview, another file
// whole. Null picture when the file does not open or decode; the status says
// why.
struct OpeningPicture
{
    Orvo::PictureFile file;
    Orvo::FileFormat format = Orvo::kFileFormatUnknown;
    // The caller's to release.
    Orvo::Image* image = nullptr;
    Orvo::StatusTemplate status;

    // Opens the file at `path` and reads its format, without decoding.
    static OpeningPicture open(const std::string& path);
    // Decodes the picture of the file opened.
    void decode();
};

// The opening decode of a file begun on a thread of its own as soon as its
// name is known, while the program gets ready to show the picture: the file
// is opened at once, so the picture is that of the file named then, whatever
// becomes of its path. Going away waits for the thread and releases a picture
// nobody took.
class COpeningDecode
{
public:
    explicit COpeningDecode(const QString& path);
    ~COpeningDecode();
    COpeningDecode(const COpeningDecode&) = delete;
    COpeningDecode& operator=(const COpeningDecode&) = delete;

    const QString& path() const { return m_path; }
    // Waits for the decode to end and hands its picture over; once only.
    OpeningPicture take();

private:
    const QString m_path;
    // Decoded by the thread, read once it has ended.
    OpeningPicture m_picture;
    std::thread m_thread;
};
