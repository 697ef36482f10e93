// velosca-host snapshot PLUGIN OUT.png [--size S] [--set INDEX=VALUE ...]
//
// Opens the effect's editor in a window of ours as a host does, after setting
// the given values, lets its timer run, optionally drags its resize corner to
// make it S pixels wide, and writes what the editor window shows on the
// screen as a PNG picture.
#include <string>
#include <vector>

#include "commands.h"
#include "host_window.h"
#include "plugin_host.h"
#include "png_image.h"
#include "setting_option.h"

namespace {

const char kUsage[] = "snapshot PLUGIN OUT.png [--size S] [--set INDEX=VALUE ...]";
const long kMaxSize = 4096;
// Timer periods to let pass after each step, so that every redraw is on the screen.
const int kSettleTicks = 4;

struct SnapshotOptions {
    std::string plugin, output;
    long size = 0;  // 0: the editor's own size
    std::vector<Setting> settings;
};

std::string parseOptions(const std::vector<std::string>& args, SnapshotOptions& options) {
    std::vector<std::string> positional;
    const auto take = [&options](const std::string&, const std::string& value) -> std::string {
        if (!parseLong(value, options.size) || options.size < 1 || options.size > kMaxSize) {
            return "--size: a whole number from 1 to " + std::to_string(kMaxSize) + " expected: " + value;
        }
        return std::string();
    };
    const std::string error = parseWords(args, {"--size"}, take, options.settings, positional);
    if (!error.empty()) return error;
    if (positional.size() != 2) return "usage: velosca-host " + std::string(kUsage);
    options.plugin = positional[0];
    options.output = positional[1];
    return std::string();
}

// As a user resizes the editor: press in its lower right corner, move the
// pointer to `size` pixels from its left edge, release.
std::string dragCorner(HostWindow& window, int size) {
    int width = 0, height = 0;
    if (!window.editorSize(width, height)) return "the editor window is gone";
    const POINT corner = window.editorToScreen(width - 2, height - 2);
    const POINT target = window.editorToScreen(size, height - 2);
    if (!user_input::moveTo(corner)) return "cannot put the pointer on the editor's resize corner";
    window.pump(1);
    user_input::pressLeft();
    window.pump(1);
    const bool moved = user_input::moveTo(target);
    window.pump(kSettleTicks);
    user_input::releaseLeft();
    window.pump(kSettleTicks);
    return moved ? std::string() : "size " + std::to_string(size) + " reaches beyond the screen";
}

// The editor open in a window of ours, closed again on every way out.
struct OpenEditor {
    OpenEditor(PluginHost& host, HostWindow& window) : host(host), window(window) {
        PluginHost::onSizeWindow([&window](int width, int height) { return window.setClientSize(width, height); });
    }
    ~OpenEditor() {
        if (opened) host.dispatch(effEditClose);
        window.destroy();
        PluginHost::onSizeWindow(nullptr);
    }
    PluginHost& host;
    HostWindow& window;
    bool opened = false;
};

}  // namespace

int runSnapshot(const std::vector<std::string>& args) {
    SnapshotOptions options;
    const std::string problem = parseOptions(args, options);
    if (!problem.empty()) return failure(problem);

    PluginHost host;
    std::string error;
    if (!host.open(options.plugin, error)) return failure(error);
    AEffect* effect = host.effect();
    ERect* rect = nullptr;
    if (!(effect->flags & effFlagsHasEditor) || !host.dispatch(effEditGetRect, 0, 0, &rect) || !rect) {
        return failure(options.plugin + " has no editor");
    }
    for (const Setting& setting : options.settings) effect->setParameter(effect, setting.index, setting.value);

    RgbaImage image;
    {
        HostWindow window;
        if (!window.create(rect->right - rect->left, rect->bottom - rect->top, error)) return failure(error);
        OpenEditor editor(host, window);
        host.dispatch(effEditOpen, 0, 0, window.handle());
        editor.opened = true;
        if (!window.editorWindow()) return failure("the editor opened no window");
        window.pump(kSettleTicks);
        if (options.size) {
            const std::string why = dragCorner(window, static_cast<int>(options.size));
            if (!why.empty()) return failure(why);
        }
        image = window.captureEditor();
    }
    host.close();
    if (image.pixels.empty()) return failure("the editor window showed nothing");
    if (!writePng(options.output, image)) return failure("cannot write " + options.output);
    return 0;
}
