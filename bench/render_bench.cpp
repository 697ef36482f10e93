// Rendering the skin as the editor's redraw tick does: the whole document at the window's size.
#include <benchmark/benchmark.h>

#include <memory>

#include "editor.h"
#include "velosca.h"

namespace {

VstIntPtr VSTCALLBACK benchHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

void BM_RenderSkin(benchmark::State& state) {
    std::unique_ptr<AudioEffect> plugin(createEffectInstance(benchHost));
    Editor* editor = static_cast<Editor*>(plugin->getEditor());
    const int side = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SvgBitmap image = editor->renderSkin(side, side);
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(BM_RenderSkin)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond);

// The share of a render that holds the document: writing it out as text.
void BM_SkinText(benchmark::State& state) {
    std::unique_ptr<AudioEffect> plugin(createEffectInstance(benchHost));
    Editor* editor = static_cast<Editor*>(plugin->getEditor());
    for (auto _ : state) benchmark::DoNotOptimize(editor->document().text());
}
BENCHMARK(BM_SkinText)->Unit(benchmark::kMicrosecond);

// A knob turn as the setter makes it on the audio thread.
void BM_KnobTurn(benchmark::State& state) {
    std::unique_ptr<AudioEffect> plugin(createEffectInstance(benchHost));
    float value = 0.0f;
    for (auto _ : state) {
        value = value < 1.0f ? value + 0.001f : 0.0f;
        plugin->setParameter(kMix, value);
    }
}
BENCHMARK(BM_KnobTurn)->Unit(benchmark::kMicrosecond);

// The plug-in object with its editor: parse, size, first rendering, scan, defaults.
void BM_CreatePlugin(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<AudioEffect> plugin(createEffectInstance(benchHost));
        benchmark::DoNotOptimize(plugin.get());
    }
}
BENCHMARK(BM_CreatePlugin)->Unit(benchmark::kMillisecond);

}  // namespace
