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
        registerKnobPointers();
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
    writePostedKnobs();
    return skinRenderer.render(skinDocument, width, height);
}

SvgDocument& Editor::document() {
    writePostedKnobs();
    return skinDocument;
}

void Editor::registerKnobPointers() {
    for (int index = 0; index < KnobMailbox::kSlots; ++index) {
        const char* id = knobPointerId(index);
        if (!id || !skinDocument.getElementById(id)) continue;
        knobPointers |= uint32_t{1} << index;
        skinRenderer.addTurningPart(skinDocument, id, centerX[index], centerY[index]);
    }
}

void Editor::postKnobTurn(int index, float value) noexcept {
    if (index < 0 || index >= KnobMailbox::kSlots || !(knobPointers & (uint32_t{1} << index))) return;
    knobMailbox.post(index, value);
    // After the post: a tick that clears the mark before this store finds the turn
    // on its next round.
    needsRedraw = true;
}

void Editor::writePostedKnobs() {
    knobMailbox.take([this](int index, float value) {
        if (writeKnobPointer(skinDocument, index, value, centerX[index], centerY[index])) return;
        knobMailbox.repost(index);
        // The tick that finds memory again draws it.
        needsRedraw = true;
    });
}
