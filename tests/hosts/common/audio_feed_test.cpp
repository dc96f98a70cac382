// The feed that keeps sound a lead ahead of an output playing by its own clock.
#include "hosts/common/audio_feed.h"

#include <gtest/gtest.h>

namespace veldrox {
namespace {

// 1000 samples a second keep the figures readable: a lead of 50 samples, a margin
// of 10, and at most 1000 samples let go by after a stall.
AudioFeed makeFeed() {
    return AudioFeed(1000, 0.05, 0.01, 1.0);
}

using Batch = AudioFeed::Batch;

TEST(AudioFeed, BatchesFollowTheOutputALeadAhead) {
    struct Step {
        std::int64_t outputFrame;
        Batch batch;
    };
    const Step steps[] = {
        // The first batch starts a margin ahead and fills up to the lead.
        {5000, {0, 5010, 40}},
        // Each later one continues where the last ended, up to the lead again.
        {5017, {0, 5050, 17}},
        {5033, {0, 5067, 16}},
        // Asked again before the output moved, there is nothing to make.
        {5033, {0, 5083, 0}},
        // However little or much the output moved, the lead is topped up again.
        {5040, {0, 5083, 7}},
        {5070, {0, 5090, 30}},
    };
    AudioFeed feed = makeFeed();
    for (const auto& step : steps) {
        const Batch batch = feed.next(step.outputFrame);
        EXPECT_EQ(batch, step.batch) << "at " << step.outputFrame << ": skip " << batch.skip
                                     << " start " << batch.start << " count " << batch.count;
    }
}

TEST(AudioFeed, AStallLetsTheSoundOfItsTimeGoBy) {
    struct Case {
        std::int64_t resumeAt;
        Batch batch;
    };
    const Case cases[] = {
        // The feed has made sound up to frame 1050. Resumed just inside the margin,
        // the few samples that could no longer arrive in time are skipped.
        {1045, {5, 1055, 40}},
        // A stall of 300 samples past the lead: everything due meanwhile goes by.
        {1350, {310, 1360, 40}},
        // A stall far beyond the longest gap lets only that much go by.
        {9000, {1000, 9010, 40}},
    };
    for (const auto& c : cases) {
        AudioFeed feed = makeFeed();
        ASSERT_EQ(feed.next(1000), (Batch{0, 1010, 40}));
        const Batch batch = feed.next(c.resumeAt);
        EXPECT_EQ(batch, c.batch) << "resumed at " << c.resumeAt << ": skip " << batch.skip
                                  << " start " << batch.start << " count " << batch.count;
    }
}

TEST(AudioFeed, AnOutputWhoseClockWentBackStartsAfresh) {
    AudioFeed feed = makeFeed();
    ASSERT_EQ(feed.next(1000), (Batch{0, 1010, 40}));
    ASSERT_EQ(feed.next(1020), (Batch{0, 1050, 20}));
    // Still within the lead of what was made: nothing is made twice.
    EXPECT_EQ(feed.next(1020), (Batch{0, 1070, 0}));
    EXPECT_EQ(feed.next(200), (Batch{0, 210, 40}));
    EXPECT_EQ(feed.next(0), (Batch{0, 10, 40}));
}

TEST(AudioFeed, TheSampleRateSetsTheLengths) {
    AudioFeed feed(48000, 0.05, 0.01, 1.0);
    EXPECT_EQ(feed.next(0), (Batch{0, 480, 1920}));
    EXPECT_EQ(feed.next(800), (Batch{0, 2400, 800}));
    EXPECT_EQ(feed.next(200000), (Batch{48000, 200480, 1920}));
}

}  // namespace
}  // namespace veldrox
