#include "editor.h"

#include <string>
#include <utility>

#include "knob.h"
#include "skin.h"
#include "velosca.h"
#include "window_class.h"

Editor::Editor(Velosca* plugin) : Editor(plugin, skinSvg) {}

Editor::Editor(Velosca* plugin, const char* skinText) : AEffEditor(plugin) {
    const std::string text(skinText);
    skinDocument.loadFromData(text);
    documentWidth = skinDocument.width(kSkinDpi);
    documentHeight = skinDocument.height(kSkinDpi);

    // The first image still shows the areas and markers; every later one leaves them out.
    skinBitmap = renderSkin(skinBitmap.width(), skinBitmap.height());
    bitmapHandle = CreateBitmap(skinBitmap.width(), skinBitmap.height(), 1, 32, skinBitmap.data());
    try {
        scanControls();
    } catch (...) {
        // The destructor won't run for a half-built editor.
        DeleteObject(bitmapHandle);
        throw;
    }

    needsHostUpdate = false;
    needsRedraw = false;
    hostEffect = plugin;
    this->plugin = plugin;
    resizing = false;
    plugin->setEditor(this);
}

Editor::~Editor() {
    // The host may delete us before it destroys its window: the window then
    // carries no editor, and no later message reaches this one.
    detachEditor(this);
    DeleteObject(bitmapHandle);
    // skinBitmap, then skinDocument, go with the members.
}

bool Editor::getRect(ERect** rect) {
    editorRect.top = 0;
    editorRect.left = 0;
    editorRect.bottom = static_cast<int16_t>(skinBitmap.height());
    editorRect.right = static_cast<int16_t>(skinBitmap.width());
    *rect = &editorRect;
    return true;
}

SvgBitmap Editor::renderSkin(int width, int height) {
    std::string text;
    {
        SkinLockGuard hold(skinLock);
        // Turns that waited for us are drawn by this very rendering.
        writePostedKnobs(false);
        text = skinDocument.text();
    }
    // Turns posted while we held the document found it busy: they are ours to write.
    flushKnobTurns();
    return SvgDocument::renderText(std::move(text), width, height, kSkinDpi, 0);
}

void Editor::flushKnobTurns() {
    while (knobMailbox.pending() && skinLock.tryLock()) {
        writePostedKnobs(true);
        skinLock.unlock();
    }
}

void Editor::writePostedKnobs(bool markRedraw) {
    knobMailbox.take([this, markRedraw](int index, float value) { writeKnobPointer(*this, index, value, markRedraw); });
}
