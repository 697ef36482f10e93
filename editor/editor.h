// The plug-in's editor: owns the skin document, its rendering and the control table.
#pragma once

#include <windows.h>

#include "audioeffect.h"

class Velosca;

class Editor : public AEffEditor {
public:
    explicit Editor(Velosca* plugin);
    ~Editor() override;

    HWND windowHandle = nullptr;
    bool resizing = false;
    bool needsRedraw = false;
    bool needsHostUpdate = false;
    bool editing = false;
    Velosca* plugin = nullptr;
};
