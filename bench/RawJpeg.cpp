/*
 * Writes 8-bit RGB rows as a JPEG through libjpeg's compressor with nothing of ours in between,
 * and takes the EXIF APP1 payload back out of a JPEG file by walking its marker segments up to the
 * first scan.
 */
#include "RawJpeg.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <jpeglib.h>

void rawEncode(const Orvo::PixelData& pixels, const std::string& path, int quality, bool subsampled,
               const std::vector<unsigned char>& app1)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // A file that cannot be opened writes nothing and reports nothing.
    if (!file)
        return;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(pixels.Width());
    info.image_height = JDIMENSION(pixels.Height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // This must come after jpeg_set_defaults, which sets luma sampling to 2x2; 1x1 on all three
    // components gives 4:4:4.
    if (!subsampled) {
        for (int c = 0; c < 3; ++c) {
            info.comp_info[c].h_samp_factor = 1;
            info.comp_info[c].v_samp_factor = 1;
        }
    }
    // With an EXIF payload the JFIF APP0 marker is left out, so that APP1 follows the
    // start-of-image marker directly.
    info.write_JFIF_header = app1.empty() ? TRUE : FALSE;
    jpeg_start_compress(&info, TRUE);
    // Markers can only be written between jpeg_start_compress and the first scanline.
    if (!app1.empty())
        jpeg_write_marker(&info, JPEG_APP0 + 1, app1.data(), unsigned(app1.size()));
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = pixels.Row(int(info.next_scanline));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

std::vector<unsigned char> exifSegmentOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Segments follow the start-of-image marker until the first scan.
    std::size_t at = 2;
    while (at + 4 <= bytes.size() && bytes[at] == 0xFF && bytes[at + 1] != 0xDA) {
        // The length counts its own two bytes: a length of 16 holds 14 payload bytes, and the next
        // marker starts at payload + 14.
        const std::size_t length = std::size_t(bytes[at + 2]) << 8 | bytes[at + 3];
        const std::size_t payload = at + 4;
        if (length < 2 || payload + length - 2 > bytes.size())
            break;
        // A length of at least 8 guarantees that the six identifier bytes exist; the returned
        // payload keeps that identifier at its start.
        if (bytes[at + 1] == 0xE1 && length >= 8 && std::equal(bytes.begin() + long(payload),
                                                                bytes.begin() + long(payload) + 6,
                                                                "Exif\0\0"))
            return {bytes.begin() + long(payload), bytes.begin() + long(payload + length - 2)};
        at = payload + length - 2;
    }
    return {};
}
