// The library's entry point, exported as VSTPluginMain (and as main on Windows).
#include "audioeffect.h"
#include "window_class.h"

#if defined(_WIN32)
#define VST_EXPORT  // exported through velosca.def, also as "main"
#else
#define VST_EXPORT __attribute__((visibility("default")))
#endif

extern "C" VST_EXPORT AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback audioMaster) {
    if (!audioMaster) return nullptr;
    try {
        // A host that reports no interface version is too old for us.
        if (audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
        AudioEffect* effect = createEffectInstance(audioMaster);
        return effect ? effect->getAeffect() : nullptr;
    } catch (...) {
        return nullptr;
    }
}

#if defined(_WIN32)
// Unloading takes the window procedure's code away: no window or class
// registration may keep pointing at it. At process exit nothing runs anymore.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_DETACH && !reserved) releaseWindowClass();
    return TRUE;
}
#endif
