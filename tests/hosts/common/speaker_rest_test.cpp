/*
 * Checks when the thread that plays notes may rest and when a note must set it going again. Each
 * case is a table of steps run in order against one SpeakerRest, with made-up times, so the quiet
 * time can be tested to the hundredth of a second without waiting.
 */
#include "hosts/common/speaker_rest.h"

#include <gtest/gtest.h>

namespace veldrox {
namespace {

// One step of the game thread: a frame's wait with the notes still to play, or a
// note queued; and what the step must answer.
struct Step {
    enum class Kind { Frame, Note } kind;
    double now;
    // Read for frames alone; a note step calls wakeForNote, which takes no arguments.
    int pending;
    bool answer;  // rest now (a frame), or let the thread go (a note)
    bool restingAfter;
};

// The object lives for the whole table, so each step's answer depends on the steps before it.
void play(const char* name, std::initializer_list<Step> steps) {
    SpeakerRest rest;
    int i = 0;
    for (const Step& step : steps) {
        const bool answer = step.kind == Step::Kind::Frame ? rest.restNow(step.pending, step.now)
                                                           : rest.wakeForNote();
        EXPECT_EQ(answer, step.answer) << name << ", step " << i;
        EXPECT_EQ(rest.resting(), step.restingAfter) << name << ", step " << i;
        ++i;
    }
}

TEST(SpeakerRest, TheThreadRestsOnlyAfterAQuietMomentAndWakesForTheNextNote) {
    using K = Step::Kind;
    constexpr double q = SpeakerRest::kQuietSeconds;
    // The answer is true just on the step that changes the state: at q + 1 the thread is already
    // resting, so restNow says false.
    play("quiet from the start", {{K::Frame, 0.0, 0, false, false},
                                  {K::Frame, q - 0.01, 0, false, false},
                                  {K::Frame, q, 0, true, true},
                                  {K::Frame, q + 1, 0, false, true},
                                  {K::Note, q + 2, 0, true, false},
                                  {K::Frame, q + 2, 1, false, false}});
    // Quiet is counted from the first frame with nothing pending, here 10.1, not from the start.
    play("notes playing keep it awake however long", {{K::Frame, 0.0, 3, false, false},
                                                      {K::Frame, 10.0, 1, false, false},
                                                      {K::Frame, 10.1, 0, false, false},
                                                      {K::Frame, 10.1 + q, 0, true, true}});
    play("a short gap in a tune starts the quiet again", {{K::Frame, 0.0, 0, false, false},
                                                          {K::Frame, q / 2, 2, false, false},
                                                          {K::Frame, q, 0, false, false},
                                                          {K::Frame, q + q / 2, 0, false, false},
                                                          {K::Frame, 2 * q, 0, true, true}});
    // The note cancels the quiet begun at 0. Counting starts afresh at the next empty frame, q, so
    // rest comes at 2q.
    play("a note queued in the quiet moment starts it again",
         {{K::Frame, 0.0, 0, false, false},
          {K::Note, q / 2, 0, false, false},
          {K::Frame, q, 0, false, false},
          {K::Frame, 2 * q - 0.01, 0, false, false},
          {K::Frame, 2 * q, 0, true, true}});
    // The earlier time becomes the new start of the quiet, so rest comes at 1.0 + q.
    play("a clock that goes back does not end the quiet early",
         {{K::Frame, 5.0, 0, false, false},
          {K::Frame, 1.0, 0, false, false},
          {K::Frame, 1.0 + q, 0, true, true}});
}

}  // namespace
}  // namespace veldrox
