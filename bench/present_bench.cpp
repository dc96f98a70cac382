// The host's share of presenting a frame: turning the boxes that changed since the
// last frame into window pixels at the picture's size.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "hosts/common/page_convert.h"
#include "hosts/headless/headless_host.h"
#include "level_one_play.h"

namespace veldrox {
namespace {

AttributeColours someColours() {
    AttributeColours colours{};
    for (int i = 0; i < 16; ++i) {
        colours[i] = {static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(255 - i * 16),
                      static_cast<std::uint8_t>(i * 7)};
    }
    return colours;
}

// A busy picture: neighbouring pixels of different attributes.
std::unique_ptr<Page> patternPage() {
    auto page = std::make_unique<Page>();
    for (int i = 0; i < kPagePixels; ++i) {
        (*page)[i] = static_cast<std::uint8_t>((i * 7 + i / kScreenWidth) & 15);
    }
    return page;
}

// A window picture of the height given as the benchmark's argument, at 4:3.
struct Window {
    explicit Window(int height)
        : width(height * 4 / 3), pixels(static_cast<std::size_t>(width) * height) {
        picture->setSize(width, height);
    }
    const PagePicture::Written& update(const Page& page, const PixelColours& colours,
                                       const ChangedBoxes& changed = {}) {
        return picture->update(page, colours, changed, pixels.data(), width);
    }
    int width;
    std::vector<std::uint32_t> pixels;
    std::unique_ptr<PagePicture> picture = std::make_unique<PagePicture>();
};

void BM_ConvertWholePageUnscaled(benchmark::State& state) {
    const auto page = patternPage();
    const AttributeColours colours = someColours();
    std::vector<std::uint32_t> pixels(kPagePixels);
    for (auto _ : state) {
        convertPage(*page, colours, pixels.data(), kScreenWidth);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ConvertWholePageUnscaled);

// A frame without a change: nothing to do.
void BM_PresentUnchangedPage(benchmark::State& state) {
    const auto page = patternPage();
    const PixelColours colours = argbColours(someColours());
    Window window(static_cast<int>(state.range(0)));
    window.update(*page, colours);
    for (auto _ : state) benchmark::DoNotOptimize(window.update(*page, colours).count);
}
BENCHMARK(BM_PresentUnchangedPage)->Arg(960);

// A frame of play: a ball of 16 x 16 pixels moved down by one row.
void BM_PresentMovedBall(benchmark::State& state) {
    auto page = patternPage();
    const PixelColours colours = argbColours(someColours());
    Window window(static_cast<int>(state.range(0)));
    window.update(*page, colours);
    int top = 0;
    for (auto _ : state) {
        top = (top + 1) % (kScreenHeight - 16);
        for (int row = top; row < top + 16; ++row) {
            for (int x = 200; x < 216; ++x) (*page)[row * kScreenWidth + x] ^= 1;
        }
        ChangedBoxes changed;
        changed.add({200, top, 215, top + 15});
        benchmark::DoNotOptimize(window.update(*page, colours, changed).count);
    }
}
BENCHMARK(BM_PresentMovedBall)->Arg(960)->Arg(1080)->Arg(2160);

// A full redraw (after a change of size, or a page drawn whole), beside the floors of
// the same size below.
void BM_PresentWholePage(benchmark::State& state) {
    const auto page = patternPage();
    const PixelColours colours = argbColours(someColours());
    Window window(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(window.update(*page, colours, ChangedBoxes::whole()).count);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PresentWholePage)->Arg(960)->Arg(1080)->Arg(2160);

// The floors of a full redraw: every pixel of a picture of that size written once,
// by the C library (memset) and by a plain loop of stores.
void BM_WriteFloorMemset(benchmark::State& state) {
    Window window(static_cast<int>(state.range(0)));
    std::uint8_t value = 0;
    for (auto _ : state) {
        std::memset(window.pixels.data(), ++value, window.pixels.size() * sizeof(std::uint32_t));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WriteFloorMemset)->Arg(960)->Arg(1080)->Arg(2160);

void BM_WriteFloorStoreLoop(benchmark::State& state) {
    Window window(static_cast<int>(state.range(0)));
    std::uint32_t value = 0;
    for (auto _ : state) {
        value += 1;
        std::uint32_t* out = window.pixels.data();
        const std::size_t count = window.pixels.size();
        // One 32-bit store a pixel: the barrier keeps the compiler from making it a
        // memset or wider stores.
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = value;
            asm volatile("" : : "r"(out) : "memory");
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WriteFloorStoreLoop)->Arg(960)->Arg(1080)->Arg(2160);

// The dearest frame: new colours (a palette effect), so every row is drawn again.
void BM_PresentNewColours(benchmark::State& state) {
    const auto page = patternPage();
    PixelColours colours = argbColours(someColours());
    Window window(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        colours[1] ^= 0x00000001u;
        benchmark::DoNotOptimize(window.update(*page, colours).count);
    }
}
BENCHMARK(BM_PresentNewColours)->Arg(480)->Arg(960)->Arg(1080)->Arg(2160);

// A colour that blinks (the gun's, say): one attribute that only a 16 x 16 box shows
// changes colour every frame, on a page of the other attributes.
void BM_PresentOneColourBlinks(benchmark::State& state) {
    auto page = patternPage();
    for (auto& pixel : *page) pixel = pixel == 14 ? 13 : pixel;
    for (int row = 100; row < 116; ++row) {
        for (int x = 300; x < 316; ++x) (*page)[row * kScreenWidth + x] = 14;
    }
    PixelColours colours = argbColours(someColours());
    Window window(static_cast<int>(state.range(0)));
    window.update(*page, colours);
    for (auto _ : state) {
        colours[14] ^= 0x00000001u;
        benchmark::DoNotOptimize(window.update(*page, colours).count);
    }
}
BENCHMARK(BM_PresentOneColourBlinks)->Arg(1080);

// A colour that changes every frame while no pixel of the page shows it (a register
// a palette effect cycles for balls not on the field), with a ball's box drawn each
// frame elsewhere.
void BM_PresentUnshownColourChanges(benchmark::State& state) {
    auto page = patternPage();
    for (auto& pixel : *page) pixel = pixel == 3 ? 2 : pixel;
    PixelColours colours = argbColours(someColours());
    Window window(static_cast<int>(state.range(0)));
    window.update(*page, colours);
    ChangedBoxes ball;
    ball.add({200, 150, 215, 165});
    for (auto _ : state) {
        colours[3] ^= 0x00000001u;
        benchmark::DoNotOptimize(window.update(*page, colours, ball).count);
    }
}
BENCHMARK(BM_PresentUnshownColourChanges)->Arg(960);

// The headless host, with the page shown as a window of that height shows it.
class ShownHost final : public Host {
  public:
    explicit ShownHost(int height) : window_(height) {}
    double elapsed() override { return inner.elapsed(); }
    double startTimeOfDay() override { return inner.startTimeOfDay(); }
    void sleepUntil(double t) override { inner.sleepUntil(t); }
    void present(const Page& page, const AttributeColours& colours,
                 const ChangedBoxes& changed) override {
        benchmark::DoNotOptimize(window_.update(page, argbColours(colours), changed).count);
        inner.present(page, colours, changed);
    }
    void pumpInput() override { inner.pumpInput(); }
    void queueNote(const Note& note) override { inner.queueNote(note); }
    int pendingNotes() override { return inner.pendingNotes(); }
    HeadlessHost inner;

  private:
    Window window_;
};

// A whole frame of play on level 1 (the balls moving, the player moving and firing),
// its present to a window of that height included.
void BM_FrameOfPlayLevelOneShown(benchmark::State& state) {
    ShownHost host(static_cast<int>(state.range(0)));
    playLevelOneFrames(state, host.inner, host);
}
BENCHMARK(BM_FrameOfPlayLevelOneShown)->Arg(960)->Arg(1080);

}  // namespace
}  // namespace veldrox
