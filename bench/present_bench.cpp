// The host's share of presenting a frame: finding the rows that changed since the
// last frame and turning them into window pixels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/page_convert.h"

namespace veldrox {
namespace {

AttributeColours egaLikeColours() {
    AttributeColours colours{};
    for (int i = 0; i < 16; ++i) {
        colours[i] = {static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(255 - i * 16),
                      static_cast<std::uint8_t>(i * 7)};
    }
    return colours;
}

// A busy picture: every pixel a different attribute from its neighbours.
std::unique_ptr<Page> patternPage() {
    auto page = std::make_unique<Page>();
    for (int i = 0; i < kPagePixels; ++i)
        (*page)[i] = static_cast<std::uint8_t>((i * 7 + i / 640) & 15);
    return page;
}

void BM_ConvertWholePage(benchmark::State& state) {
    const auto page = patternPage();
    const AttributeColours colours = egaLikeColours();
    std::vector<std::uint32_t> pixels(kPagePixels);
    for (auto _ : state) {
        convertPage(*page, colours, pixels.data(), kScreenWidth);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kPagePixels * 4);
}
BENCHMARK(BM_ConvertWholePage);

// The frame of a page that is copied but did not change: the comparison finds nothing.
void BM_ChangedRowsIdle(benchmark::State& state) {
    const auto before = patternPage();
    const auto after = patternPage();
    for (auto _ : state) benchmark::DoNotOptimize(changedRows(*before, *after));
}
BENCHMARK(BM_ChangedRowsIdle);

// A frame of play: a ball of 20 rows moved, so its rows are compared, converted and kept.
void BM_FrameWithMovedBall(benchmark::State& state) {
    auto shown = patternPage();
    auto next = patternPage();
    const ArgbColours argb = argbColours(egaLikeColours());
    std::vector<std::uint32_t> pixels(kPagePixels);
    int y = 0;
    for (auto _ : state) {
        y = (y + 1) % (kScreenHeight - 20);
        for (int row = y; row < y + 20; ++row) (*next)[row * kScreenWidth + 200] ^= 1;
        const RowSpan rows = changedRows(*shown, *next);
        convertRows(*next, argb, rows.first, rows.count, pixels.data() + rows.first * kScreenWidth,
                    kScreenWidth);
        std::copy_n(next->begin() + rows.first * kScreenWidth, rows.count * kScreenWidth,
                    shown->begin() + rows.first * kScreenWidth);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameWithMovedBall);

// The worst frame: every row changed (a palette flash or a new page).
void BM_FrameAllChanged(benchmark::State& state) {
    auto shown = std::make_unique<Page>();
    const auto next = patternPage();
    const ArgbColours argb = argbColours(egaLikeColours());
    std::vector<std::uint32_t> pixels(kPagePixels);
    for (auto _ : state) {
        shown->fill(0);
        const RowSpan rows = changedRows(*shown, *next);
        convertRows(*next, argb, rows.first, rows.count, pixels.data(), kScreenWidth);
        *shown = *next;
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameAllChanged);

}  // namespace
}  // namespace veldrox
