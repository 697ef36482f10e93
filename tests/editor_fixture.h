// Small skins for the editor's tests, and a plug-in whose editor shows one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "editor.h"
#include "test_host.h"

// An SVG document of the given size around the body.
inline std::string fixtureSkin(const std::string& body, int width = 200, int height = 100) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "px\" height=\"" +
           std::to_string(height) + "px\">" + body + "</svg>";
}

// A rectangle with an id, as the skin draws areas and markers.
inline std::string fixtureRect(const std::string& id, double x = 10, double y = 20, double w = 30, double h = 40) {
    return "<rect id=\"" + id + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
           std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" style=\"fill:none;stroke:black;\"/>";
}

// Gives the plug-in an editor made from the skin text in place of the built-in one.
inline Editor* showSkin(VeloscaProbe& plugin, const std::string& skinText) {
    Editor* builtIn = plugin.guiEditor;
    Editor* editor = new Editor(&plugin, skinText.c_str());  // registers itself; the plug-in deletes it
    plugin.guiEditor = editor;
    delete builtIn;
    return editor;
}

// One pixel of a rendering: premultiplied B, G, R, A.
struct Pixel {
    int b, g, r, a;
};

inline Pixel pixelAt(const SvgBitmap& image, int x, int y) {
    const uint8_t* p = image.data() + (static_cast<size_t>(y) * image.width() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

inline bool isColour(const Pixel& p, int r, int g, int b, int tolerance = 6) {
    auto close = [tolerance](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
    return close(p.r, r) && close(p.g, g) && close(p.b, b) && p.a == 255;
}

inline std::ostream& operator<<(std::ostream& out, const Pixel& p) {
    return out << "rgba(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}
