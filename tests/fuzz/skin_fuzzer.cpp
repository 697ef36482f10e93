// Skin documents: any text given to the editor's constructor, which parses,
// renders and scans it; then the knobs are turned in it, and the editor opens
// on the stand-in's screen, where the mouse presses, drags and turns the wheel
// across it, so that its control table is put to use.
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <string>

#include "allocation_cap.h"
#include "crt_rand.h"
#include "editor.h"
#include "fuzz_host.h"
#include "velosca.h"
#include "win32_stand_in.h"

namespace {

// The plug-in with its editor in reach, to swap the built-in one for the skin under test.
struct SkinHost : Velosca {
    SkinHost() : Velosca(fuzz::hostCallback) {}
    using Velosca::guiEditor;
};

const float kTurns[] = {0.0f, 1.0f, 0.37f, std::numeric_limits<float>::quiet_NaN(), 2.0f, -1.0f, 0.5f, 0.999f};

void exercise(SkinHost& plugin, const char* skinText) {
    Editor* editor = new Editor(&plugin, skinText);  // registers itself with the plug-in
    delete plugin.guiEditor;
    plugin.guiEditor = editor;

    for (VstInt32 index = 0; index < kNumParams; ++index) plugin.setParameter(index, kTurns[index]);

    ERect* rect = nullptr;
    FUZZ_CHECK(editor->getRect(&rect) && rect == &editor->editorRect, "get-rect");

    HWND frame = fuzz::makeHostFrame();
    AEffect* record = plugin.getAeffect();
    if (record->dispatcher(record, effEditOpen, 0, 0, frame, 0.0f)) {
        HWND window = editor->windowHandle;
        for (int at : {1, 20, 47, 60, 99, 130}) {
            SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at, at / 2));
            SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at, 0));
            SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(at, 0));
            SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(300 + at, 200 + at));
        }
        win32_stand_in::advanceClock(40);
        record->dispatcher(record, effEditClose, 0, 0, nullptr, 0.0f);
    }
    DestroyWindow(frame);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    crtSrand(1);
    win32_stand_in::reset();
    const fuzz::GdiCount before;
    {
        fuzz::AllocationCap cap(fuzz::kAllocationCap);
        SkinHost plugin;
        try {
            exercise(plugin, text.c_str());
        } catch (const std::bad_alloc&) {
            // A skin too large for the memory at hand: the editor was not made,
            // or a later rendering failed; the plug-in goes on with what it has.
        }
    }
    win32_stand_in::reset();
    FUZZ_CHECK(fuzz::GdiCount() == before, "bitmaps or device contexts left behind");
    return 0;
}
