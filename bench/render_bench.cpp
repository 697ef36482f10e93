// Rendering the skin as the editor's size message and redraw tick do.
#include <benchmark/benchmark.h>

#include <memory>

#include "editor.h"
#include "velosca.h"

namespace {

VstIntPtr VSTCALLBACK benchHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

// A whole rendering, as on a size message: each timed render follows an untimed
// one at another size, so nothing of the last rendering can be reused.
void BM_RenderSkin(benchmark::State& state) {
    std::unique_ptr<AudioEffect> plugin(createEffectInstance(benchHost));
    Editor* editor = static_cast<Editor*>(plugin->getEditor());
    const int side = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        editor->renderSkin(side + 1, side + 1);
        state.ResumeTiming();
        SvgBitmap image = editor->renderSkin(side, side);
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(BM_RenderSkin)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond);

// The redraw tick after one knob turn, as a drag or host automation makes them.
void BM_RenderSkinAfterKnobTurn(benchmark::State& state) {
    std::unique_ptr<AudioEffect> plugin(createEffectInstance(benchHost));
    Editor* editor = static_cast<Editor*>(plugin->getEditor());
    const int side = static_cast<int>(state.range(0));
    editor->renderSkin(side, side);
    float value = 0.0f;
    for (auto _ : state) {
        value = value < 1.0f ? value + 0.01f : 0.0f;
        plugin->setParameter(kMix, value);
        SvgBitmap image = editor->renderSkin(side, side);
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(BM_RenderSkinAfterKnobTurn)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same tick the way it was first done, for comparison in one run: the
// document written out as text, parsed anew and drawn whole in one piece.
void BM_RenderSkinViaText(benchmark::State& state) {
    std::unique_ptr<AudioEffect> plugin(createEffectInstance(benchHost));
    Editor* editor = static_cast<Editor*>(plugin->getEditor());
    const int side = static_cast<int>(state.range(0));
    float value = 0.0f;
    for (auto _ : state) {
        value = value < 1.0f ? value + 0.01f : 0.0f;
        plugin->setParameter(kMix, value);
        SvgBitmap image = editor->document().render(side, side, kSkinDpi, 0);
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(BM_RenderSkinViaText)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond);

// Writing the document out as text, the first step of parsing it anew.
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
