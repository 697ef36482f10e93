/*
 * Loads a plug-in library, finds its entry point and calls it with a host callback to get the
 * effect record, then routes every later request through that record's dispatcher. The callback is
 * a free function, so the call log and the window-size handler are file-level state shared by
 * every PluginHost. Every call any effect makes goes into one log until clearCalls empties it.
 * open must succeed before effect, dispatch or text are used. close, which the destructor also
 * runs, sends effClose before unloading the library, because the dispatcher's code lives in that
 * library.
 */
#include "plugin_host.h"

#include <cstring>
#include <utility>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

// Grows with each callback, oldest first, and is emptied only by clearCalls.
std::vector<HostCall> recordedCalls;
std::function<bool(int, int)> sizeWindowHandler;

// Each call is logged before it is answered. Only the version, current-id and size-window requests
// get specific answers; every other opcode gets 0.
VstIntPtr VSTCALLBACK hostCallback(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value, void*,
                                   float opt) {
    recordedCalls.push_back({opcode, index, value, opt});
    switch (opcode) {
        case audioMasterVersion: return kVstVersion;
        case audioMasterCurrentId: return 0;
        case audioMasterSizeWindow:
            // The index carries the width and the value carries the height. With no handler set,
            // the answer is 0, which refuses the request.
            return sizeWindowHandler && sizeWindowHandler(index, static_cast<int>(value)) ? 1 : 0;
        default: return 0;
    }
}

typedef AEffect*(VSTCALLBACK* EntryProc)(audioMasterCallback);

#if defined(_WIN32)
void* loadLibrary(const std::string& path, std::string& error) {
    HMODULE module = LoadLibraryA(path.c_str());
    // The message carries the numeric GetLastError code, because no text is looked up for it.
    if (!module) error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
    return reinterpret_cast<void*>(module);
}
void* findSymbol(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}
void unloadLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }
#else
void* loadLibrary(const std::string& path, std::string& error) {
    // A bare name would be searched on the library path; we want that file.
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    // RTLD_NOW resolves every symbol at load time, so an unresolved symbol fails here rather than
    // in the middle of processing. RTLD_LOCAL keeps the plug-in's symbols out of the way of
    // libraries loaded later.
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror can return null, and then only the path is reported.
        const char* why = dlerror();
        error = "cannot load " + path + (why ? std::string(" (") + why + ")" : std::string());
    }
    return library;
}
void* findSymbol(void* library, const char* name) { return dlsym(library, name); }
void unloadLibrary(void* library) { dlclose(library); }
#endif

}  // namespace

PluginHost::~PluginHost() { close(); }

bool PluginHost::open(const std::string& path, std::string& error) {
    library_ = loadLibrary(path, error);
    if (!library_) return false;
    void* entry = findSymbol(library_, "VSTPluginMain");
    // "main" is the older export name; it is tried only when VSTPluginMain is absent.
    if (!entry) entry = findSymbol(library_, "main");
    if (!entry) {
        error = path + " has no VSTPluginMain or main entry point";
        close();
        return false;
    }
    EntryProc proc = reinterpret_cast<EntryProc>(entry);
    // The plug-in may call hostCallback while it is being created, so those calls are already in
    // the log when open returns.
    effect_ = proc(hostCallback);
    if (!effect_) {
        error = path + ": the entry point returned no effect";
        close();
        return false;
    }
    if (effect_->magic != kEffectMagic) {
        error = path + ": the entry point returned a record without the VST magic";
        // Clearing the pointer first makes close only unload the library, without sending effClose
        // through a record that failed the magic check.
        effect_ = nullptr;
        close();
        return false;
    }
    // effOpen is sent exactly once, after the record has been checked.
    dispatch(effOpen);
    return true;
}

// Both pointers are cleared, so calling close again, or from the destructor, does nothing more.
void PluginHost::close() {
    if (effect_) {
        effect_->dispatcher(effect_, effClose, 0, 0, nullptr, 0.0f);
        effect_ = nullptr;
    }
    if (library_) {
        unloadLibrary(library_);
        library_ = nullptr;
    }
}

// Precondition: open succeeded; effect_ is dereferenced without a check.
VstIntPtr PluginHost::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

std::string PluginHost::text(VstInt32 opcode, VstInt32 index) {
    char buffer[256];
    // Zeroing the buffer first means a plug-in that writes nothing yields an empty string.
    std::memset(buffer, 0, sizeof(buffer));
    dispatch(opcode, index, 0, buffer, 0.0f);
    // A string that fills all 256 bytes without a terminator is cut to 255 characters.
    buffer[sizeof(buffer) - 1] = 0;
    return buffer;
}

const std::vector<HostCall>& PluginHost::calls() { return recordedCalls; }

void PluginHost::clearCalls() { recordedCalls.clear(); }

// Passing nullptr brings back the default of refusing every resize request.
void PluginHost::onSizeWindow(std::function<bool(int, int)> handler) { sizeWindowHandler = std::move(handler); }
