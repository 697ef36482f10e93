// What the Linux stand-in for USER32 and GDI32 recorded, for tests.
#pragma once

#include <windows.h>

#include <vector>

namespace win32_stand_in {

struct PostedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Messages posted since the last clear, oldest first (all threads).
std::vector<PostedMessage> postedMessages();
void clearPostedMessages();

}  // namespace win32_stand_in
