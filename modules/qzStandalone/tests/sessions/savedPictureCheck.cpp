// savedPictureCheck: judges the pictures a session saved against a render of
// our own, made here with the correction engine alone, of the state the
// session's engine reported.
//
//     savedPictureCheck <report> <original> <JPEG quality> <saved>...
//
// The report holds the engine's result state (getResultState) between the
// lines "result state begins" and "result state ends". The original picture
// is rendered with that state at full size and written as a JPEG of the
// given quality, as a save does; each saved picture must have the render's
// size, differ from it by at most one level on average, and keep the
// original's camera make, model and lens, the time it was taken and where
// (its GPS data, read by the metadata library on its own). Exit code 0 when
// all hold, 1 when one does not, 2 when the check cannot be made.

#include "Orvo/Agent.h"
#include "Orvo/Corrections.h"
#include "Orvo/Engine.h"
#include "Orvo/Exif.h"
#include "Orvo/Filter.h"
#include "Orvo/Image.h"
#include "Orvo/ImageIO.h"
#include "Orvo/LuaSerializer.h"
#include "Orvo/PixelData.h"
#include "Orvo/Target.h"

#include <exiv2/exiv2.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

const double kMostMeanDifference = 1.0;

struct Released
{
    void operator()(Orvo::Object* object) const
    {
        if (object)
            object->Release();
    }
};
using ImageHandle = std::unique_ptr<Orvo::Image, Released>;

struct Destroyed
{
    void operator()(Orvo::PixelData* block) const { Orvo::PixelData::Destroy(block); }
};
using PixelHandle = std::unique_ptr<Orvo::PixelData, Destroyed>;

int cannotCheck(const std::string& why)
{
    std::fprintf(stderr, "cannot check: %s\n", why.c_str());
    return 2;
}

// The lines between the two markers of the report, without their CR.
bool readResultState(const std::string& reportPath, std::string* state)
{
    std::ifstream report(reportPath);
    std::string line;
    bool inside = false;
    bool ended = false;
    while (std::getline(report, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == "result state begins") {
            inside = true;
            state->clear();
        } else if (line == "result state ends" && inside) {
            inside = false;
            ended = true;
        } else if (inside) {
            *state += line + "\n";
        }
    }
    return ended;
}

ImageHandle load(const std::string& path)
{
    Orvo::Dictionary options;
    options.SetValueForKey(Orvo::kImageLoadOptionEXIFData, true);
    Orvo::StatusTemplate status;
    return ImageHandle(Orvo::LoadFullImage(path, Orvo::kFileFormatUnknown, options, &status));
}

// The parameters a final render of the state takes: the points join the
// parameters as the engine's keystoning step reads them, and the output
// keeps the picture's own colour profile.
bool renderParameters(const std::string& state, Orvo::Dictionary* parameters, std::string* why)
{
    const Orvo::LuaSerializer serializer(0);
    const Orvo::Value result = serializer.Read("result", state);
    const Orvo::Value points = serializer.Read("keystoningPoints", state);
    bool isDictionary = false;
    bool isArray = false;
    *parameters = result.AsDictionary(&isDictionary);
    const Orvo::ValueArray& coordinates = points.AsValueArray(&isArray);
    if (!isDictionary || !isArray) {
        *why = "the report's state is not readable";
        return false;
    }
    // Before the keystoning step, volume and lens corrections move the
    // points; this check renders the points on the original's own geometry.
    for (const char* moving : {"AnamorphosisActive", "DistortionActive"}) {
        if (parameters->GetValueForKey(moving).AsBool()) {
            *why = std::string("the state has ") + moving + ", which this check does not render";
            return false;
        }
    }
    if (coordinates.Count() == 0) {
        parameters->RemoveValueForKey("KeystoningPoints");
        parameters->RemoveValueForKey("KeystoningMode");
    } else {
        parameters->SetValueForKey("KeystoningPoints", coordinates);
    }
    parameters->SetValueForKey("OutputICCProfile", "AsShot");
    parameters->SetValueForKey("HistogramActive", false);
    return true;
}

// The original rendered with the parameters, at full size, 8 bits a sample.
PixelHandle render(Orvo::Image* original, const Orvo::Dictionary& parameters)
{
    Orvo::Agent agent(original);
    Orvo::Filter* filter = new Orvo::Filter;
    Orvo::Target* target = agent.AddTarget(Orvo::kCorrectionModeFinal, parameters, filter);
    filter->Release();
    int width = 0;
    int height = 0;
    if (!target || !target->ComputeScaledOutputSize(0, &width, &height))
        return nullptr;
    PixelHandle block(Orvo::PixelData::Create(Orvo::kSampleTypeUInt8, Orvo::kSampleLayoutRGBInterleaved, width, height));
    if (!block || block->IsInvalid() || !target->ComputeScaledOutputImage(block.get(), 0, nullptr))
        return nullptr;
    return block;
}

bool writeJpeg(const Orvo::PixelData& pixels, const std::string& path, int quality)
{
    ImageHandle image(Orvo::CreateImageFromPixelData(&pixels));
    Orvo::Dictionary options;
    options.SetValueForKey(Orvo::kImageSaveOptionJPEGQuality, quality);
    Orvo::StatusTemplate status;
    return image && image->Save(path, Orvo::kFileFormatJPEG, options, &status);
}

// The mean absolute difference over every sample; negative when the two
// pictures differ in size or kind.
double meanDifference(const Orvo::PixelData& a, const Orvo::PixelData& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.ChannelCount() != b.ChannelCount()
        || a.SampleType() != Orvo::kSampleTypeUInt8 || b.SampleType() != Orvo::kSampleTypeUInt8)
        return -1;
    const std::size_t rowSamples = static_cast<std::size_t>(a.Width()) * a.ChannelCount();
    double sum = 0;
    for (int y = 0; y < a.Height(); ++y) {
        const unsigned char* first = a.Row(y);
        const unsigned char* second = b.Row(y);
        for (std::size_t i = 0; i < rowSamples; ++i)
            sum += std::abs(int(first[i]) - int(second[i]));
    }
    return sum / (double(rowSamples) * a.Height());
}

std::string text(const Orvo::Image& image, const char* key)
{
    return image.GetExif() ? image.GetExif()->GetValue(key).AsString() : std::string();
}

// Every GPS tag of the file as "key=value" lines; empty when it has none.
std::string gpsText(const std::string& path)
{
    std::string text;
    try {
        auto image = Exiv2::ImageFactory::open(path);
        image->readMetadata();
        for (const Exiv2::Exifdatum& datum : image->exifData()) {
            if (datum.groupName() == "GPSInfo")
                text += datum.key() + "=" + datum.toString() + "\n";
        }
    } catch (const std::exception& error) {
        text = std::string("unreadable: ") + error.what();
    }
    return text;
}

// Whether the saved picture matches the reference and keeps the camera.
bool judge(const std::string& path, const Orvo::Image& reference, const Orvo::Image& original,
           const std::string& originalGps)
{
    ImageHandle saved = load(path);
    if (!saved || !saved->GetPixelData()) {
        std::printf("FAIL %s: not readable\n", path.c_str());
        return false;
    }
    bool good = true;
    const double difference = meanDifference(*saved->GetPixelData(), *reference.GetPixelData());
    if (difference < 0) {
        std::printf("FAIL %s: %ux%u, the render is %ux%u\n", path.c_str(), saved->Width(), saved->Height(),
                    reference.Width(), reference.Height());
        good = false;
    } else {
        const bool close = difference <= kMostMeanDifference;
        std::printf("%s %s: mean difference from the render %.3f levels\n", close ? "ok" : "FAIL", path.c_str(),
                    difference);
        good = close;
    }
    for (const char* key : {Orvo::Exif::kMetaDataMakerKey, Orvo::Exif::kMetaDataModelKey,
                            Orvo::Exif::kMetaDataLensModelKey, Orvo::Exif::kMetaDataDateTimeOriginalKey}) {
        const std::string kept = text(*saved, key);
        const bool same = kept == text(original, key);
        std::printf("%s %s: %s \"%s\"\n", same ? "ok" : "FAIL", path.c_str(), key, kept.c_str());
        good = good && same;
    }
    const std::string gps = gpsText(path);
    const bool sameGps = gps == originalGps;
    std::printf("%s %s: GPS data\n%s", sameGps ? "ok" : "FAIL", path.c_str(), gps.c_str());
    return good && sameGps;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5)
        return cannotCheck("usage: savedPictureCheck <report> <original> <JPEG quality> <saved>...");
    std::string state;
    if (!readResultState(argv[1], &state))
        return cannotCheck(std::string("no result state in ") + argv[1]);
    const int quality = std::atoi(argv[3]);
    if (quality < 1 || quality > 100)
        return cannotCheck(std::string("not a JPEG quality: ") + argv[3]);

    Orvo::Engine::Configuration configuration;
    if (!Orvo::Engine::Initialize(configuration))
        return cannotCheck("the correction engine does not start");
    Orvo::Engine::RegisterCorrection(Orvo::DistortionCorrection::CreateV2());
    Orvo::Engine::RegisterCorrection(new Orvo::Keystoning);

    int verdict = 0;
    {
        ImageHandle original = load(argv[2]);
        Orvo::Dictionary parameters;
        std::string why;
        if (!original)
            verdict = cannotCheck(std::string("the original is not readable: ") + argv[2]);
        else if (text(*original, Orvo::Exif::kMetaDataMakerKey).empty()
                 || text(*original, Orvo::Exif::kMetaDataLensModelKey).empty())
            verdict = cannotCheck("the original names no camera or lens to keep");
        else if (!renderParameters(state, &parameters, &why))
            verdict = cannotCheck(why);

        PixelHandle rendered;
        if (verdict == 0 && !(rendered = render(original.get(), parameters)))
            verdict = cannotCheck("the engine does not render the state");
        const std::string referencePath = std::string(argv[2]) + ".reference.jpg";
        if (verdict == 0 && !writeJpeg(*rendered, referencePath, quality))
            verdict = cannotCheck("the render cannot be written");
        rendered.reset();
        ImageHandle reference = verdict == 0 ? load(referencePath) : nullptr;
        if (verdict == 0 && !reference)
            verdict = cannotCheck("the written render is not readable");
        // Every picture is judged, so that the output names every fault.
        bool allGood = verdict == 0;
        for (int i = 4; verdict == 0 && i < argc; ++i)
            allGood = judge(argv[i], *reference, *original, gpsText(argv[2])) && allGood;
        if (verdict == 0 && !allGood)
            verdict = 1;
    }
    Orvo::Engine::Finalize();
    return verdict;
}
