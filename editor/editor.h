// The plug-in's editor: owns the skin document, its rendering and the control table.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>

#include "audioeffect.h"
#include "knob_mailbox.h"
#include "relaxed.h"
#include "skin_renderer.h"
#include "svg_document.h"

class Velosca;

constexpr int kMaxControls = 128;
constexpr double kSkinDpi = 96.0;

// The editor window.
extern const wchar_t kWindowClassName[];  // "VeloscaClass"
constexpr UINT_PTR kRedrawTimerId = 1;
constexpr UINT kRedrawIntervalMs = 34;
constexpr int kMinEditorSize = 100;  // pixels, width and height

// Mouse control.
constexpr double kResizeCornerFraction = 0.95;
constexpr double kMouseValueScale = 360.0;

enum ControlType : int32_t {
    kControlNone = 0,
    kControlKnob = 1,    // marker suffix "_knob"
    kControlSlider = 2,  // marker suffix "_slider"
    kControlButton = 3,  // marker suffix "_button"
};

class Editor : public AEffEditor {
public:
    // Parses, renders and scans the built-in skin, then registers with the plug-in.
    explicit Editor(Velosca* plugin);
    // The same with another skin text.
    Editor(Velosca* plugin, const char* skinText);
    ~Editor() override;

    bool getRect(ERect** rect) override;
    // Shows the editor in a child window of the host's window (ptr). The window
    // is the editor's own business: the base class never hears of it. False,
    // with windowHandle as it was, when no window can be made there.
    bool open(void* ptr) override;
    // Only lets go of the window class; the window ends with the host's window.
    void close() override;
    // Asks the host to give the editor's window this size.
    bool resizeHost(int width, int height);

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // A new rendering of the skin document at width × height pixels (0 × 0: its
    // own size), with every knob turn posted so far. GUI thread.
    SvgBitmap renderSkin(int width, int height);
    // Turns the knob of parameter index to the value from any thread, the audio
    // thread among them: posts the turn and marks the editor for redrawing,
    // without waiting or allocating. Nothing for a parameter whose knob pointer
    // the skin doesn't have.
    void postKnobTurn(int index, float value) noexcept;
    // The skin document with every knob turn posted so far written into it: the
    // way to read it. GUI thread (or whichever thread owns the editor then).
    SvgDocument& document();

    // Written by open on the GUI thread, read by the parameter getter on any thread.
    Relaxed<HWND> windowHandle{nullptr};
    bool resizing = false;
    // Set by knob turns on any thread, cleared by the GUI thread's timer.
    std::atomic<bool> needsRedraw{false};
    bool needsHostUpdate = false;
    // Read by the parameter getter on any thread.
    std::atomic<bool> editing{false};
    Velosca* plugin = nullptr;

    // The control table: edges as fractions of the skin's size, centres in skin units.
    double hitLeft[kMaxControls] = {};
    double hitTop[kMaxControls] = {};
    double hitRight[kMaxControls] = {};
    double hitBottom[kMaxControls] = {};
    double centerX[kMaxControls] = {};
    double centerY[kMaxControls] = {};
    ControlType controlType[kMaxControls] = {};

    double documentWidth = 0.0;
    double documentHeight = 0.0;
    HBITMAP bitmapHandle = nullptr;
    SvgBitmap skinBitmap;
    ERect editorRect = {};
    bool dragging = false;
    double dragValue = 0.0;
    int32_t dragStartY = 0;
    int32_t activeControl = 0;
    POINT savedCursor = {};  // stored by every button press before use
    AudioEffectX* hostEffect = nullptr;

    // Knob turns come from any host thread, the audio thread among them, which
    // must neither wait nor allocate: they wait here, and only the GUI thread
    // writes them into the document.
    KnobMailbox knobMailbox;

private:
    // Window steps (window_proc.cpp).
    static Editor* editorOf(HWND window);
    static void startRedrawTimer(HWND window);
    static void stopRedrawTimer(HWND window);
    void resizeTo(HWND window, int width);
    void paint(HWND window);
    void tick(HWND window);
    // Replaces skinBitmap and bitmapHandle with a rendering at width × height;
    // false, with both unchanged, when the rendering can't be made.
    bool renderAtSize(int width, int height);
    void copyBitmapTo(HDC dc);

    // Mouse steps (mouse_control.cpp).
    // The first control whose area holds the client point strictly inside, or -1.
    int hitTest(int x, int y) const;
    void pressButton(HWND window, int x, int y);
    void movePointer(HWND window);
    void releaseButton();
    void turnWheel(HWND window, WPARAM wParam, LPARAM lParam);

    // Reads the areas p1, p2, … and their kind markers into the control table
    // and removes them from the document.
    void scanControls();
    // Gives each knob pointer of the control table tiles of its own in every rendering.
    void registerKnobPointers();
    // Writes every waiting knob turn into the document; a turn the document can't
    // take waits for the next writing, with the editor marked for redrawing.
    void writePostedKnobs();

    // Which parameters' knob pointers the skin has, one bit each; found when the
    // areas are read, and only read afterwards.
    uint32_t knobPointers = 0;
    // Belongs to the GUI thread; read it through document().
    SvgDocument skinDocument;
    SkinRenderer skinRenderer{kSkinDpi, 0};
};
