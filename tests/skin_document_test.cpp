// The built-in skin as stored: plain text, the areas and markers that the editor scans for, the knob pointers
// that it turns, and paint references that resolve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "skin.h"

namespace {

// One parsed tag. Attributes are keyed by name, parent is an index into SkinElements::all (-1 for
// the root), and children are indices in document order.
struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
    int parent = -1;
    std::vector<int> children;

    bool has(const std::string& attribute) const { return attributes.count(attribute) != 0; }
    // A missing attribute reads as an empty string, so looking for an absent id simply matches
    // nothing.
    std::string get(const std::string& attribute) const {
        auto found = attributes.find(attribute);
        return found == attributes.end() ? std::string() : found->second;
    }
};

// The elements in document order, each with its parent. Enough XML for this document: declarations are
// skipped, attribute values are in double quotes, and there is no character data besides blanks.
class SkinElements {
public:
    // Walks the text from each '<' to the next '>', keeping a stack of open element indices. Each
    // new element's parent is the top of the stack. Self-closing tags are recorded but never
    // pushed, so they cannot become parents.
    explicit SkinElements(const std::string& text) {
        std::vector<int> open;
        size_t at = 0;
        while ((at = text.find('<', at)) != std::string::npos) {
            size_t end = text.find('>', at);
            if (end == std::string::npos) {
                ADD_FAILURE() << "unterminated tag at " << at;
                return;
            }
            std::string tag = text.substr(at + 1, end - at - 1);
            at = end + 1;
            // Tags starting with '?' or '!', such as the XML declaration and the doctype, add no
            // element.
            if (tag.empty() || tag[0] == '?' || tag[0] == '!') continue;
            if (tag[0] == '/') {
                // A closing tag must match the innermost open element. A mismatch is reported, but
                // the stack still pops so parsing goes on.
                if (open.empty() || all[open.back()].name != tag.substr(1)) ADD_FAILURE() << "stray </" << tag;
                if (!open.empty()) open.pop_back();
                continue;
            }
            bool empty = tag.back() == '/';
            if (empty) tag.pop_back();
            Element element;
            // The name ends at the first blank or line feed. A tag with no attributes leaves
            // nameEnd at npos, which skips the attribute loop.
            size_t nameEnd = tag.find_first_of(" \n");
            element.name = tag.substr(0, nameEnd);
            // Each pass finds the next =" pair. The name runs from the first non-blank after the
            // previous value up to the '=', and the value runs up to the next double quote.
            for (size_t pos = nameEnd; pos != std::string::npos && pos < tag.size();) {
                size_t equals = tag.find("=\"", pos);
                if (equals == std::string::npos) break;
                size_t nameStart = tag.find_first_not_of(" \n", pos);
                size_t close = tag.find('"', equals + 2);
                std::string name = tag.substr(nameStart, equals - nameStart);
                element.attributes[name] = tag.substr(equals + 2, close - equals - 2);
                pos = close + 1;
            }
            element.parent = open.empty() ? -1 : open.back();
            all.push_back(element);
            int index = static_cast<int>(all.size()) - 1;
            if (element.parent >= 0) all[element.parent].children.push_back(index);
            if (!empty) open.push_back(index);
        }
        // An element still open at the end is reported by the innermost one's name.
        if (!open.empty()) ADD_FAILURE() << "unclosed <" << all[open.back()].name << ">";
    }

    // Returns every index carrying that id, so callers can insist on exactly one.
    std::vector<int> withId(const std::string& id) const {
        std::vector<int> found;
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].get("id") == id) found.push_back(static_cast<int>(i));
        return found;
    }

    // The element or one of its ancestors carries a transform.
    bool transformed(int index) const {
        // The walk starts at the element itself and follows parent links until -1, past the root.
        for (; index >= 0; index = all[index].parent)
            if (all[index].has("transform")) return true;
        return false;
    }

    std::vector<Element> all;
};

// Parsed once on first use and shared by every test. A parse failure is reported in whichever test
// first calls this.
const SkinElements& skin() {
    static const SkinElements elements{std::string(skinSvg)};
    return elements;
}

// The numbers of path data, in pairs, after checking that its only commands are absolute M, L, C and Z.
std::vector<std::pair<double, double>> pathPoints(const std::string& data) {
    std::vector<double> numbers;
    for (const char* p = data.c_str(); *p;) {
        if (std::strchr("MLCZ ,", *p)) {
            ++p;
            continue;
        }
        char* end = nullptr;
        numbers.push_back(std::strtod(p, &end));
        if (end == p) {
            ADD_FAILURE() << "unexpected '" << *p << "' in path data";
            return {};
        }
        p = end;
    }
    std::vector<std::pair<double, double>> points;
    for (size_t i = 0; i + 1 < numbers.size(); i += 2) points.emplace_back(numbers[i], numbers[i + 1]);
    return points;
}

TEST(SkinText, PlainAsciiWithLineFeedsAndTheSvg11Prolog) {
    const std::string text = skinSvg;
    ASSERT_FALSE(text.empty());
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        ASSERT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7f)) << "byte " << int(c) << " at " << i;
    }
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\t'), std::string::npos);
    // rfind from position 0 only matches at the start, so the exact declaration, doctype and
    // opening svg tag must begin the text.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<!DOCTYPE svg PUBLIC "
                         "\"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n<svg ",
                         0),
              0u);
}

// With no viewBox, SVG user units are pixels, so the areas and pointers are given in the 400-pixel
// space.
TEST(SkinDocument, RootIs400PixelsSquareWithoutViewBox) {
    const Element& root = skin().all.at(0);
    EXPECT_EQ(root.name, "svg");
    EXPECT_EQ(root.parent, -1);
    EXPECT_EQ(root.get("width"), "400px");
    EXPECT_EQ(root.get("height"), "400px");
    EXPECT_EQ(root.get("style"),
              "fill-rule:evenodd;clip-rule:evenodd;stroke-linecap:round;stroke-linejoin:round;stroke-miterlimit:1.5;");
    EXPECT_EQ(std::string(skinSvg).find("viewBox"), std::string::npos);
}

struct AreaCase {
    int number;
    const char* x;
    const char* y;
    const char* width;
    const char* height;
};

void PrintTo(const AreaCase& area, std::ostream* out) { *out << "p" << area.number; }

class SkinArea : public ::testing::TestWithParam<AreaCase> {};

// The hit rectangles and knob centres are read from these texts, so they must stay exactly as they are.
TEST_P(SkinArea, AreaAndItsKnobMarkerRightBeforeIt) {
    const AreaCase& area = GetParam();
    const std::string id = "p" + std::to_string(area.number);
    const auto& elements = skin().all;
    std::vector<int> areas = skin().withId(id);
    std::vector<int> markers = skin().withId(id + "_knob");
    ASSERT_EQ(areas.size(), 1u);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_TRUE(skin().withId(id + "_slider").empty());
    EXPECT_TRUE(skin().withId(id + "_button").empty());
    // The knob marker must be the element immediately before its area in document order.
    EXPECT_EQ(markers[0] + 1, areas[0]);
    for (int index : {markers[0], areas[0]}) {
        const Element& rect = elements[index];
        EXPECT_EQ(rect.name, "rect");
        // Index 0 is the root svg. Both rectangles sit directly under it with no transformed
        // ancestor, so their coordinates are absolute.
        EXPECT_EQ(rect.parent, 0) << "directly under the root";
        EXPECT_FALSE(skin().transformed(index));
        EXPECT_EQ(rect.get("x"), area.x);
        EXPECT_EQ(rect.get("y"), area.y);
        EXPECT_EQ(rect.get("width"), area.width);
        EXPECT_EQ(rect.get("height"), area.height);
        EXPECT_EQ(rect.get("style"), "fill:none;stroke:black;stroke-width:0.27px;");
    }
}

// Areas p1 to p3 and p5 to p7 are 65.987 squares in two rows, at y 92.006 and y 232.006. p4 is a
// small 6.269 by 6.904 area near the top right corner.
const AreaCase kAreas[] = {
    {1, "28.006", "92.006", "65.987", "65.987"},   {2, "154.268", "92.006", "65.987", "65.987"},
    {3, "291.268", "92.006", "65.987", "65.987"},  {4, "386.563", "6.241", "6.269", "6.904"},
    {5, "28.006", "232.006", "65.987", "65.987"},  {6, "154.268", "232.006", "65.987", "65.987"},
    {7, "291.268", "232.006", "65.987", "65.987"},
};

INSTANTIATE_TEST_SUITE_P(BuiltIn, SkinArea, ::testing::ValuesIn(kAreas));

TEST(SkinDocument, AreasEndAtSevenAndNoOtherKindOfMarker) {
    EXPECT_TRUE(skin().withId("p8").empty());
    EXPECT_TRUE(skin().withId("p8_knob").empty());
    for (const Element& element : skin().all) {
        const std::string id = element.get("id");
        for (const std::string suffix : {"_slider", "_button"}) {
            bool endsWithSuffix = id.size() >= suffix.size() && id.substr(id.size() - suffix.size()) == suffix;
            EXPECT_FALSE(endsWithSuffix) << id;
        }
    }
    // Areas and markers follow the knob rows, from p7 down to p1, and the gradients come last.
    const std::vector<int>& top = skin().all[0].children;
    // The last fifteen children of the root must be the fourteen markers and areas, from p7 down
    // to p1, followed by the defs.
    ASSERT_GE(top.size(), 15u);
    const char* order[] = {"p7_knob", "p7", "p6_knob", "p6", "p5_knob", "p5", "p4_knob",
                           "p4", "p3_knob", "p3", "p2_knob", "p2", "p1_knob", "p1"};
    for (size_t i = 0; i < 14; ++i) EXPECT_EQ(skin().all[top[top.size() - 15 + i]].get("id"), order[i]);
    EXPECT_EQ(skin().all[top.back()].name, "defs");
}

struct PointerCase {
    const char* id;
    int area;
};

void PrintTo(const PointerCase& pointer, std::ostream* out) { *out << pointer.id; }

class SkinPointer : public ::testing::TestWithParam<PointerCase> {};

// The pointer is turned about its area's centre by a transform written over its own, so it must have none, nor
// any ancestor; at value 0 it points from near the centre out to the rim toward the lower left.
TEST_P(SkinPointer, UntransformedBarFromTheAreaCentreToTheRimLowerLeft) {
    std::vector<int> found = skin().withId(GetParam().id);
    ASSERT_EQ(found.size(), 1u);
    const Element& pointer = skin().all[found[0]];
    EXPECT_EQ(pointer.name, "path");
    EXPECT_FALSE(skin().transformed(found[0]));

    const AreaCase& area = kAreas[GetParam().area - 1];
    // For knob_mix in p1, the centre is 28.006 + 32.9935 = 60.9995 across and 92.006 + 32.9935 =
    // 124.9995 down. That is the centre the editor's rotate transform uses.
    double cx = std::atof(area.x) + std::atof(area.width) / 2;
    double cy = std::atof(area.y) + std::atof(area.height) / 2;
    double nearest = 1e9, farthest = 0;
    for (auto [x, y] : pathPoints(pointer.get("d"))) {
        // y grows downward, so left of and below the centre is the lower left, where every point
        // must lie at value 0.
        EXPECT_LT(x, cx);
        EXPECT_GT(y, cy);
        double r = std::hypot(x - cx, y - cy);
        nearest = std::min(nearest, r);
        farthest = std::max(farthest, r);
    }
    // The near end is about 7.4 from the centre and the far end about 33, just over half the
    // 65.987 width.
    EXPECT_NEAR(nearest, 7.4, 0.1);
    EXPECT_NEAR(farthest, 33.0, 0.05);  // the rim's control points stand a little outside it
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, SkinPointer,
                         ::testing::Values(PointerCase{"knob_mix", 1}, PointerCase{"knob_diffsize", 2},
                                           PointerCase{"knob_diffamnt", 3}, PointerCase{"knob_recycle", 5},
                                           PointerCase{"knob_lfoamp", 6}, PointerCase{"knob_lfospeed", 7}));

// Gradients are defined after their first use, in the last child; each reference must name one of them.
TEST(SkinDocument, EveryPaintReferenceNamesAGradientInTheDefs) {
    const auto& elements = skin().all;
    int defs = elements[0].children.back();
    ASSERT_EQ(elements[defs].name, "defs");
    std::map<std::string, int> uses;
    for (const Element& element : elements) {
        const std::string style = element.get("style");
        // Each url(#id) in a style counts under the id between '#' and the next ')'. Seven
        // distinct ids are expected.
        for (size_t at = style.find("url(#"); at != std::string::npos; at = style.find("url(#", at + 1))
            ++uses[style.substr(at + 5, style.find(')', at) - at - 5)];
    }
    EXPECT_EQ(uses.size(), 7u);
    for (const auto& [id, count] : uses) {
        std::vector<int> found = skin().withId(id);
        ASSERT_EQ(found.size(), 1u) << id;
        const Element& gradient = elements[found[0]];
        EXPECT_TRUE(gradient.name == "linearGradient" || gradient.name == "radialGradient") << id;
        EXPECT_EQ(gradient.parent, defs) << id;
        // userSpaceOnUse places gradient coordinates in the 400-pixel space rather than in each
        // shape's bounding box.
        EXPECT_EQ(gradient.get("gradientUnits"), "userSpaceOnUse") << id;
    }
}

// What the renderer has to draw: these elements, presentation in style attributes only, and path data of
// absolute moves, lines and cubics.
TEST(SkinDocument, UsesOnlyTheFeaturesTheRendererIsBuiltFor) {
    const std::vector<std::string> kinds = {"svg",  "g",    "path", "rect", "defs",
                                            "stop", "linearGradient", "radialGradient"};
    // These properties may appear only inside style attributes, never as attributes of their own.
    const std::vector<std::string> presentation = {"fill", "fill-rule", "stroke", "stroke-width", "opacity",
                                                   "fill-opacity", "stop-color", "stop-opacity", "font-family"};
    for (const Element& element : skin().all) {
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), element.name), kinds.end()) << element.name;
        for (const std::string& attribute : presentation) EXPECT_FALSE(element.has(attribute)) << element.name;
        if (element.name == "path") {
            // pathPoints also fails the test on any relative or unsupported command, and path data
            // with no points fails here.
            EXPECT_FALSE(pathPoints(element.get("d")).empty());
        }
    }
}

}  // namespace
