// The skin's SVG document: pugixml holds and edits the element tree, nanosvg
// draws it. Only what the editor needs: load, size, find by id, read and set an
// attribute, remove, render.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <pugixml.hpp>

struct NSVGimage;

// A rendering: premultiplied B, G, R, A bytes, rows from the top, each exactly
// width × 4 bytes, the layout CreateBitmap takes with 1 plane and 32 bits. An
// empty image is 0 × 0 and has no data. Copies share the pixels, which never
// change once rendered.
class SvgBitmap {
public:
    SvgBitmap() = default;
    SvgBitmap(int width, int height, std::shared_ptr<uint8_t[]> pixels);

    int width() const { return width_; }
    int height() const { return height_; }
    const uint8_t* data() const { return pixels_.get(); }
    bool isNull() const { return !pixels_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::shared_ptr<uint8_t[]> pixels_;
};

// An element of a document; false when a lookup found none. It belongs to the
// document and is valid until it is removed or the document is destroyed.
class SvgElement {
public:
    SvgElement() = default;
    SvgElement(pugi::xml_node node, uint64_t* changes) : node_(node), changes_(changes) {}

    explicit operator bool() const { return static_cast<bool>(node_); }

    // The attribute's text, or an empty text when the element has none.
    std::string getAttribute(const char* name) const;
    // Adds the attribute or replaces its text. False if the document could not
    // take the text (memory ran out); the element is then as it was.
    bool setAttribute(const char* name, const char* value);
    // The element and everything inside it leave the document.
    void remove();

private:
    // Every change counts in the document, whose parsed picture is then stale.
    void noteChange();

    pugi::xml_node node_;
    uint64_t* changes_ = nullptr;
};

// The parsed picture of a document, which nanosvg draws from; shared, so that a
// renderer may keep the one it drew while the document moves on.
using SvgImage = std::shared_ptr<NSVGimage>;

class SvgDocument {
public:
    // Replaces the content with the parsed text; false when the text is not
    // well-formed XML (what parsed before the fault stays).
    bool loadFromData(const std::string& text);

    // The document's size in pixels at the resolution, as it renders.
    double width(double dpi) const;
    double height(double dpi) const;

    // The first element in document order whose id is exactly this text.
    SvgElement getElementById(const char* id) const;

    // Renders the whole document scaled onto width × height pixels over the
    // background (0xRRGGBBAA). A side of 0 takes the document's own size at the
    // resolution, rounded up.
    SvgBitmap render(int width, int height, double dpi, uint32_t background) const;

    // The document as SVG text.
    std::string text() const;

    // The document as nanosvg parsed it at the resolution. Parsed once per
    // change of the document: every change made through this class or its
    // elements makes the next call parse anew.
    SvgImage image(double dpi) const;

private:
    pugi::xml_document document_;
    mutable uint64_t changes_ = 0;
    mutable SvgImage image_;
    mutable uint64_t imageChanges_ = 0;
    mutable double imageDpi_ = 0.0;
};
