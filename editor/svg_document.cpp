#include "svg_document.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include "nanosvg.h"
#include "nanosvgrast.h"

namespace {

struct ImageDeleter {
    void operator()(NSVGimage* image) const { nsvgDelete(image); }
};
struct RasterizerDeleter {
    void operator()(NSVGrasterizer* rasterizer) const { nsvgDeleteRasterizer(rasterizer); }
};
using ParsedImage = std::unique_ptr<NSVGimage, ImageDeleter>;

// nanosvg parses in place, so it gets a text of its own.
ParsedImage parse(std::string& text, double dpi) {
    ParsedImage image(nsvgParse(&text[0], "px", static_cast<float>(dpi)));
    if (!image) throw std::bad_alloc();
    return image;
}

class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out) : out_(out) {}
    void write(const void* data, size_t size) override { out_.append(static_cast<const char*>(data), size); }

private:
    std::string& out_;
};

// A size too large for an int is more than any rendering could take; one that
// is not a positive number gives no image.
int ownSize(float documentSize) {
    if (!(documentSize > 0.0f)) return 0;
    if (documentSize >= 2147483648.0f) return std::numeric_limits<int>::max();
    return static_cast<int>(std::ceil(documentSize));
}

uint8_t scaleByAlpha(unsigned channel, unsigned alpha) { return static_cast<uint8_t>((channel * alpha + 127) / 255); }

// nanosvg hands out straight-alpha R, G, B, A; GDI wants premultiplied B, G, R, A.
void toPremultipliedBgra(uint8_t* pixels, size_t size, uint32_t background) {
    const unsigned backA = background & 0xFF;
    const uint8_t backR = scaleByAlpha((background >> 24) & 0xFF, backA);
    const uint8_t backG = scaleByAlpha((background >> 16) & 0xFF, backA);
    const uint8_t backB = scaleByAlpha((background >> 8) & 0xFF, backA);
    for (uint8_t* p = pixels; p != pixels + size; p += 4) {
        const unsigned a = p[3];
        if (a == 255) {  // most of a skin: only the byte order changes
            std::swap(p[0], p[2]);
            continue;
        }
        const uint8_t r = scaleByAlpha(p[0], a);
        const uint8_t g = scaleByAlpha(p[1], a);
        const uint8_t b = scaleByAlpha(p[2], a);
        const unsigned rest = 255 - a;
        p[0] = static_cast<uint8_t>(b + scaleByAlpha(backB, rest));
        p[1] = static_cast<uint8_t>(g + scaleByAlpha(backG, rest));
        p[2] = static_cast<uint8_t>(r + scaleByAlpha(backR, rest));
        p[3] = static_cast<uint8_t>(a + scaleByAlpha(backA, rest));
    }
}

}  // namespace

SvgBitmap::SvgBitmap(int width, int height, std::shared_ptr<uint8_t[]> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {}

std::string SvgElement::getAttribute(const char* name) const { return node_.attribute(name).value(); }

bool SvgElement::setAttribute(const char* name, const char* value) {
    pugi::xml_attribute attribute = node_.attribute(name);
    if (!attribute) attribute = node_.append_attribute(name);
    return attribute && attribute.set_value(value);
}

void SvgElement::remove() {
    node_.parent().remove_child(node_);
    node_ = pugi::xml_node();
}

bool SvgDocument::loadFromData(const std::string& text) {
    return static_cast<bool>(document_.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8));
}

double SvgDocument::width(double dpi) const {
    std::string svg = text();
    return parse(svg, dpi)->width;
}

double SvgDocument::height(double dpi) const {
    std::string svg = text();
    return parse(svg, dpi)->height;
}

SvgElement SvgDocument::getElementById(const char* id) const {
    return SvgElement(document_.find_node([id](pugi::xml_node node) {
        const pugi::xml_attribute nodeId = node.attribute("id");
        return nodeId && std::strcmp(nodeId.value(), id) == 0;
    }));
}

std::string SvgDocument::text() const {
    std::string out;
    StringWriter writer(out);
    document_.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out;
}

SvgBitmap SvgDocument::render(int width, int height, double dpi, uint32_t background) const {
    return renderText(text(), width, height, dpi, background);
}

SvgBitmap SvgDocument::renderText(std::string text, int width, int height, double dpi, uint32_t background) {
    const ParsedImage image = parse(text, dpi);
    if (width == 0) width = ownSize(image->width);
    if (height == 0) height = ownSize(image->height);
    if (width <= 0 || height <= 0 || !(image->width > 0.0f) || !(image->height > 0.0f)) return SvgBitmap();

    // Sizes come from window messages. An image past what nanosvg can index (int
    // offsets) is a lack of memory, not a wrapped-around small buffer.
    const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u;
    if (bytes > static_cast<uint64_t>(std::numeric_limits<int>::max())) throw std::bad_alloc();
    // Left uninitialised: the rasteriser clears it first.
    std::shared_ptr<uint8_t[]> pixels(new uint8_t[static_cast<size_t>(bytes)]);

    std::unique_ptr<NSVGrasterizer, RasterizerDeleter> rasterizer(nsvgCreateRasterizer());
    if (!rasterizer) throw std::bad_alloc();
    nsvgRasterizeXY(rasterizer.get(), image.get(), 0.0f, 0.0f, static_cast<float>(width) / image->width,
                    static_cast<float>(height) / image->height, pixels.get(), width, height, width * 4);
    toPremultipliedBgra(pixels.get(), static_cast<size_t>(bytes), background);
    return SvgBitmap(width, height, std::move(pixels));
}
