// The window class "VeloscaClass" and the editor windows of this library that
// still exist, so that neither outlives the editor or the library's code.
#pragma once

#include <windows.h>

class Editor;

// Registers the class; an existing registration serves, unless it was left with
// another procedure (an earlier load of the library) and can be replaced.
void registerWindowClass();

// The windows open made, from creation to WM_DESTROY.
void rememberWindow(HWND window);
void forgetWindow(HWND window);

// Every window that still carries the editor becomes one without an editor.
void detachEditor(const Editor* editor);

// For the library's unload: destroys the windows still there (or, where that is
// refused, points them and the class at the default procedure) and removes the
// class.
void releaseWindowClass();
