// Window classes, windows, messages, timers, painting and the message box.
#include <algorithm>
#include <stdexcept>

#include "stand_in_state.h"

using namespace win32_stand_in::detail;

namespace win32_stand_in::detail {

State& state() {
    static State s;
    return s;
}

std::mutex& lock() {
    static std::mutex m;
    return m;
}

// Windows, DCs and bitmaps share one counter, so no two of them get the same handle and none is
// null. Example: the first call gives 0x100010, the next 0x100020. reset leaves the counter alone.
uintptr_t newHandle(State& s) { return 0x100000 + ++s.lastHandle * 16; }

// The pointer aims into the windows map and stays good until that window is erased.
Window* findWindow(State& s, HWND handle) {
    const auto found = s.windows.find(handle);
    return found == s.windows.end() ? nullptr : &found->second;
}

// Sums the positions up the parent chain, which ends at a top-level window's null parent. Example:
// a child at (5, 7) in a top-level window at (100, 50) has its origin at (105, 57). An unknown
// handle gives (0, 0).
POINT originOf(State& s, HWND handle) {
    POINT origin = {0, 0};
    for (Window* w = findWindow(s, handle); w; w = findWindow(s, w->parent)) {
        origin.x += w->x;
        origin.y += w->y;
    }
    return origin;
}

// Any partial region marked earlier is replaced by the whole client area. The erase request stays
// set until BeginPaint clears it.
void invalidateAll(Window& window, bool erase) {
    window.invalid = true;
    window.update = {0, 0, window.width, window.height};
    window.erase = window.erase || erase;
}

LRESULT deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC procedure = nullptr;
    {
        Guard guard(lock());
        Window* w = findWindow(state(), window);
        if (!w) return 0;
        procedure = w->procedure;
    }
    return procedure(window, message, wParam, lParam);
}

}  // namespace win32_stand_in::detail

namespace {

// The new buffer starts zeroed and keeps only the top-left part both sizes share, copied row by
// row from the old stride into the new one. Example: 4 × 2 to 2 × 3 copies 2 rows of 8 bytes, and
// the third row stays 0.
void resizeSurface(Window& w, int width, int height) {
    std::vector<uint8_t> surface(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    const int rows = std::min(height, w.height), columns = std::min(width, w.width);
    for (int y = 0; y < rows; ++y) {
        std::copy_n(w.surface.begin() + static_cast<ptrdiff_t>(y) * w.width * 4, columns * 4,
                    surface.begin() + static_cast<ptrdiff_t>(y) * width * 4);
    }
    w.surface.swap(surface);
    w.width = width;
    w.height = height;
}

// The first visible window with something to repaint, children after their parent.
HWND windowToPaint(State& s) {
    // The map is ordered by handle value and handles only grow, so older windows are found first.
    for (auto& [handle, w] : s.windows) {
        if (w.visible && w.invalid && !w.destroying) return handle;
    }
    return nullptr;
}

}  // namespace

// ---- Classes ----

HINSTANCE GetModuleHandleW(LPCWSTR name) { return name ? nullptr : programModule; }

// A class whose name is already taken fails with 0; atoms count up from 0xC001. The caller's
// strings are dropped because the name lives on as the map key.
ATOM RegisterClassW(const WNDCLASSW* c) {
    if (!c || !c->lpszClassName || !c->lpfnWndProc) return 0;
    Guard guard(lock());
    State& s = state();
    const std::wstring name(c->lpszClassName);
    if (s.classes.count(name)) return 0;
    WindowClass& entry = s.classes[name];
    entry.record = *c;
    if (!entry.record.hInstance) entry.record.hInstance = programModule;
    entry.record.lpszClassName = nullptr;
    entry.record.lpszMenuName = nullptr;
    return ++s.lastAtom;
}

BOOL UnregisterClassW(LPCWSTR name, HINSTANCE instance) {
    if (!name) return FALSE;
    Guard guard(lock());
    const auto found = state().classes.find(name);
    // A null module means the program's module, as RegisterClassW stored it.
    if (found == state().classes.end() || found->second.record.hInstance != (instance ? instance : programModule)) {
        return FALSE;
    }
    // Windows refuses while a window of the class exists.
    if (found->second.windows > 0) return FALSE;
    state().classes.erase(found);
    return TRUE;
}

BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR name, WNDCLASSW* out) {
    if (!name || !out) return FALSE;
    Guard guard(lock());
    const auto found = state().classes.find(name);
    // The stored module is never null, so a null module here never finds a class.
    if (found == state().classes.end() || found->second.record.hInstance != instance) return FALSE;
    *out = found->second.record;
    // The name handed back is the caller's own pointer.
    out->lpszClassName = name;
    return TRUE;
}

// ---- Windows ----

HWND CreateWindowExW(DWORD, LPCWSTR className, LPCWSTR, DWORD style, int x, int y, int width, int height,
                     HWND parent, HMENU, HINSTANCE, LPVOID) {
    if (!className) return nullptr;
    HWND handle;
    {
        Guard guard(lock());
        State& s = state();
        const auto found = s.classes.find(className);
        if (found == s.classes.end()) return nullptr;
        Window* parentWindow = findWindow(s, parent);
        // Only a child needs a live parent; any other window ignores the parent given.
        if ((style & WS_CHILD) && !parentWindow) return nullptr;
        handle = reinterpret_cast<HWND>(newHandle(s));
        Window w{};
        w.className = className;
        w.procedure = found->second.record.lpfnWndProc;
        w.classStyle = found->second.record.style;
        w.style = style;
        w.parent = (style & WS_CHILD) ? parent : nullptr;
        w.x = x;
        w.y = y;
        w.visible = (style & WS_VISIBLE) != 0;
        // Negative sizes become 0, leaving an empty surface.
        resizeSurface(w, std::max(width, 0), std::max(height, 0));
        // A visible window starts fully marked, with erase, so the next pumpMessages paints it.
        if (w.visible) invalidateAll(w, true);
        // This count makes UnregisterClassW refuse while the window exists.
        ++found->second.windows;
        if (style & WS_CHILD) parentWindow->children.push_back(handle);
        else s.topLevel.push_back(handle);
        s.windows.emplace(handle, std::move(w));
    }
    // Creation messages reach the procedure before CreateWindowExW returns.
    if (deliver(handle, WM_CREATE, 0, 0) == -1) {
        // A WM_CREATE answer of -1 destroys the window and fails creation.
        DestroyWindow(handle);
        return nullptr;
    }
    int clientWidth, clientHeight;
    {
        Guard guard(lock());
        Window* w = findWindow(state(), handle);
        // The procedure may have destroyed the window while handling WM_CREATE.
        if (!w) return nullptr;
        clientWidth = w->width;
        clientHeight = w->height;
    }
    deliver(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(clientWidth, clientHeight));
    // The window may also be destroyed during WM_SIZE, and then creation answers null.
    return IsWindow(handle) ? handle : nullptr;
}

BOOL DestroyWindow(HWND handle) {
    std::vector<HWND> children;
    {
        Guard guard(lock());
        Window* w = findWindow(state(), handle);
        // The destroying flag makes a second call from inside WM_DESTROY answer FALSE. It also
        // hides the window from hit tests and painting while it goes.
        if (!w || w->destroying) return FALSE;
        w->destroying = true;
        // The list is copied because each child removes itself from it as it is destroyed.
        children = w->children;
    }
    // WM_DESTROY reaches the window first, then its children as they go.
    deliver(handle, WM_DESTROY, 0, 0);
    for (HWND child : children) DestroyWindow(child);

    Guard guard(lock());
    State& s = state();
    Window* w = findWindow(s, handle);
    if (!w) return TRUE;
    if (Window* parent = findWindow(s, w->parent)) {
        parent->children.erase(std::remove(parent->children.begin(), parent->children.end(), handle),
                               parent->children.end());
    }
    s.topLevel.erase(std::remove(s.topLevel.begin(), s.topLevel.end(), handle), s.topLevel.end());
    // Capture and the double-click memory drop the handle, so later input is neither routed to nor
    // compared with a window that is gone.
    if (s.capture == handle) s.capture = nullptr;
    if (s.lastPressWindow == handle) s.lastPressWindow = nullptr;
    const auto found = s.classes.find(w->className);
    if (found != s.classes.end()) --found->second.windows;
    forgetWindowDcs(s, handle);
    // Erased last, since w points into the map entry.
    s.windows.erase(handle);
    return TRUE;
}

BOOL IsWindow(HWND handle) {
    Guard guard(lock());
    Window* w = findWindow(state(), handle);
    return w && !w->destroying ? TRUE : FALSE;
}

// Returns whether the window was visible before. Any command but SW_HIDE shows the window, and
// becoming visible marks all of it for repainting.
BOOL ShowWindow(HWND handle, int command) {
    Guard guard(lock());
    Window* w = findWindow(state(), handle);
    if (!w) return FALSE;
    const bool wasVisible = w->visible;
    w->visible = command != SW_HIDE;
    if (w->visible && !wasVisible) invalidateAll(*w, true);
    return wasVisible ? TRUE : FALSE;
}

// The insert-after window and z order are ignored. A move alone marks nothing and sends nothing.
BOOL SetWindowPos(HWND handle, HWND, int x, int y, int width, int height, UINT flags) {
    bool sized = false;
    {
        Guard guard(lock());
        Window* w = findWindow(state(), handle);
        if (!w) return FALSE;
        if (!(flags & SWP_NOMOVE)) {
            w->x = x;
            w->y = y;
        }
        width = std::max(width, 0);
        height = std::max(height, 0);
        if (!(flags & SWP_NOSIZE) && (width != w->width || height != w->height)) {
            const bool grew = width > w->width || height > w->height;
            resizeSurface(*w, width, height);
            // A shrink trims the marked region to the new size. Example: update {10, 10, 100, 50}
            // on a 100 × 50 window resized to 80 × 40 becomes {10, 10, 80, 40}. Growing in either
            // direction instead marks everything.
            if (w->invalid) {
                w->update.right = std::min<LONG>(w->update.right, width);
                w->update.bottom = std::min<LONG>(w->update.bottom, height);
            }
            if (grew) invalidateAll(*w, true);
            sized = true;
        }
    }
    // As the default handling of the position change does: WM_SIZE only for a new size.
    if (sized) deliver(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
    return TRUE;
}

BOOL GetClientRect(HWND handle, RECT* rect) {
    Guard guard(lock());
    Window* w = findWindow(state(), handle);
    if (!w || !rect) return FALSE;
    *rect = {0, 0, w->width, w->height};
    return TRUE;
}

// Other indices change nothing and answer 0; a null procedure is refused the same way.
LONG_PTR SetWindowLongA(HWND handle, int index, LONG_PTR value) {
    Guard guard(lock());
    Window* w = findWindow(state(), handle);
    if (!w) return 0;
    LONG_PTR previous = 0;
    if (index == GWL_USERDATA) {
        previous = w->userData;
        w->userData = value;
    } else if (index == GWL_WNDPROC && value) {
        previous = reinterpret_cast<LONG_PTR>(w->procedure);
        w->procedure = reinterpret_cast<WNDPROC>(value);
    }
    return previous;
}

LONG_PTR GetWindowLongA(HWND handle, int index) {
    Guard guard(lock());
    Window* w = findWindow(state(), handle);
    if (!w) return 0;
    if (index == GWL_USERDATA) return w->userData;
    if (index == GWL_WNDPROC) return reinterpret_cast<LONG_PTR>(w->procedure);
    return 0;
}

// Only the class record changes; each window copied its procedure at creation, so live windows
// keep theirs.
LONG_PTR SetClassLongA(HWND handle, int index, LONG_PTR value) {
    Guard guard(lock());
    Window* w = findWindow(state(), handle);
    if (!w || index != GCL_WNDPROC || !value) return 0;
    const auto found = state().classes.find(w->className);
    if (found == state().classes.end()) return 0;
    const LONG_PTR previous = reinterpret_cast<LONG_PTR>(found->second.record.lpfnWndProc);
    found->second.record.lpfnWndProc = reinterpret_cast<WNDPROC>(value);
    return previous;
}

// ---- Messages ----

LRESULT SendMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    // The procedure runs on the caller's thread before this returns, with no queue involved; an
    // unknown window answers 0.
    return deliver(handle, message, wParam, lParam);
}

BOOL PostMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Guard guard(lock());
    State& s = state();
    // Recorded before any check, so failed posts appear in postedMessages too.
    s.posted.push_back({handle, message, wParam, lParam});
    // A null window posts to the thread, whose loop has no window to give it to.
    if (!handle) return TRUE;
    if (!findWindow(s, handle)) return FALSE;
    s.queue.push_back({handle, message, wParam, lParam});
    return TRUE;
}

LRESULT DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // BeginPaint clears the marked region; without it, pumpMessages would keep sending
            // WM_PAINT until its round limit throws.
            BeginPaint(handle, &paint);
            EndPaint(handle, &paint);
            return 0;
        }
        case WM_MOUSEWHEEL: {
            HWND parent;
            {
                Guard guard(lock());
                Window* w = findWindow(state(), handle);
                parent = w && (w->style & WS_CHILD) ? w->parent : nullptr;
            }
            // A child forwards the wheel to its parent, so an unhandled wheel climbs as long as
            // each parent also defers to this function.
            return parent ? SendMessageA(parent, message, wParam, lParam) : 0;
        }
        case WM_SETCURSOR: {
            HCURSOR shape = nullptr;
            {
                Guard guard(lock());
                Window* w = findWindow(state(), handle);
                const auto found = w ? state().classes.find(w->className) : state().classes.end();
                if (found != state().classes.end()) shape = found->second.record.hCursor;
            }
            if (shape) SetCursor(shape);  // the class's pointer
            return shape ? TRUE : FALSE;
        }
        default: return 0;  // no background brush to erase with, nothing else to do
    }
}

UINT_PTR SetTimer(HWND handle, UINT_PTR id, UINT period, TIMERPROC callback) {
    Guard guard(lock());
    State& s = state();
    Window* w = findWindow(s, handle);
    if (!w || s.timerFails) return 0;
    // Periods below 10 ms are raised to 10. Example: a period of 1 set at time 0 falls due at 10.
    // A second SetTimer with the same id replaces the first.
    period = std::max(period, 10u);
    w->timers[id] = {period, s.now + period, callback};
    return id ? id : 1;
}

BOOL KillTimer(HWND handle, UINT_PTR id) {
    Guard guard(lock());
    Window* w = findWindow(state(), handle);
    return w && w->timers.erase(id) ? TRUE : FALSE;
}

// Records the box and answers IDOK at once; null texts are recorded as empty strings.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    Guard guard(lock());
    state().boxes.push_back({owner, text ? text : "", caption ? caption : "", type});
    return IDOK;
}

// ---- Painting ----

BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL erase) {
    Guard guard(lock());
    Window* w = findWindow(state(), handle);
    if (!w) return FALSE;
    if (!rect) {
        invalidateAll(*w, erase);
        return TRUE;
    }
    // The rectangle is clipped to the client area; one that clips to nothing marks nothing, yet
    // the call still succeeds.
    RECT r = {std::max<LONG>(rect->left, 0), std::max<LONG>(rect->top, 0), std::min<LONG>(rect->right, w->width),
              std::min<LONG>(rect->bottom, w->height)};
    if (r.left >= r.right || r.top >= r.bottom) return TRUE;
    // Marks merge into their bounding rectangle. Example: {0, 0, 10, 10} marked, then {20, 5, 30,
    // 15}, leaves {0, 0, 30, 15}.
    if (w->invalid) {
        r = {std::min(r.left, w->update.left), std::min(r.top, w->update.top), std::max(r.right, w->update.right),
             std::max(r.bottom, w->update.bottom)};
    }
    w->invalid = true;
    w->update = r;
    w->erase = w->erase || erase;
    return TRUE;
}

// ---- Inspection ----

namespace win32_stand_in {

void reset() {
    for (;;) {
        HWND next;
        {
            Guard guard(lock());
            if (state().windows.empty()) break;
            State& s = state();
            // The newest top-level window goes first. The lock is dropped around DestroyWindow
            // because it delivers WM_DESTROY.
            next = s.topLevel.empty() ? s.windows.begin()->first : s.topLevel.back();
        }
        DestroyWindow(next);
    }
    // Bitmaps, DCs and the handle and atom counters are left as they are.
    Guard guard(lock());
    State& s = state();
    s.classes.clear();
    s.posted.clear();
    s.queue.clear();
    s.input.clear();
    s.now = 0;
    s.timerFails = false;
    s.boxes.clear();
    s.capture = nullptr;
    s.cursor = {0, 0};
    s.leftDown = false;
    s.lastPressWindow = nullptr;
    s.lastPressCounts = false;
    s.displayCount = 0;
    s.cursorShape = nullptr;
    s.keys.clear();
    s.blits.clear();
}

std::vector<PostedMessage> postedMessages() {
    Guard guard(lock());
    return state().posted;
}

void clearPostedMessages() {
    Guard guard(lock());
    state().posted.clear();
}

// Each round handles one item: a posted message first, then one input event, and WM_PAINT only
// once both are empty. So a message posted while painting goes before the next paint.
void pumpMessages() {
    // A window that never validates its update region would be painted forever,
    // and one that keeps feeding its own queue would be served forever.
    for (int round = 0; round < 100000; ++round) {
        std::optional<PostedMessage> next;
        {
            Guard guard(lock());
            State& s = state();
            if (!s.queue.empty()) {
                next = s.queue.front();
                s.queue.pop_front();
            }
        }
        if (next) {
            deliver(next->window, next->message, next->wParam, next->lParam);
            continue;
        }
        if (deliverNextInput()) continue;
        HWND paint;
        {
            Guard guard(lock());
            paint = windowToPaint(state());
        }
        if (!paint) return;
        deliver(paint, WM_PAINT, 0, 0);
    }
    throw std::logic_error("win32 stand-in: the message loop never runs dry");
}

uint64_t clock() {
    Guard guard(lock());
    return state().now;
}

// Timers fire in order of due time, with the loop pumped before each. Ties go to the window with
// the lowest handle, then the lowest id. Example: a 10 ms timer set at 0 and an advance of 25 fire
// at 10 and 20, and then the clock rests at 25.
void advanceClock(uint64_t milliseconds) {
    uint64_t end;
    {
        Guard guard(lock());
        end = state().now + milliseconds;
    }
    for (;;) {
        pumpMessages();
        HWND window = nullptr;
        UINT_PTR id = 0;
        TIMERPROC callback = nullptr;
        uint64_t now;
        {
            Guard guard(lock());
            State& s = state();
            // Starting above end lets a timer due exactly at end still fire.
            uint64_t earliest = end + 1;
            for (auto& [handle, w] : s.windows) {
                for (auto& [timerId, timer] : w.timers) {
                    if (timer.due < earliest) {
                        earliest = timer.due;
                        window = handle;
                        id = timerId;
                    }
                }
            }
            if (!window) {
                s.now = end;
                return;
            }
            TimerState& timer = s.windows[window].timers[id];
            s.now = timer.due;
            // Rescheduled before the callback runs, so KillTimer from inside the callback removes
            // the timer for good.
            timer.due += timer.period;
            callback = timer.callback;
            now = s.now;
        }
        // A callback gets the clock as its time argument; without one, the window receives
        // WM_TIMER with the id.
        if (callback) callback(window, WM_TIMER, id, static_cast<DWORD>(now));
        else deliver(window, WM_TIMER, id, 0);
    }
}

std::vector<Timer> timers(HWND window) {
    Guard guard(lock());
    std::vector<Timer> result;
    if (Window* w = findWindow(state(), window)) {
        for (auto& [id, timer] : w->timers) result.push_back({id, timer.period});
    }
    return result;
}

void setTimerFails(bool fails) {
    Guard guard(lock());
    state().timerFails = fails;
}

std::vector<MessageBoxShown> messageBoxes() {
    Guard guard(lock());
    return state().boxes;
}

size_t liveWindowCount() {
    Guard guard(lock());
    return state().windows.size();
}

POINT screenOrigin(HWND window) {
    Guard guard(lock());
    return originOf(state(), window);
}

std::optional<RECT> updateRect(HWND window) {
    Guard guard(lock());
    Window* w = findWindow(state(), window);
    if (!w || !w->invalid) return std::nullopt;
    return w->update;
}

bool isVisible(HWND window) {
    Guard guard(lock());
    Window* w = findWindow(state(), window);
    return w && w->visible;
}

Surface screenPixels(HWND window) {
    Guard guard(lock());
    Window* w = findWindow(state(), window);
    if (!w) return {};
    return {w->width, w->height, w->surface};
}

}  // namespace win32_stand_in
