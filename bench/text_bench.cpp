// Cost of putting a Persian label on screen: shaping (paid once per changed text), the cached
// lookup (paid every frame), and the CPU raster into an image.

#include <benchmark/benchmark.h>

#include "engine/text/font_set.hpp"
#include "engine/text/glyph_atlas.hpp"
#include "engine/text/text_rasteriser.hpp"
#include "engine/text/text_shaper.hpp"

namespace {

using namespace vandrel::engine::text;

constexpr const char* kMessage = "لطفا به اینترنت وصل شین ";
constexpr const char* kParagraph =
    "برای ادامه بازی به ۳ توپ نیاز دارید. با دیدن یک ویدیو 2 توپ رایگان بگیرید یا از فروشگاه Vandrel بخرید.";

// The set loads on the first call and stays for the whole process. Each benchmark makes its shaper
// before its loop, so loading is never inside a timed iteration.
const FontSet& fonts() {
  static const FontSet set = FontSet::loadDefault();
  return set;
}

void BM_ShapeMessage(benchmark::State& state) {
  TextShaper shaper(fonts());
  for (auto _ : state) {
    // Without this, every iteration after the first could be answered from the cache. The clearing
    // itself is part of the measured time.
    shaper.clearCache();
    benchmark::DoNotOptimize(shaper.layout(kMessage, {.pixelSize = 36}));
  }
}
BENCHMARK(BM_ShapeMessage);

void BM_ShapeWrappedParagraph(benchmark::State& state) {
  TextShaper shaper(fonts());
  for (auto _ : state) {
    shaper.clearCache();
    benchmark::DoNotOptimize(shaper.layout(kParagraph, {.pixelSize = 32, .maxWidth = 600}));
  }
}
BENCHMARK(BM_ShapeWrappedParagraph);

void BM_CachedLayout(benchmark::State& state) {
  TextShaper shaper(fonts());
  // The cache is left alone here, so the first iteration pays for shaping and the later ones
  // measure the lookup.
  for (auto _ : state) benchmark::DoNotOptimize(shaper.layout(kMessage, {.pixelSize = 36}));
}
BENCHMARK(BM_CachedLayout);

void BM_RasteriseMessage(benchmark::State& state) {
  TextShaper shaper(fonts());
  GlyphAtlas atlas(fonts());
  // The layout is made once before the loop, so shaping stays out of the raster figure.
  auto layout = shaper.layout(kMessage, {.pixelSize = 36});
  for (auto _ : state) benchmark::DoNotOptimize(renderText(*layout, atlas, {0, 0, 0, 255}));
}
BENCHMARK(BM_RasteriseMessage);

}  // namespace
