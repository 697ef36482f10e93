// Lives of the plug-in DLL as a Windows host lives them: effects made, run with
// their editor opened into a host window, and deleted, over and over; then the
// DLL itself loaded and unloaded with an editor opened each time. What the
// process holds of GUI objects must stay flat. Where GetGuiResources tells
// nothing (Wine answers 0), the count that decides is the program's own: the
// editor's windows found in this thread and whether the editor's window class
// is still registered, with the process's private memory as a witness for
// the bitmaps (a leaked editor rendering holds 640 kB of it).
// Usage: velosca-lifecycle.exe PLUGIN.dll CYCLES
#include <windows.h>
#include <psapi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "aeffect.h"

namespace {

typedef AEffect*(VSTCALLBACK* EntryPoint)(audioMasterCallback);

const char kEditorClass[] = "VeloscaClass";
const char kFrameClass[] = "LifecycleHostFrame";

VstIntPtr VSTCALLBACK hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    if (opcode == audioMasterVersion) return kVstVersion;
    if (opcode == audioMasterSizeWindow) return 1;
    return 0;
}

struct Counts {
    DWORD gdiObjects;
    DWORD userObjects;
    int editorWindows;
    bool editorClassRegistered;
    SIZE_T privateBytes;
};

BOOL CALLBACK countEditorWindow(HWND window, LPARAM count) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (std::strcmp(name, kEditorClass) == 0) ++*reinterpret_cast<int*>(count);
    EnumChildWindows(window, countEditorWindow, count);
    return TRUE;
}

// The editor registers its class without a module: the class is the program's.
bool editorClassRegistered() {
    WNDCLASSA info;
    return GetClassInfoA(GetModuleHandleA(nullptr), kEditorClass, &info) != 0;
}

Counts countNow() {
    Counts counts;
    counts.gdiObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    counts.userObjects = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    counts.editorWindows = 0;
    EnumThreadWindows(GetCurrentThreadId(), countEditorWindow, reinterpret_cast<LPARAM>(&counts.editorWindows));
    counts.editorClassRegistered = editorClassRegistered();
    PROCESS_MEMORY_COUNTERS memory = {};
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    counts.privateBytes = memory.PagefileUsage;
    return counts;
}

EntryPoint entryOf(HMODULE plugin) {
    return plugin ? reinterpret_cast<EntryPoint>(reinterpret_cast<void*>(GetProcAddress(plugin, "VSTPluginMain")))
                  : nullptr;
}

void pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// One life: create, set the rate, resume, process, open the editor in a new
// host window, tick, close the editor, destroy the host window, delete.
bool liveOnce(EntryPoint entry) {
    AEffect* effect = entry(hostCallback);
    if (!effect) return false;
    effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, 8000.0f);
    effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
    float left[64], right[64], outLeft[64], outRight[64];
    for (int i = 0; i < 64; ++i) left[i] = right[i] = (i % 8) / 8.0f - 0.5f;
    float* inputs[2] = {left, right};
    float* outputs[2] = {outLeft, outRight};
    effect->processReplacing(effect, inputs, outputs, 64);

    HWND frame = CreateWindowExA(0, kFrameClass, "host", WS_OVERLAPPEDWINDOW, 0, 0, 500, 500, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    const bool opened = effect->dispatcher(effect, effEditOpen, 0, 0, frame, 0.0f) == 1;
    HWND editor = FindWindowExA(frame, nullptr, kEditorClass, nullptr);
    if (editor) SendMessageA(editor, WM_TIMER, 1, 0);  // the redraw timer's tick, without waiting for it
    pump();
    effect->dispatcher(effect, effEditClose, 0, 0, nullptr, 0.0f);
    DestroyWindow(frame);
    pump();
    effect->dispatcher(effect, effMainsChanged, 0, 0, nullptr, 0.0f);
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    return opened && editor && std::isfinite(outLeft[63]) && std::isfinite(outRight[63]);
}

void print(const char* when, const Counts& c) {
    std::printf("%-28s GDI objects %lu, USER objects %lu, editor windows %d, editor class %s, private %lu kB\n",
                when, static_cast<unsigned long>(c.gdiObjects), static_cast<unsigned long>(c.userObjects),
                c.editorWindows, c.editorClassRegistered ? "registered" : "not registered",
                static_cast<unsigned long>(c.privateBytes / 1024));
}

// GetGuiResources counts only where it counts at all (Wine answers 0).
bool guiFlat(const Counts& before, const Counts& after) {
    return after.gdiObjects <= before.gdiObjects && after.userObjects <= before.userObjects &&
           after.editorWindows == 0;
}

// The memory may wander by what the heap keeps; a bitmap left a life would be 64 MB.
bool memoryFlat(const Counts& before, const Counts& after) {
    return after.privateBytes <= before.privateBytes + (16u << 20);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: velosca-lifecycle PLUGIN.dll CYCLES\n");
        return 2;
    }
    const char* path = argv[1];
    const int cycles = std::atoi(argv[2]);
    WNDCLASSA frameClass = {};
    frameClass.lpfnWndProc = DefWindowProcA;
    frameClass.hInstance = GetModuleHandleA(nullptr);
    frameClass.lpszClassName = kFrameClass;
    RegisterClassA(&frameClass);
    bool ok = true;

    // Effects made and deleted while the DLL stays loaded. The first life
    // settles what stays for good (the window class, the runtime's own).
    HMODULE plugin = LoadLibraryA(path);
    EntryPoint entry = entryOf(plugin);
    if (!entry) {
        std::fprintf(stderr, "velosca-lifecycle: cannot load %s\n", path);
        return 1;
    }
    ok = liveOnce(entry) && ok;
    const Counts settled = countNow();
    print("after the first life:", settled);
    DWORD start = GetTickCount();
    for (int cycle = 1; cycle < cycles; ++cycle) ok = liveOnce(entry) && ok;
    const Counts lived = countNow();
    print("after all lives:", lived);
    std::printf("%d lives in %lu ms\n", cycles, static_cast<unsigned long>(GetTickCount() - start));
    if (!guiFlat(settled, lived) || !memoryFlat(settled, lived)) {
        std::printf("FAIL: GUI objects grew over the lives\n");
        ok = false;
    }
    FreeLibrary(plugin);
    const Counts unloaded = countNow();
    print("after unloading:", unloaded);

    // The DLL loaded and unloaded, an editor opened each time. Unloading must
    // take the window class with it: a class left behind would keep a window
    // procedure in code that is gone.
    start = GetTickCount();
    for (int cycle = 0; cycle < cycles && ok; ++cycle) {
        plugin = LoadLibraryA(path);
        entry = entryOf(plugin);
        if (!entry || !liveOnce(entry)) {
            std::printf("FAIL: load %d did not open an editor\n", cycle + 1);
            ok = false;
        }
        FreeLibrary(plugin);
        if (editorClassRegistered()) {
            std::printf("FAIL: the editor's window class outlived unload %d\n", cycle + 1);
            ok = false;
        }
    }
    const Counts reloaded = countNow();
    print("after loads and unloads:", reloaded);
    std::printf("%d loads in %lu ms\n", cycles, static_cast<unsigned long>(GetTickCount() - start));
    if (!guiFlat(unloaded, reloaded)) {
        std::printf("FAIL: GUI objects grew over the loads\n");
        ok = false;
    }
    // Each load and unload keeps some memory under Wine whatever the DLL does
    // (the loader's own, and more once the DLL has run): reported, not judged.
    std::printf("memory over the loads: %+ld kB\n",
                static_cast<long>(reloaded.privateBytes / 1024) - static_cast<long>(unloaded.privateBytes / 1024));
    if (settled.gdiObjects == 0 && settled.userObjects == 0) {
        std::printf("GetGuiResources counts nothing here; the editor windows and class decided\n");
    }
    std::printf(ok ? "lifecycle: ok\n" : "lifecycle: FAILED\n");
    return ok ? 0 : 1;
}
