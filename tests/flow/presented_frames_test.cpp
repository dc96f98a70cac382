// Every page a recorded game shows, as a window that draws only the changed boxes
// shows it, equals the same page drawn whole: in what the window holds, and in what
// it hands the display.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flow/replay_session.h"
#include "hosts/common/page_convert.h"

namespace veldrox {
namespace {

// A window's picture kept up box by box beside one drawn whole every frame.
class ComparingWindow final : public Host {
  public:
    ComparingWindow(int width, int height)
        : width_(width), height_(height), kept_(pixels()), handed_(pixels()), whole_(pixels()) {
        boxes_->setSize(width, height);
        fresh_->setSize(width, height);
    }

    double elapsed() override { return 0; }
    double startTimeOfDay() override { return 0; }
    void sleepUntil(double) override {}
    void pumpInput() override {}
    void queueNote(const Note&) override {}
    int pendingNotes() override { return 0; }

    void present(const Page& page, const AttributeColours& colours,
                 const ChangedBoxes& changed) override {
        frames_ += 1;
        const PixelColours pixels = argbColours(colours);
        for (const PixelBox& box : boxes_->update(page, pixels, changed, kept_.data(), width_)) {
            for (int y = box.top; y <= box.bottom; ++y) {
                const auto row = static_cast<std::ptrdiff_t>(y) * width_;
                std::copy(kept_.begin() + row + box.left, kept_.begin() + row + box.right + 1,
                          handed_.begin() + row + box.left);
            }
        }
        fresh_->invalidate();
        fresh_->update(page, pixels, ChangedBoxes{}, whole_.data(), width_);
        if (kept_ != whole_ && firstKeptWrong_ < 0) firstKeptWrong_ = frames_;
        if (handed_ != whole_ && firstHandedWrong_ < 0) firstHandedWrong_ = frames_;
    }

    long long frames() const { return frames_; }
    long long firstKeptWrong() const { return firstKeptWrong_; }
    long long firstHandedWrong() const { return firstHandedWrong_; }

  private:
    std::vector<std::uint32_t> pixels() const {
        return std::vector<std::uint32_t>(static_cast<std::size_t>(width_) * height_, 0);
    }

    int width_, height_;
    std::unique_ptr<PagePicture> boxes_ = std::make_unique<PagePicture>();
    std::unique_ptr<PagePicture> fresh_ = std::make_unique<PagePicture>();
    // The picture drawn box by box; what of it went to the display; drawn whole.
    std::vector<std::uint32_t> kept_, handed_, whole_;
    long long frames_ = 0;
    long long firstKeptWrong_ = -1;
    long long firstHandedWrong_ = -1;
};

TEST(PresentedFrames, EveryFrameOfTheRecordedGamesEqualsTheWholePageDrawnAgain) {
    struct Case {
        const char* game;
        // Pictures larger and smaller than the page, each with mixed rows and columns.
        int width, height;
    };
    const Case cases[] = {
        {"bonus_level.vdr", 800, 600},
        {"custom_game.vdr", 560, 420},
        {"three_levels.vdr", 1000, 750},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto replay = Replay::open(std::string(VELDROX_REPLAY_DIR) + "/" + c.game, error);
        ASSERT_TRUE(replay) << error;
        ComparingWindow window(c.width, c.height);
        ReplayHost::Options options;
        options.output = &window;
        const ReplayResult result = replay->play(options);
        EXPECT_EQ(result.outcome, ReplayOutcome::Matched) << c.game << ": " << result.message;
        EXPECT_GT(window.frames(), 1000) << c.game;
        EXPECT_EQ(window.firstKeptWrong(), -1) << c.game << ": the first frame that differs";
        EXPECT_EQ(window.firstHandedWrong(), -1) << c.game << ": the first frame handed wrong";
    }
}

}  // namespace
}  // namespace veldrox
