// The codecs spread the work on one picture over the task runner installed and start no thread
// of their own: a JPEG file saved in strips, and one opened in runs between its restart markers,
// are worked on by the runner's threads only, and give the bytes and the pixels of the same work
// done on the calling thread alone.

#include "Orvo/Framework.h"

#include "ProcessFigures.h"
#include "support/Released.h"
#include "support/TaskRunners.h"
#include "support/TestFiles.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using namespace Orvo;
using namespace OrvoTest;

namespace {

using ImageHolder = std::unique_ptr<Image, Released>;
using PixelHolder = std::unique_ptr<PixelData, void (*)(PixelData*)>;

constexpr int kRunnerThreads = 3;
constexpr int kQuality = 90;

// A runner of threads of its own that notes the most threads the process had while its tasks ran.
class ThreadWatchingRunner : public OwnThreadsRunner {
public:
    ThreadWatchingRunner() : OwnThreadsRunner(kRunnerThreads) {}

    void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& task) override
    {
        OwnThreadsRunner::ParallelFor(count, [&](std::size_t index) {
            long seen = m_mostThreads.load();
            const long now = processThreadCount();
            while (now > seen && !m_mostThreads.compare_exchange_weak(seen, now)) {
            }
            task(index);
        });
    }
    long mostThreads() const { return m_mostThreads.load(); }

private:
    std::atomic<long> m_mostThreads{0};
};

} // namespace

TEST(CodecTaskRunner, TheCodecsWorkOnTheRunnerInstalledAndStartNoThreadOfTheirOwn)
{
    TemporaryFolder folder;
    // Tall enough for a dozen strips, each a restart interval of the file: a dozen runs to open.
    PixelHolder pixels(makePatternPixels(640, 1500, 3, 8), &PixelData::Destroy);
    ImageHolder image(CreateImageViewingPixelData(pixels.get()));
    ASSERT_TRUE(image);
    Dictionary options;
    options.SetValueForKey(kImageSaveOptionJPEGQuality, kQuality);

    // The work on the calling thread alone, as the default runner does it.
    const std::string alone = folder.file("alone.jpg");
    ASSERT_TRUE(image->Save(alone, kFileFormatJPEG, options, nullptr));
    ImageHolder openedAlone(LoadFullImage(alone, kFileFormatUnknown, Dictionary(), nullptr));
    ASSERT_TRUE(openedAlone);

    const auto runner = std::make_shared<ThreadWatchingRunner>();
    SetCurrentTaskRunner(runner);
    // This thread and the runner's.
    const long threadsBefore = processThreadCount();
    const std::string saved = folder.file("saved.jpg");
    ImageHolder opened;
    struct Case {
        const char* name;
        std::function<bool()> work;
    };
    const Case cases[] = {
        {"saving in strips", [&] { return image->Save(saved, kFileFormatJPEG, options, nullptr); }},
        {"opening in runs",
         [&] {
             opened.reset(LoadFullImage(alone, kFileFormatUnknown, Dictionary(), nullptr));
             return bool(opened);
         }},
    };
    for (const Case& c : cases) {
        const std::size_t tasksBefore = runner->tasksRun();
        ASSERT_TRUE(c.work()) << c.name;
        EXPECT_GE(runner->tasksRun() - tasksBefore, std::size_t(kRunnerThreads)) << c.name << ": not spread as tasks";
        EXPECT_EQ(runner->mostThreads(), threadsBefore) << c.name << ": threads besides the runner's";
    }
    EXPECT_GT(runner->threadsThatRan().size(), 1u);
    SetCurrentTaskRunner(nullptr);

    EXPECT_EQ(readBytes(saved), readBytes(alone));
    ASSERT_TRUE(opened);
    EXPECT_EQ(packedPixels(*opened->GetPixelData()), packedPixels(*openedAlone->GetPixelData()));
}
