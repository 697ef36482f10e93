/*
 * Keeps a record of posted messages and a store of GDI bitmaps, each behind its own mutex, and
 * lets tests read both back. PostMessageA only appends to the record; nothing here delivers the
 * messages. CreateBitmap builds the pixels without the lock and files them under a new handle.
 * DeleteObject removes them, and bitmap and liveBitmapCount report what is left.
 */
#include "win32_stand_in.h"

#include <map>
#include <mutex>

namespace {
std::mutex postedLock;
std::vector<win32_stand_in::PostedMessage> posted;

std::mutex gdiLock;
std::map<HGDIOBJ, win32_stand_in::Bitmap> bitmaps;
uintptr_t lastHandle = 0;
}  // namespace

BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    std::lock_guard<std::mutex> guard(postedLock);
    posted.push_back({hWnd, Msg, wParam, lParam});
    // The call is recorded even for a null window, which answers FALSE.
    return hWnd ? TRUE : FALSE;
}

HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits) {
    if (nWidth < 0 || nHeight < 0) return nullptr;
    win32_stand_in::Bitmap bitmap{nWidth, nHeight, nPlanes, nBitCount, {}};
    if (nWidth == 0 || nHeight == 0) {
        bitmap = {1, 1, 1, 1, std::vector<uint8_t>(2, 0)};
    } else {
        const size_t stride = (static_cast<size_t>(nWidth) * nBitCount + 15) / 16 * 2;
        const size_t size = stride * static_cast<size_t>(nHeight) * nPlanes;
        if (lpBits) {
            const uint8_t* bits = static_cast<const uint8_t*>(lpBits);
            bitmap.bits.assign(bits, bits + size);
        } else {
            bitmap.bits.assign(size, 0);
        }
    }
    std::lock_guard<std::mutex> guard(gdiLock);
    // Handles run 16, 32, 48 and so on, never null.
    HGDIOBJ handle = reinterpret_cast<HGDIOBJ>(++lastHandle * 16);
    bitmaps.emplace(handle, std::move(bitmap));
    return handle;
}

BOOL DeleteObject(HGDIOBJ ho) {
    std::lock_guard<std::mutex> guard(gdiLock);
    return bitmaps.erase(ho) ? TRUE : FALSE;
}

namespace win32_stand_in {

std::vector<PostedMessage> postedMessages() {
    std::lock_guard<std::mutex> guard(postedLock);
    return posted;
}

void clearPostedMessages() {
    std::lock_guard<std::mutex> guard(postedLock);
    posted.clear();
}

std::optional<Bitmap> bitmap(HBITMAP handle) {
    std::lock_guard<std::mutex> guard(gdiLock);
    const auto found = bitmaps.find(handle);
    if (found == bitmaps.end()) return std::nullopt;
    return found->second;
}

size_t liveBitmapCount() {
    std::lock_guard<std::mutex> guard(gdiLock);
    return bitmaps.size();
}

}  // namespace win32_stand_in
