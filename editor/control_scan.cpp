// The control table: the skin's active areas p1, p2, … and their kind markers.
#include <cctype>
#include <charconv>
#include <cstdio>
#include <string>

#include "editor.h"

namespace {

const struct {
    const char* suffix;
    ControlType type;
} kMarkers[] = {{"_knob", kControlKnob}, {"_slider", kControlSlider}, {"_button", kControlButton}};

// The attribute's leading decimal number as a 32-bit float, the precision the
// skin's numbers are read in, then widened; 0 when it has none. Independent of
// the host's locale.
double leadingNumber(const SvgElement& element, const char* name) {
    const std::string text = element.getAttribute(name);
    const char* first = text.c_str();
    const char* last = first + text.size();
    while (first != last && std::isspace(static_cast<unsigned char>(*first))) ++first;
    if (first != last && *first == '+') ++first;
    float value = 0.0f;
    if (first == last || !(std::isdigit(static_cast<unsigned char>(*first)) || *first == '-' || *first == '.')) {
        return 0.0;
    }
    if (std::from_chars(first, last, value).ec != std::errc()) return 0.0;
    return static_cast<double>(value);
}

}  // namespace

void Editor::scanControls() {
    for (int i = 1; i <= kMaxControls; ++i) {
        char areaId[16];
        std::snprintf(areaId, sizeof areaId, "p%d", i);
        SvgElement area = skinDocument.getElementById(areaId);
        if (!area) return;

        const int k = i - 1;
        for (const auto& marker : kMarkers) {
            char markerId[32];
            std::snprintf(markerId, sizeof markerId, "%s%s", areaId, marker.suffix);
            SvgElement markerElement = skinDocument.getElementById(markerId);
            if (!markerElement) continue;
            controlType[k] = marker.type;
            markerElement.remove();
        }
        // A marker may hold its area and take it along: the area is looked up
        // anew, and with none left its entry keeps the kind and no geometry.
        area = skinDocument.getElementById(areaId);
        if (!area) continue;

        const double x = leadingNumber(area, "x");
        const double y = leadingNumber(area, "y");
        const double w = leadingNumber(area, "width");
        const double h = leadingNumber(area, "height");
        const double right = x + w;
        const double bottom = y + h;
        centerX[k] = (x + right) * 0.5;
        centerY[k] = (y + bottom) * 0.5;
        hitLeft[k] = x / documentWidth;
        hitTop[k] = y / documentHeight;
        hitRight[k] = right / documentWidth;
        hitBottom[k] = bottom / documentHeight;

        area.remove();
    }
}
