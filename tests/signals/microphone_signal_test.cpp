/*
 * Checks how a program id finds its meeting-app row, how a set of recording programs folds into
 * two flags, and how a live MicrophoneSignal turns reports into flags, holders, log lines and
 * callback calls. The table tests call static functions, while the fixture tests feed the signal
 * through the fake audio inputs. State set before start() is read by the start itself; later
 * changes come through report() or as the answer to refresh(). After stop(), reports and refreshes
 * change nothing until the next start().
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/fake/fake_audio_inputs.h"
#include "platform/fake/log_capture.h"
#include "signals/meeting_app.h"
#include "signals/microphone_signal.h"

namespace quillet {
namespace {

using Record = MicrophoneSignal::Record;
using Flags = MicrophoneSignal::Flags;

// One program may carry several ids, and the first is the one holders() names: {"us.zoom.xos",
// "zoom"} is listed as us.zoom.xos.
AudioInputClient client(std::vector<std::string> ids, std::optional<bool> takesInput = true)
{
    return {std::move(ids), takesInput};
}

TEST(MeetingApp, MatchesWholeIdsOrAtADotCaseAside)
{
    struct Case {
        const char* id;
        const char* row; // nullptr: no row
    };
    // A row matches when its key is the whole id or is followed by a dot. "us.zoom.xos.helper"
    // continues with a dot and matches, while "us.zoom.xosx" continues with a letter and does not.
    const std::vector<Case> cases {
        {"us.zoom.xos", "Zoom"},
        {"us.zoom.xos.helper", "Zoom"},
        {"us.zoom.xosx", nullptr},
        {"US.ZOOM.XOS", "Zoom"},
        {"com.hnc.discord", "Discord"},
        {"zoom", "Zoom"},
        {"zoom.real", "Zoom"},
        {"zoomer", nullptr},
        {"teams-for-linux", "Microsoft Teams"},
        {"firefox-esr", "Firefox"},
        {"Discord", "Discord"},
        {"telegram-deskto", nullptr}, // a 15-character process name is no name
        {"signal-desktop", "Signal"},
        {"com.google.Chrome", "Chrome"},
        {"chrome", "Chrome"},
        {"chromium", "Chromium"},
        {"com.apple.WebKit.GPU", "Safari"},
        {"company.thebrowser.dia", "Arc and Dia"},
        {"parecord", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const MeetingApp* found = MeetingApp::find(c.id);
        // The message may read found->name because gtest evaluates it only on failure, and here
        // failure means that found is not null. The last branch needs a row as well, so a missing
        // one is caught before it.
        if (!c.row)
            EXPECT_EQ(found, nullptr) << c.id << " matched " << found->name;
        else if (!found)
            ADD_FAILURE() << c.id << " matched nothing";
        else
            EXPECT_STREQ(found->name, c.row) << c.id;
    }
}

TEST(MeetingApp, TheTableKeepsItsRowsInOrder)
{
    const auto& all = MeetingApp::all();
    // This has to be an ASSERT, since the fixed indexes below would read past the end of a shorter
    // table.
    ASSERT_EQ(all.size(), 28u);
    EXPECT_STREQ(all.front().name, "Zoom");
    EXPECT_STREQ(all[14].name, "Around");
    EXPECT_STREQ(all[15].name, "Chrome");
    EXPECT_STREQ(all.back().name, "Zen");
    // Browsers fill the tail of the table from index 15 on. A row added above them moves that
    // border and the numbers here with it.
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i].isBrowser, i >= 15) << all[i].name;
}

TEST(MicrophoneSignal, FoldRulesInTheirOrder)
{
    const Record meeting {true, false, true};
    const Record speech {true, true, false};
    const Record recorder {true, false, false};
    const Record idle {false, false, true};
    const Record unreadable {std::nullopt, false, false};
    struct Case {
        const char* name;
        bool inputRuns;
        bool hasOthers;
        std::vector<Record> records;
        Flags expected;
    };
    // Earlier rules win. A stopped device gives neither flag, then an empty list or an unreadable
    // program counts as in use, then a recording meeting app does. Speech-only needs every
    // recording program to be speech, so the idle meeting app does not spoil it but the plain
    // recorder does.
    const std::vector<Case> cases {
        {"nothing runs", false, true, {meeting}, {false, false}},
        {"a running device and no other program", true, false, {}, {true, false}},
        {"unreadable program", true, true, {recorder, unreadable}, {true, false}},
        {"meeting app", true, true, {meeting}, {true, false}},
        {"dictation only", true, true, {speech, idle}, {false, true}},
        {"dictation and a meeting app", true, true, {speech, meeting}, {true, false}},
        {"dictation and a plain recorder", true, true, {speech, recorder}, {false, false}},
        {"a plain recorder", true, true, {recorder}, {false, false}},
        {"a meeting app that records nothing", true, true, {idle}, {false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MicrophoneSignal::foldHolders(c.inputRuns, c.hasOthers, c.records), c.expected) << c.name;
}

class MicrophoneSignalTest : public ::testing::Test {
protected:
    void start()
    {
        signal.start([this](bool inUse) { told.push_back(inUse); });
    }
    std::vector<QString> lines() const { return logs.messages(QStringLiteral("smartPause")); }

    LogCapture logs;
    // Declared before the signal, whose initializer takes it.
    std::shared_ptr<FakeAudioInputs> inputs = std::make_shared<FakeAudioInputs>();
    MicrophoneSignal signal {inputs};
    std::vector<bool> told;
};

TEST_F(MicrophoneSignalTest, AMeetingAppAlreadyRecordingIsToldDuringTheStart)
{
    inputs->setState({true, {client({"org.example.notes"}, false), client({"us.zoom.xos", "zoom"})}});
    start();
    EXPECT_TRUE(signal.isInUse());
    EXPECT_EQ(told, std::vector<bool> {true});
    // The notes program takes no input, so it is neither a holder nor part of the count of 1 in
    // the log line.
    EXPECT_EQ(signal.holders(), (std::vector<MicrophoneSignal::Holder> {{"us.zoom.xos", true}}));
    EXPECT_EQ(lines(),
        (std::vector<QString> {"Microphone held by 1 other apps: <private>", "Microphone in use by a meeting app"}));
}

TEST_F(MicrophoneSignalTest, DictationAloneIsSpeechOnlyAndToldFalse)
{
    start();
    inputs->report({true, {client({"com.apple.CoreSpeech"})}});
    EXPECT_FALSE(signal.isInUse());
    EXPECT_TRUE(signal.isSpeechOnly());
    // The callback runs although in-use stays false, because the speech-only flag changed.
    EXPECT_EQ(told, std::vector<bool> {false});
    EXPECT_TRUE(logs.contains(QStringLiteral("smartPause"), QStringLiteral("Microphone used by speech services only")));

    inputs->report({true, {client({"com.apple.CoreSpeech"}), client({"Discord"})}});
    EXPECT_TRUE(signal.isInUse());
    EXPECT_FALSE(signal.isSpeechOnly());
    EXPECT_EQ(told, (std::vector<bool> {false, true}));
}

TEST_F(MicrophoneSignalTest, AProgramWithoutIdsIsHeldUnderTheStandInName)
{
    start();
    inputs->report({true, {client({})}});
    EXPECT_EQ(signal.holders(), (std::vector<MicrophoneSignal::Holder> {{"(no bundle id)", false}}));
    EXPECT_FALSE(signal.isInUse());
    EXPECT_TRUE(told.empty()); // still free for a call: nothing changed
}

TEST_F(MicrophoneSignalTest, RefreshTakesWhatTheServerAnswersInTime)
{
    start();
    inputs->answerOnReread = AudioInputState {true, {client({"slack"})}};
    signal.refresh();
    // The signal hands its own time limit to the inputs.
    EXPECT_EQ(inputs->lastLimit, Duration::milliseconds(200));
    EXPECT_TRUE(signal.isInUse());

    // A late answer keeps the last known state.
    inputs->answerOnReread.reset();
    signal.refresh();
    EXPECT_TRUE(signal.isInUse());
    EXPECT_EQ(told, std::vector<bool> {true});
}

TEST_F(MicrophoneSignalTest, StopClearsTellsNobodyAndIgnoresLateReports)
{
    inputs->setState({true, {client({"zoom"})}});
    start();
    signal.stop();
    EXPECT_FALSE(signal.isInUse());
    EXPECT_TRUE(signal.holders().empty());
    EXPECT_FALSE(inputs->isStarted());
    inputs->report({true, {client({"zoom"})}});
    signal.refresh();
    // A stopped signal does not even ask the server.
    EXPECT_EQ(inputs->rereads, 0);
    EXPECT_EQ(told, std::vector<bool> {true});
    signal.stop();

    // A second start keeps the first callback.
    start();
    signal.start([](bool) { FAIL() << "the second callback was kept"; });
    inputs->report({});
    // One true from each effective start, because stop() had cleared the state, then false from
    // the empty report, still through the first callback.
    EXPECT_EQ(told, (std::vector<bool> {true, true, false}));
}

} // namespace
} // namespace quillet
