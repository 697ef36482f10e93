// Bitmaps, device contexts and the bit-block transfer onto a window's surface.
#include <algorithm>
#include <cstring>
#include <new>

#include "stand_in_state.h"

using namespace win32_stand_in::detail;

namespace {

// What a new memory DC holds until a bitmap is selected into it.
const HGDIOBJ stockBitmap = reinterpret_cast<HGDIOBJ>(0x8000);

// Registers the DC under a fresh handle. A memory DC starts out holding the stock bitmap, so its
// first SelectObject has something to hand back. Window and paint DCs select nothing, and their
// clip bounds every later BitBlt onto them.
HDC newDc(State& s, DcKind kind, HWND window, RECT clip) {
    HDC dc = reinterpret_cast<HDC>(newHandle(s));
    s.dcs[dc] = {kind, window, kind == DcKind::memory ? stockBitmap : nullptr, clip};
    return dc;
}

// The result can be empty or inverted, with left at or past right, and callers test for that.
// Example: {0,0,10,10} and {5,5,20,20} give {5,5,10,10}, while {0,0,4,4} and {6,6,9,9} give
// {6,6,4,4}, which holds nothing.
RECT intersect(RECT a, RECT b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

}  // namespace

namespace win32_stand_in::detail {

// The DCs themselves stay counted. With a null window, a later BitBlt onto one of them finds no
// window and fails.
void forgetWindowDcs(State& s, HWND window) {
    for (auto& [dc, state] : s.dcs) {
        if (state.window == window) state.window = nullptr;
    }
}

}  // namespace win32_stand_in::detail

HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits) {
    if (nWidth < 0 || nHeight < 0) return nullptr;
    win32_stand_in::Bitmap bitmap{nWidth, nHeight, nPlanes, nBitCount, {}};
    try {
        // A zero size ignores the planes and bit count asked for: one 1-bit pixel in a row padded
        // to 2 bytes.
        if (nWidth == 0 || nHeight == 0) {
            bitmap = {1, 1, 1, 1, std::vector<uint8_t>(2, 0)};
        } else {
            // Rows are padded to whole 16-bit words. Example: width 5 at 32 bits is 160 bits, (160
            // + 15) / 16 = 10 words, 20 bytes; width 3 at 1 bit gives 1 word, 2 bytes.
            const size_t stride = (static_cast<size_t>(nWidth) * nBitCount + 15) / 16 * 2;
            const size_t size = stride * static_cast<size_t>(nHeight) * nPlanes;
            if (lpBits) {
                const uint8_t* bits = static_cast<const uint8_t*>(lpBits);
                // Reads exactly size bytes, so the caller's buffer must hold every padded row of
                // every plane.
                bitmap.bits.assign(bits, bits + size);
            } else {
                bitmap.bits.assign(size, 0);
            }
        }
    } catch (const std::bad_alloc&) {
        return nullptr;  // GDI answers a lack of memory with no bitmap
    }
    Guard guard(lock());
    State& s = state();
    HGDIOBJ handle = reinterpret_cast<HGDIOBJ>(newHandle(s));
    s.bitmaps[handle] = {std::move(bitmap), nullptr};
    return handle;
}

// Only bitmaps are found here; DC handles, the stock bitmap and handles already deleted all answer
// FALSE.
BOOL DeleteObject(HGDIOBJ object) {
    Guard guard(lock());
    const auto found = state().bitmaps.find(object);
    // GDI refuses to delete a bitmap that is selected into a DC.
    if (found == state().bitmaps.end() || found->second.selectedInto) return FALSE;
    state().bitmaps.erase(found);
    return TRUE;
}

HDC CreateCompatibleDC(HDC) {
    Guard guard(lock());
    return newDc(state(), DcKind::memory, nullptr, {0, 0, 0, 0});
}

// Only memory DCs are deleted here; DCs from GetDC and BeginPaint go back through ReleaseDC and
// EndPaint. The selected bitmap is released first so that DeleteObject can then delete it.
BOOL DeleteDC(HDC dc) {
    Guard guard(lock());
    State& s = state();
    const auto found = s.dcs.find(dc);
    if (found == s.dcs.end() || found->second.kind != DcKind::memory) return FALSE;
    const auto bitmap = s.bitmaps.find(found->second.selected);
    if (bitmap != s.bitmaps.end()) bitmap->second.selectedInto = nullptr;
    s.dcs.erase(found);
    return TRUE;
}

// Returns what was selected before, so a caller can put it back. The stock bitmap is not in the
// bitmap map, so it passes without the ownership check and links to nothing.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    Guard guard(lock());
    State& s = state();
    const auto found = s.dcs.find(dc);
    if (found == s.dcs.end() || found->second.kind != DcKind::memory) return nullptr;
    DcState& target = found->second;
    const auto bitmap = s.bitmaps.find(object);
    if (object != stockBitmap) {
        // A bitmap is selected into one memory DC at a time.
        if (bitmap == s.bitmaps.end() || (bitmap->second.selectedInto && bitmap->second.selectedInto != dc)) {
            return nullptr;
        }
    }
    // Unlinking the old selection before linking the new one matters when a bitmap is selected
    // again into the same DC: the other order would leave it marked as selected nowhere.
    const auto previous = s.bitmaps.find(target.selected);
    if (previous != s.bitmaps.end()) previous->second.selectedInto = nullptr;
    if (bitmap != s.bitmaps.end()) bitmap->second.selectedInto = dc;
    HGDIOBJ displaced = target.selected;
    target.selected = object;
    return displaced;
}

// Every call that passes the checks is recorded in blits, even one that draws nothing. Pixels are
// copied only from a 32-bit source, 4 bytes per pixel.
BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
    Guard guard(lock());
    State& s = state();
    const auto target = s.dcs.find(dc);
    const auto from = s.dcs.find(source);
    if (rop != SRCCOPY || target == s.dcs.end() || from == s.dcs.end()) return FALSE;
    // Only copies from a memory DC onto a window are drawn here.
    Window* window = target->second.kind == DcKind::memory ? nullptr : findWindow(s, target->second.window);
    // Memory targets and DCs whose window was destroyed fail here without being recorded.
    if (!window) return FALSE;
    const auto bitmap = s.bitmaps.find(from->second.selected);
    s.blits.push_back({target->second.window, x, y, width, height,
                       bitmap == s.bitmaps.end() ? nullptr : static_cast<HBITMAP>(bitmap->first)});
    if (bitmap == s.bitmaps.end() || bitmap->second.bitmap.bitsPerPixel != 32) return TRUE;
    const win32_stand_in::Bitmap& pixels = bitmap->second.bitmap;

    // Clipped to the DC (a paint cycle's covers what was marked), the window and the source.
    RECT area = intersect({x, y, x + width, y + height}, target->second.clip);
    area = intersect(area, {0, 0, window->width, window->height});
    // Places the source bitmap in window coordinates. Example: x 10, sourceX 2 and a width of 8
    // give columns 8 to 15, where column 8 maps to source column 0.
    area = intersect(area, {x - sourceX, y - sourceY, x - sourceX + pixels.width, y - sourceY + pixels.height});
    for (LONG row = area.top; row < area.bottom; ++row) {
        if (area.left >= area.right) break;
        // Source rows are width × 4 bytes, which matches the 32-bit stride: (width × 32 + 15) / 16
        // × 2 = width × 4. Example: row 12 with y 10 and sourceY 3 reads source row 5.
        const uint8_t* in = pixels.bits.data() +
                            (static_cast<size_t>(row - y + sourceY) * pixels.width + (area.left - x + sourceX)) * 4;
        uint8_t* out = window->surface.data() + (static_cast<size_t>(row) * window->width + area.left) * 4;
        std::memcpy(out, in, static_cast<size_t>(area.right - area.left) * 4);
    }
    return TRUE;
}

HDC GetDC(HWND handle) {
    Guard guard(lock());
    State& s = state();
    Window* w = findWindow(s, handle);
    if (!w) return nullptr;
    return newDc(s, DcKind::window, handle, {0, 0, w->width, w->height});
}

int ReleaseDC(HWND, HDC dc) {
    Guard guard(lock());
    const auto found = state().dcs.find(dc);
    if (found == state().dcs.end() || found->second.kind != DcKind::window) return 0;
    state().dcs.erase(found);
    return 1;
}

// The lock is dropped before WM_ERASEBKGND because deliver takes it and the procedure may call
// back in.
HDC BeginPaint(HWND handle, PAINTSTRUCT* paint) {
    HDC dc;
    bool erase;
    {
        Guard guard(lock());
        State& s = state();
        Window* w = findWindow(s, handle);
        if (!w || !paint) return nullptr;
        // The cycle covers what was marked, and marks it done.
        const RECT covered = w->invalid ? w->update : RECT{0, 0, 0, 0};
        erase = w->erase;
        w->invalid = false;
        w->erase = false;
        w->update = {};
        dc = newDc(s, DcKind::paint, handle, covered);
        *paint = {};
        paint->hdc = dc;
        paint->rcPaint = covered;
    }
    // fErase ends TRUE when the procedure answered 0, saying it did not erase the background.
    if (erase) paint->fErase = SendMessageA(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
    if (!paint) return FALSE;
    Guard guard(lock());
    const auto found = state().dcs.find(paint->hdc);
    if (found == state().dcs.end() || found->second.kind != DcKind::paint) return FALSE;
    state().dcs.erase(found);
    return TRUE;
}

namespace win32_stand_in {

std::optional<Bitmap> bitmap(HBITMAP handle) {
    Guard guard(lock());
    const auto found = state().bitmaps.find(handle);
    if (found == state().bitmaps.end()) return std::nullopt;
    return found->second.bitmap;
}

size_t liveBitmapCount() {
    Guard guard(lock());
    return state().bitmaps.size();
}

size_t liveDcCount() {
    Guard guard(lock());
    return state().dcs.size();
}

std::vector<Blit> blits() {
    Guard guard(lock());
    return state().blits;
}

void clearBlits() {
    Guard guard(lock());
    state().blits.clear();
}

}  // namespace win32_stand_in
