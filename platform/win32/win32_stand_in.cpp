#include "win32_stand_in.h"

#include <mutex>

namespace {
std::mutex postedLock;
std::vector<win32_stand_in::PostedMessage> posted;
}  // namespace

BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    std::lock_guard<std::mutex> guard(postedLock);
    posted.push_back({hWnd, Msg, wParam, lParam});
    return hWnd ? TRUE : FALSE;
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

}  // namespace win32_stand_in
