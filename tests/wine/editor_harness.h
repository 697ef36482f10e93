// A host for the editor test: the plug-in loaded as a DAW loads it, its editor
// open in a window of ours, the user's real mouse and keys, and the checks.
#pragma once

#include <windows.h>

#include <string>

#include "host_window.h"
#include "plugin_host.h"

// Keys held during an input step.
enum Keys { kNoKey = 0, kShiftKey = 1, kControlKey = 2, kBothKeys = 3 };

// A point of the skin in its own units (400 × 400).
struct SkinPoint {
    double x, y;
};

class EditorHarness {
public:
    // Loads the plug-in; false with the reason on stderr.
    bool load(const std::string& dllPath);
    // effEditGetRect, a window of ours of that size, effEditOpen into it.
    bool openEditor();
    // effEditClose, then our window goes.
    void closeEditor();
    void unload();

    float value(int index) const;
    void setValue(int index, float value);
    // The size the editor reports through effEditGetRect.
    bool reportedSize(int& width, int& height);
    HostWindow& window() { return window_; }

    // Screen position of a skin point at the editor's present size.
    POINT screenPoint(SkinPoint point) const;
    // Each step lets the window's messages run before it returns.
    void holdKeys(Keys keys);
    void releaseKeys(Keys keys);
    bool moveTo(POINT screen);
    void press();
    void release();
    void turnWheel(int delta);
    void settle();
    // The mouse moves that reach the editor's window while the messages run
    // for `ticks` periods of its timer.
    int editorMovesDuring(int ticks);

    // The host calls the plug-in made since the last mark.
    void markCalls() { mark_ = PluginHost::calls().size(); }
    int callsSinceMark(VstInt32 opcode, VstInt32 index = -1) const;
    // The last size request since the mark, or false.
    bool lastSizeRequest(int& width, int& height) const;

    // The screenshot is saved into the folder under the given name.
    RgbaImage screenshot(const std::string& folder, const std::string& name);

private:
    PluginHost host_;
    HostWindow window_;
    size_t mark_ = 0;
    bool open_ = false;
};

// One line per check; failures are counted.
void check(bool ok, const std::string& what);
int failedChecks();
