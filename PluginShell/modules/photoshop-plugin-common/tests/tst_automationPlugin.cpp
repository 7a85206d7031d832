// The automation plug-in in the simulated host: after a direct filter run
// the filter's history step goes, the document takes the corrected size and
// pixels inside one history step named after the plug-in, and the plug-in
// library is released again.

#include "hostPluginTestSupport.h"

#include "photoshopPlugin/photoshopPluginExports.h"
#include "photoshopPluginCommon/replayVocabulary.h"
#include "support/stubProgramPlan.h"

#include <gtest/gtest.h>

using imageHost::fourCharCode;
using simulatedHost::Document;
using simulatedHost::Host;
using simulatedHost::HistoryStep;
using simulatedHost::Options;
using simulatedHost::PlayedEvent;

namespace {

// One host setup: the answer the program gives, the document's depth, the host's options, and
// whether that answer changes the document's size.
struct AutomationCase
{
    const char* name;
    const char* answer;
    int32_t depth;
    Options options;
    bool resized;
};

// The host's options with one behaviour changed from the default.
Options hostWith(bool Options::*behaviour, bool value = true)
{
    Options options;
    // A pointer to a bool member lets one helper set any flag of Options, as in
    // hostWith(&Options::offersWideCoordinates, false).
    options.*behaviour = value;
    return options;
}

std::vector<imageHost::TypeId> eventsOf(const std::vector<PlayedEvent>& played)
{
    // The event types in played order, so whole sequences compare with a single EXPECT.
    std::vector<imageHost::TypeId> events;
    for (const PlayedEvent& event : played)
        events.push_back(event.event);
    return events;
}

void expectImageSizeEvent(Host& host, const PlayedEvent& event, double width, double height)
{
    using simulatedHost::Enumerated;
    using simulatedHost::UnitFloat;
    // An ASSERT here ends only this helper on a wrong count, so the index checks below never read
    // past the end.
    ASSERT_EQ(event.descriptor.size(), 5u);
    const auto& keys = event.descriptor;
    EXPECT_EQ(keys[0].first, fourCharCode("Wdth"));
    EXPECT_EQ(std::get<UnitFloat>(keys[0].second).unit, fourCharCode("#Pxl"));
    EXPECT_EQ(std::get<UnitFloat>(keys[0].second).value, width);
    EXPECT_EQ(keys[1].first, fourCharCode("Hght"));
    EXPECT_EQ(std::get<UnitFloat>(keys[1].second).unit, fourCharCode("#Pxl"));
    EXPECT_EQ(std::get<UnitFloat>(keys[1].second).value, height);
    // This key has no four-character code; the host gives it a type for its string identifier,
    // which typeOf looks up.
    EXPECT_EQ(keys[2].first, host.typeOf("scaleStyles"));
    EXPECT_TRUE(std::get<bool>(keys[2].second));
    EXPECT_EQ(keys[3].first, fourCharCode("CnsP"));
    EXPECT_FALSE(std::get<bool>(keys[3].second));
    EXPECT_EQ(keys[4].first, fourCharCode("Intr"));
    EXPECT_EQ(std::get<Enumerated>(keys[4].second).type, fourCharCode("Intp"));
    EXPECT_EQ(std::get<Enumerated>(keys[4].second).value, fourCharCode("Blnr"));
}

} // namespace

TEST(AutomationPlugin, BringsTheCorrectedPictureIntoTheDocument)
{
    PluginInstallation& installation = PluginInstallation::instance();
    // The host that unloads the filter module between runs comes last: the
    // filter's hold on the library from the direct run then stays behind.
    for (const AutomationCase& run : {
             AutomationCase{"another size", "double-width", 8, Options(), true},
             AutomationCase{"same size", "same-size", 8, Options(), false},
             AutomationCase{"16 bits per channel", "double-width", 16, Options(), true},
             AutomationCase{"host without wide coordinates", "double-width", 8,
                            hostWith(&Options::offersWideCoordinates, false), true},
             AutomationCase{"host reports the replayed event again", "double-width", 8,
                            hostWith(&Options::notifiesPlayedEvents), true},
             AutomationCase{"resize runs the filter again", "double-width", 8, hostWith(&Options::resizeRunsFilter),
                            true},
             AutomationCase{"filter module unloaded between runs", "double-width", 8,
                            hostWith(&Options::unloadsFilterAfterRun), true},
         }) {
        // Every failure inside this iteration is labelled with the case name.
        SCOPED_TRACE(run.name);
        const StubProgramPlan plan(run.answer);
        Host host(run.options);
        // A 5x3 document; its depth comes from the case, so at 16 bits each row is 30 bytes.
        const Document document = patternDocument(5, 3, run.depth);
        ASSERT_TRUE(installation.startHostWith(host, document));

        EXPECT_EQ(host.runFilter(), 0);
        // The report's size reads width x height x depth of the document the program got, e.g.
        // 5x3x16.
        EXPECT_EQ(plan.report().value("size"), QString("5x3x%1").arg(run.depth));

        // Two steps remain: the opening and the plug-in's suspended step; the direct run's own
        // step is gone.
        ASSERT_EQ(host.history().size(), 2u);
        EXPECT_EQ(host.history()[1].kind, HistoryStep::SuspendedHistory);
        EXPECT_EQ(host.history()[1].name, ReplayVocabulary::kPluginMenuName);
        const imageHost::TypeId filterEvent = host.typeOf(ReplayVocabulary::kFilterEventId);
        const std::vector<PlayedEvent>& played = host.playedEvents();
        // Resized cases: width 5 becomes 10, height stays 3, and the played events are the delete,
        // the image size, then the filter event.
        if (run.resized) {
            EXPECT_EQ(host.document().width, 10);
            EXPECT_EQ(host.document().pixels, rowsTwice(document));
            ASSERT_EQ(eventsOf(played),
                      (std::vector<imageHost::TypeId>{fourCharCode("Dlt "), fourCharCode("ImgS"), filterEvent}));
            expectImageSizeEvent(host, played[1], 10, 3);
        } else {
            EXPECT_EQ(host.document().width, 5);
            // The same-size answer gives back every byte inverted.
            std::vector<uint8_t> inverted(document.pixels);
            for (uint8_t& byte : inverted)
                byte = uint8_t(~byte);
            EXPECT_EQ(host.document().pixels, inverted);
            ASSERT_EQ(eventsOf(played), (std::vector<imageHost::TypeId>{fourCharCode("Dlt "), filterEvent}));
        }
        for (const PlayedEvent& event : played) {
            EXPECT_EQ(event.dialogOption, ReplayVocabulary::kPlayDialogOption);
            EXPECT_EQ(event.result, imageHost::kNoError);
        }
        // The last played event is the filter event; its descriptor carries only the marker entry.
        const auto& marker = played.back().descriptor;
        ASSERT_EQ(marker.size(), 1u);
        EXPECT_EQ(marker[0].first, ReplayVocabulary::kMarkerKey);
        EXPECT_EQ(std::get<simulatedHost::Enumerated>(marker[0].second).type, ReplayVocabulary::kMarkerType);
        EXPECT_EQ(std::get<simulatedHost::Enumerated>(marker[0].second).value, ReplayVocabulary::kSetImage);

        // Every suite, descriptor, reference and handle the plug-ins took was given back.
        EXPECT_EQ(host.outstandingSuites(), 0);
        EXPECT_EQ(host.outstandingDescriptors(), 0);
        EXPECT_EQ(host.outstandingReferences(), 0);
        EXPECT_EQ(host.outstandingHandles(), 0);
        // Only when the host unloads the filter between runs does the direct run's hold keep the
        // library loaded; that case is last in the list.
        if (!run.options.unloadsFilterAfterRun) {
            // Every hold on the library was released again: the direct run's,
            // the automation's and the replay's.
            EXPECT_FALSE(installation.libraryLoaded());
            continue;
        }
        // Opening the exports adds one more reference, released at the end of this iteration.
        const LoadedLibraryExports library;
        EXPECT_FALSE(library.get<IsAutomationStartedFunction>("isAutomationStarted")());
        EXPECT_FALSE(library.get<CanFilterStartFunction>("canFilterStart")());
        // -1 is a sentinel; with no image handed over, the call is expected to return null.
        int32_t size = -1;
        EXPECT_EQ(library.get<GetImageDataFunction>("getImageData")(
                      library.get<GetPhotoshopPluginApplicationFunction>("getPhotoshopPluginApplication")(), &size),
                  nullptr);
    }
}

TEST(AutomationPlugin, CancelledRunLeavesTheDocumentAlone)
{
    PluginInstallation& installation = PluginInstallation::instance();
    const StubProgramPlan plan("no-answer");
    Host host;
    const Document document = patternDocument(3, 3);
    ASSERT_TRUE(installation.startHostWith(host, document));

    // The no-answer plan leads to -128 from the run, with only the opening step in history and
    // nothing played.
    EXPECT_EQ(host.runFilter(), -128);
    EXPECT_EQ(host.history().size(), 1u);
    EXPECT_TRUE(host.playedEvents().empty());
    EXPECT_EQ(host.document().pixels, document.pixels);
}

TEST(AutomationPlugin, NotifierFromStartupToShutdown)
{
    PluginInstallation& installation = PluginInstallation::instance();
    Host host;
    ASSERT_TRUE(host.loadAutomation(installation.automationPath()));
    // Loading the automation module already registers one notifier; start-up adds no second one
    // and shut-down removes it.
    EXPECT_EQ(host.notifierCount(), 1u);
    EXPECT_EQ(host.callAutomation(imageHost::kInterfaceCaller, imageHost::kStartupSelector), imageHost::kNoError);
    EXPECT_EQ(host.notifierCount(), 1u);

    EXPECT_EQ(host.callAutomation(imageHost::kInterfaceCaller, imageHost::kShutdownSelector), imageHost::kNoError);
    EXPECT_EQ(host.notifierCount(), 0u);
    // A second shut-down, an unknown selector and another caller all report no error and register
    // no notifier.
    EXPECT_EQ(host.callAutomation(imageHost::kInterfaceCaller, imageHost::kShutdownSelector), imageHost::kNoError);
    EXPECT_EQ(host.callAutomation(imageHost::kInterfaceCaller, "Unknown"), imageHost::kNoError);
    EXPECT_EQ(host.callAutomation("Another caller", imageHost::kStartupSelector), imageHost::kNoError);
    EXPECT_EQ(host.notifierCount(), 0u);
    EXPECT_EQ(host.outstandingSuites(), 0);

    // The host's own calls load the library, beside the automation plug-in, and keep it.
    EXPECT_FALSE(installation.libraryLoaded());
    EXPECT_EQ(host.callAutomation(imageHost::kHostCaller, "Any"), imageHost::kNoError);
    EXPECT_TRUE(installation.libraryLoaded());
}

TEST(AutomationPlugin, AboutBox)
{
    PluginInstallation& installation = PluginInstallation::instance();
    HostUser& user = HostUser::instance();
    Host host;
    ASSERT_TRUE(host.loadAutomation(installation.automationPath()));
    EXPECT_EQ(host.callAutomation(imageHost::kInterfaceCaller, imageHost::kAboutSelector), imageHost::kNoError);
    // HostUser closed the about box as it showed, so the call returns and the box appears once
    // among the seen windows.
    const std::vector<SeenWindow> seen = user.takeSeenWindows();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].objectName, "aboutDlg");
}
