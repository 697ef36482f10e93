// velosca-editor-test PLUGIN.dll SCREENSHOT_FOLDER
//
// Hosts the plug-in as a DAW does, opens its editor in a window of ours and
// works it with the real mouse and keyboard of the window system: drags with
// and without Shift and Ctrl, a drag held still, wheel notches, the resize
// corner, a double click, then closes and reopens it. Checks the values through
// getParameter, the edit notices and size requests that reached the host, the
// window sizes and the pixels on the screen; saves the screenshots it takes.
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "editor_harness.h"

namespace {

constexpr int kMix = 0, kDiffusionSize = 1, kRecycle = 4, kLfoAmplitude = 5;
constexpr int kParameters = 8;
constexpr int kNotch = 120;

// Knob centres and a spot on no control, in skin units.
constexpr SkinPoint kMixKnob = {61, 125}, kDiffusionSizeKnob = {187.26, 125}, kRecycleKnob = {61, 265},
                    kLfoAmplitudeKnob = {187.26, 265}, kEmptySkin = {124, 200};

// A key held through SendInput counts for the first move of a drag only:
// under Wine on an X server, which never sees such keys, the modifiers are
// dropped soon after the drag starts putting the pointer back, so the cases
// with keys make one move.
struct DragCase {
    const char* name;
    int control;
    SkinPoint at;
    Keys keys;
    float start;
    std::vector<int> moves;  // pointer moves in pixels, down positive
};

const DragCase kDrags[] = {
    {"drag Mix up 10 px", kMix, kMixKnob, kNoKey, 0.5f, {-10}},
    {"drag Mix up 10 px with Shift", kMix, kMixKnob, kShiftKey, 0.5f, {-10}},
    {"drag Mix up 10 px with Ctrl", kMix, kMixKnob, kControlKey, 0.5f, {-10}},
    {"drag Mix up 10 px with Ctrl and Shift", kMix, kMixKnob, kBothKeys, 0.5f, {-10}},
    {"drag Mix past its top and back", kMix, kMixKnob, kNoKey, 0.99f, {-10, -10, 10}},
    {"drag LFO Amplitude down in two moves", kLfoAmplitude, kLfoAmplitudeKnob, kNoKey, 0.3f, {20, 17}},
};

struct WheelCase {
    const char* name;
    SkinPoint at;
    int control;  // the control the wheel must change
    Keys keys;
    float start;
    int notches;  // away from the user positive
};

const WheelCase kWheels[] = {
    {"wheel a notch over Diffusion Size", kDiffusionSizeKnob, kDiffusionSize, kNoKey, 0.5f, 1},
    {"wheel a notch over Diffusion Size with Shift", kDiffusionSizeKnob, kDiffusionSize, kShiftKey, 0.5f, 1},
    {"wheel a notch over Diffusion Size with Ctrl", kDiffusionSizeKnob, kDiffusionSize, kControlKey, 0.5f, 1},
    {"wheel a notch over Diffusion Size with Ctrl and Shift", kDiffusionSizeKnob, kDiffusionSize, kBothKeys, 0.5f, 1},
    {"wheel two notches back over Diffusion Size", kDiffusionSizeKnob, kDiffusionSize, kNoKey, 0.5f, -2},
    {"wheel over empty skin turns the control last used", kEmptySkin, kDiffusionSize, kNoKey, 0.5f, 1},
    {"wheel over empty skin with Ctrl", kEmptySkin, kDiffusionSize, kControlKey, 0.5f, 1},
    {"wheel past the top of Recycle", kRecycleKnob, kRecycle, kNoKey, 0.98f, 1},
    {"wheel past the bottom of Recycle", kRecycleKnob, kRecycle, kShiftKey, 0.005f, -1},
};

// The editor's arithmetic: the value times 360 moves by the input over the
// divisor and is clamped to 0..360.
double stepped(double value, double input, int divisor) {
    double t = input / divisor + value * 360.0;
    if (t < 0.0) t = 0.0;
    else if (t > 360.0) t = 360.0;
    return t / 360.0;
}

int dragDivisor(Keys keys) {
    static const int kDivisors[] = {2, 8, 32, 64};  // none, Shift, Ctrl, both
    return kDivisors[keys];
}

int wheelDivisor(Keys keys) {
    static const int kDivisors[] = {8, 32, 128, 256};
    return kDivisors[keys];
}

std::string text(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%.7f", value);
    return buffer;
}

std::string sizeText(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

std::vector<float> allValues(const EditorHarness& harness) {
    std::vector<float> values;
    for (int i = 0; i < kParameters; ++i) values.push_back(harness.value(i));
    return values;
}

// Every parameter but `changed` kept its value.
void checkOthersKept(const EditorHarness& harness, const std::vector<float>& before, int changed,
                     const std::string& name) {
    const std::vector<float> after = allValues(harness);
    bool kept = true;
    for (int i = 0; i < kParameters; ++i) kept = kept && (i == changed || after[i] == before[i]);
    check(kept, name + ": no other parameter changed");
}

void checkSizes(EditorHarness& harness, int expected, const std::string& name) {
    int editorW = 0, editorH = 0, hostW = 0, hostH = 0, rectW = 0, rectH = 0;
    harness.window().editorSize(editorW, editorH);
    harness.window().clientSize(hostW, hostH);
    harness.reportedSize(rectW, rectH);
    const std::string want = sizeText(expected, expected);
    check(sizeText(editorW, editorH) == want, name + ": editor window " + sizeText(editorW, editorH) + ", want " + want);
    check(sizeText(hostW, hostH) == want, name + ": host window's client area " + sizeText(hostW, hostH));
    check(sizeText(rectW, rectH) == want, name + ": effEditGetRect " + sizeText(rectW, rectH));
}

void runDrag(EditorHarness& harness, const DragCase& drag) {
    const std::string name = drag.name;
    harness.setValue(drag.control, drag.start);
    const std::vector<float> before = allValues(harness);
    const POINT at = harness.screenPoint(drag.at);
    harness.moveTo(at);
    harness.holdKeys(drag.keys);
    harness.markCalls();
    harness.press();
    check(harness.callsSinceMark(audioMasterBeginEdit, drag.control) == 1,
          name + ": beginEdit(" + std::to_string(drag.control) + ") at the press");
    double expected = harness.value(drag.control);
    for (int move : drag.moves) {
        const bool there = harness.moveTo({at.x, at.y + move});
        expected = stepped(expected, -move, dragDivisor(drag.keys));
        const float got = harness.value(drag.control);
        POINT now;
        GetCursorPos(&now);
        check(there || (now.x == at.x && now.y == at.y), name + ": the pointer reached its move");
        check(got == static_cast<float>(expected),
              name + ": move " + std::to_string(move) + " gives " + text(got) + ", want " + text(expected));
        check(now.x == at.x && now.y == at.y, name + ": the pointer is put back at the press position");
    }
    harness.release();
    harness.releaseKeys(drag.keys);
    harness.settle();
    check(harness.callsSinceMark(audioMasterBeginEdit) == 1 && harness.callsSinceMark(audioMasterEndEdit) == 1 &&
              harness.callsSinceMark(audioMasterEndEdit, drag.control) == 1,
          name + ": one beginEdit and one endEdit, both for control " + std::to_string(drag.control));
    check(harness.callsSinceMark(audioMasterUpdateDisplay) >= 1, name + ": the host heard of the change");
    checkOthersKept(harness, before, drag.control, name);
}

void runWheel(EditorHarness& harness, const WheelCase& wheel) {
    const std::string name = wheel.name;
    harness.setValue(wheel.control, wheel.start);
    const std::vector<float> before = allValues(harness);
    harness.moveTo(harness.screenPoint(wheel.at));
    harness.holdKeys(wheel.keys);
    harness.markCalls();
    double expected = harness.value(wheel.control);
    const int delta = wheel.notches > 0 ? kNotch : -kNotch;
    for (int notch = 0; notch < std::abs(wheel.notches); ++notch) {
        harness.turnWheel(delta);
        expected = stepped(static_cast<float>(expected), delta, wheelDivisor(wheel.keys));
        const float got = harness.value(wheel.control);
        check(got == static_cast<float>(expected),
              name + ": notch " + std::to_string(notch + 1) + " gives " + text(got) + ", want " + text(expected));
    }
    harness.releaseKeys(wheel.keys);
    harness.settle();
    check(harness.callsSinceMark(audioMasterBeginEdit) == 0 && harness.callsSinceMark(audioMasterEndEdit) == 0,
          name + ": no edit notices");
    check(harness.callsSinceMark(audioMasterUpdateDisplay) >= 1, name + ": the host heard of the change");
    checkOthersKept(harness, before, wheel.control, name);
}

// A drag held still after one move: under Wine every SetCursorPos reports a
// move, so an editor that put the pointer back even where it already is would
// keep its own queue busy for as long as the button is down.
void runHeldStill(EditorHarness& harness) {
    const std::string name = "drag on Mix held still for half a second";
    harness.setValue(kMix, 0.5f);
    const POINT at = harness.screenPoint(kMixKnob);
    harness.moveTo(at);
    harness.markCalls();
    harness.press();
    harness.moveTo({at.x, at.y - 5});
    const int moves = harness.editorMovesDuring(15);
    check(moves <= 5, name + ": " + std::to_string(moves) + " moves reached the editor, want at most 5");
    const double expected = stepped(0.5f, 5, dragDivisor(kNoKey));
    check(harness.value(kMix) == static_cast<float>(expected),
          name + ": " + text(harness.value(kMix)) + ", want " + text(expected));
    harness.release();
    harness.settle();
    check(harness.callsSinceMark(audioMasterBeginEdit, kMix) == 1 &&
              harness.callsSinceMark(audioMasterEndEdit, kMix) == 1,
          name + ": one beginEdit and one endEdit");
}

// Pixels that differ inside and outside a rectangle given in skin units.
void countChanges(const RgbaImage& a, const RgbaImage& b, double left, double top, double right, double bottom,
                  int& inside, int& outside) {
    inside = outside = 0;
    if (a.width != b.width || a.height != b.height || a.pixels.empty()) return;
    const double scale = a.width / 400.0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const size_t i = (static_cast<size_t>(y) * a.width + x) * 4;
            if (a.pixels[i] == b.pixels[i] && a.pixels[i + 1] == b.pixels[i + 1] && a.pixels[i + 2] == b.pixels[i + 2]) {
                continue;
            }
            const bool in = x >= left * scale && x < right * scale && y >= top * scale && y < bottom * scale;
            ++(in ? inside : outside);
        }
    }
}

void checkKnobPixels(const RgbaImage& before, const RgbaImage& after) {
    int inside = 0, outside = 0;
    // The Mix knob's area, 28 to 94 in both directions.
    countChanges(before, after, 27, 91, 95, 159, inside, outside);
    check(inside > 50, "the Mix knob's pixels changed on the screen (" + std::to_string(inside) + ")");
    check(outside == 0, "nothing else on the screen changed (" + std::to_string(outside) + " pixels)");
}

// As a user resizes: press in the lower right corner, move to `size` pixels from the left edge, release.
void runCornerDrag(EditorHarness& harness, int size) {
    const std::string name = "corner drag to " + std::to_string(size);
    int width = 0, height = 0;
    harness.window().editorSize(width, height);
    const std::vector<float> before = allValues(harness);
    harness.markCalls();
    harness.moveTo(harness.window().editorToScreen(width - 2, height - 2));
    harness.press();
    check(harness.moveTo(harness.window().editorToScreen(size, height - 2)), name + ": the pointer got there");
    harness.release();
    harness.settle();
    checkSizes(harness, size, name);
    int requestW = 0, requestH = 0;
    const bool asked = harness.lastSizeRequest(requestW, requestH);
    check(asked && requestW == size && requestH == size, name + ": the host was asked for " + sizeText(requestW, requestH));
    check(harness.callsSinceMark(audioMasterBeginEdit) == 0, name + ": no edit notices");
    checkOthersKept(harness, before, -1, name);
}

void runDoubleClick(EditorHarness& harness, int control, SkinPoint at) {
    const std::string name = "double click on control " + std::to_string(control);
    const std::vector<float> before = allValues(harness);
    harness.moveTo(harness.screenPoint(at));
    harness.markCalls();
    harness.press();
    harness.release();
    harness.press();
    harness.release();
    harness.settle();
    check(harness.callsSinceMark(audioMasterBeginEdit, control) == 1 &&
              harness.callsSinceMark(audioMasterEndEdit, control) == 1,
          name + ": only the first press starts a drag (" + std::to_string(harness.callsSinceMark(audioMasterBeginEdit)) +
              " beginEdit, " + std::to_string(harness.callsSinceMark(audioMasterEndEdit)) + " endEdit)");
    checkOthersKept(harness, before, -1, name);
}

// The editor's window: a borderless child of ours of the editor's own class, at our top left corner.
void checkEditorWindow(EditorHarness& harness) {
    const HWND editor = harness.window().editorWindow();
    wchar_t className[64] = {};
    GetClassNameW(editor, className, 64);
    check(std::wstring(className) == L"VeloscaClass", "the editor's window is of the class VeloscaClass");
    const LONG style = GetWindowLongW(editor, GWL_STYLE);
    check(style == (WS_CHILD | WS_VISIBLE), "the editor's window is a visible child without border or caption");
    POINT corner = {0, 0};
    ClientToScreen(harness.window().handle(), &corner);
    const POINT editorCorner = harness.window().editorToScreen(0, 0);
    check(corner.x == editorCorner.x && corner.y == editorCorner.y, "the editor's window sits at (0, 0) in ours");
}

bool samePixels(const RgbaImage& a, const RgbaImage& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: velosca-editor-test PLUGIN.dll SCREENSHOT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[2];
    CreateDirectoryA(folder.c_str(), nullptr);

    EditorHarness harness;
    if (!harness.load(argv[1])) return 1;
    check(harness.openEditor(), "the editor opens a window in ours");
    checkSizes(harness, 400, "opened");
    checkEditorWindow(harness);
    harness.screenshot(folder, "opened");

    harness.setValue(kMix, 0.5f);
    const RgbaImage beforeDrag = harness.screenshot(folder, "mix-before-drag");
    runDrag(harness, kDrags[0]);
    checkKnobPixels(beforeDrag, harness.screenshot(folder, "mix-after-drag"));
    for (size_t i = 1; i < sizeof(kDrags) / sizeof(kDrags[0]); ++i) runDrag(harness, kDrags[i]);
    runHeldStill(harness);
    for (const WheelCase& wheel : kWheels) runWheel(harness, wheel);
    harness.screenshot(folder, "after-input");

    runCornerDrag(harness, 250);
    harness.screenshot(folder, "resized");
    runDoubleClick(harness, kRecycle, kRecycleKnob);
    runDrag(harness, {"drag Mix up 10 px at the new size", kMix, kMixKnob, kNoKey, 0.5f, {-10}});
    const RgbaImage beforeClose = harness.screenshot(folder, "before-close");

    harness.closeEditor();
    check(harness.openEditor(), "the editor opens again in a new window of ours");
    checkSizes(harness, 250, "reopened");
    check(samePixels(beforeClose, harness.screenshot(folder, "reopened")), "reopened: the same picture as before");
    runWheel(harness, {"wheel a notch over Mix after reopening", kMixKnob, kMix, kNoKey, 0.5f, 1});
    harness.unload();

    std::printf("%d failed\n", failedChecks());
    return failedChecks() ? 1 : 0;
}
