// What the Linux stand-in for USER32 and GDI32 recorded, for tests.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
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

// A GDI bitmap as CreateBitmap made it, with its own copy of the pixels.
struct Bitmap {
    int width;
    int height;
    UINT planes;
    UINT bitsPerPixel;
    std::vector<uint8_t> bits;
};

// The bitmap behind a handle, or nothing once DeleteObject has deleted it.
std::optional<Bitmap> bitmap(HBITMAP handle);
// Bitmaps created and not yet deleted (all threads).
size_t liveBitmapCount();

}  // namespace win32_stand_in
