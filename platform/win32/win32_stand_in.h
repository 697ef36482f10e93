// The Linux stand-in for USER32 and GDI32, seen from the tests: what was called,
// what is on screen, and the clock, input and failures that tests drive.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace win32_stand_in {

// Destroys every window, removes every class, and clears the queue, timers,
// input state, records and injected failures. Bitmaps and DCs stay.
void reset();

// ---- Messages and the clock ----

struct PostedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Messages posted since the last clear, oldest first (all threads).
std::vector<PostedMessage> postedMessages();
void clearPostedMessages();

// The message loop: dispatches posted messages, then input, then WM_PAINT for
// windows with something to repaint, until nothing is left.
void pumpMessages();

// Milliseconds since the last reset.
uint64_t clock();
// Moves the clock on; every timer expiry on the way is dispatched as WM_TIMER
// (or to the timer's callback), with the loop pumped before each.
void advanceClock(uint64_t milliseconds);

struct Timer {
    UINT_PTR id;
    UINT period;
};
std::vector<Timer> timers(HWND window);
// While set, SetTimer fails and answers 0.
void setTimerFails(bool fails);

struct MessageBoxShown {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
};
std::vector<MessageBoxShown> messageBoxes();

// ---- Windows ----

size_t liveWindowCount();
// Where the window's client area is on the screen.
POINT screenOrigin(HWND window);
// The part marked for repainting, or nothing.
std::optional<RECT> updateRect(HWND window);
bool isVisible(HWND window);

// What copies into the window's device contexts put on screen: B, G, R, A bytes,
// rows from the top, width × 4 bytes each, the window's size. Pixels never
// drawn are 0.
struct Surface {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};
Surface screenPixels(HWND window);

// ---- GDI ----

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
// Device contexts handed out (GetDC, BeginPaint, CreateCompatibleDC) and not yet given back.
size_t liveDcCount();

// One BitBlt into a window's device context, as asked.
struct Blit {
    HWND window;
    int x, y, width, height;
    HBITMAP source;
};
std::vector<Blit> blits();
void clearBlits();

// ---- Input ----

// The user's mouse. Each queues its input message for the window under the
// pointer, or for the window holding the capture; pumpMessages delivers it.
// A move is also queued at every SetCursorPos, also to where the pointer is.
void moveMouse(int screenX, int screenY);
void pressLeftButton();
void releaseLeftButton();
void turnWheel(int delta);
// Forgets input not yet delivered, for tests that send mouse messages themselves.
void discardInput();

void setKeyDown(int virtualKey, bool down);
// ShowCursor's display counter: the pointer shows while it is at least 0.
int cursorDisplayCount();
HCURSOR currentCursor();

}  // namespace win32_stand_in
