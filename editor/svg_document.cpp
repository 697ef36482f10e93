/*
 * Keeps an SVG document as a pugixml tree and draws it with nanosvg. Every edit (a load, or an
 * element's setAttribute or remove) bumps one change count, which elements reach through a pointer
 * to the document's counter. image compares that count and the resolution with those of its cached
 * parse, and reparses the serialised text only when either differs. render draws that parsed
 * picture as a single tile covering the whole bitmap.
 */
#include "svg_document.h"

#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "nanosvg.h"
#include "svg_raster.h"

namespace {

// pugixml's save hands its output over in pieces; each piece is appended to the caller's string,
// so text gets the whole document.
class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out) : out_(out) {}
    void write(const void* data, size_t size) override { out_.append(static_cast<const char*>(data), size); }

private:
    std::string& out_;
};

}  // namespace

SvgBitmap::SvgBitmap(int width, int height, std::shared_ptr<uint8_t[]> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {}

std::string SvgElement::getAttribute(const char* name) const { return node_.attribute(name).value(); }

bool SvgElement::setAttribute(const char* name, const char* value) {
    pugi::xml_attribute attribute = node_.attribute(name);
    const bool added = !attribute;
    if (added) attribute = node_.append_attribute(name);
    // A failed append leaves a null attribute, so nothing was added and nothing counts as a
    // change.
    if (!attribute) return false;
    if (!attribute.set_value(value)) {
        // pugixml keeps the old text when it can't take the new one; an attribute
        // added for it would be left empty, which reads as no transform at all.
        if (added) node_.remove_attribute(attribute);
        return false;
    }
    noteChange();
    return true;
}

void SvgElement::remove() {
    if (!node_) return;
    node_.parent().remove_child(node_);
    // Cleared so the element then tests false, and a second remove stops at the null check without
    // counting again.
    node_ = pugi::xml_node();
    noteChange();
}

void SvgElement::noteChange() {
    if (changes_) ++*changes_;
}

bool SvgDocument::loadFromData(const std::string& text) {
    // Counted before parsing, so even a failed load makes the next image call parse anew.
    ++changes_;
    return static_cast<bool>(document_.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8));
}

double SvgDocument::width(double dpi) const { return image(dpi)->width; }

double SvgDocument::height(double dpi) const { return image(dpi)->height; }

SvgElement SvgDocument::getElementById(const char* id) const {
    return SvgElement(document_.find_node([id](pugi::xml_node node) {
                          const pugi::xml_attribute nodeId = node.attribute("id");
                          return nodeId && std::strcmp(nodeId.value(), id) == 0;
                      }),
                      &changes_);
}

std::string SvgDocument::text() const {
    std::string out;
    StringWriter writer(out);
    document_.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out;
}

SvgImage SvgDocument::image(double dpi) const {
    // For example, after one setAttribute the count is one ahead of imageChanges_, so the tree is
    // parsed again.
    if (image_ && imageChanges_ == changes_ && imageDpi_ == dpi) return image_;
    // nanosvg parses in place, so it gets a text of its own.
    std::string svg = text();
    SvgImage parsed(nsvgParse(&svg[0], "px", static_cast<float>(dpi)), nsvgDelete);
    if (!parsed) throw std::bad_alloc();
    image_ = std::move(parsed);
    imageChanges_ = changes_;
    imageDpi_ = dpi;
    return image_;
}

SvgBitmap SvgDocument::render(int width, int height, double dpi, uint32_t background) const {
    const SvgImage picture = image(dpi);
    if (width == 0) width = ownSize(picture->width);
    if (height == 0) height = ownSize(picture->height);
    // For example, a document 100.5 units wide with width 0 gets 101 columns. A document side that
    // is zero or not a number gives an empty bitmap.
    if (width <= 0 || height <= 0 || !(picture->width > 0.0f) || !(picture->height > 0.0f)) return SvgBitmap();

    std::shared_ptr<uint8_t[]> pixels = newPixels(width, height);
    SvgRaster raster;
    // For example, 200 columns over a 100-unit document scales by 2.
    raster.drawTile(*picture, static_cast<float>(width) / picture->width, static_cast<float>(height) / picture->height,
                    PixelRect{0, 0, width, height}, pixels.get(), width * 4, background);
    return SvgBitmap(width, height, std::move(pixels));
}
