#include "editor.h"

#include "velosca.h"

Editor::Editor(Velosca* plugin) : AEffEditor(plugin), plugin(plugin) { plugin->setEditor(this); }

Editor::~Editor() {}
