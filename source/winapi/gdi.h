// Device contexts and GDI objects held for a scope: whatever is taken is given back when the
// scope ends, by a return or by an error thrown through a paint or a measure.
//
//   gdi::WindowContext dc(hwnd);                 // GetDC, released at scope exit
//   gdi::Selection font(dc, hfont);              // selected, the previous one back at exit
//   gdi::Object<HPEN> pen(CreatePen(...));       // owned: deleted at exit
//
// The few calls by name that hand a handle over to a script (DELETEOBJECT, GETDC, TFont:Activate)
// use deleteObject and selectObject below, so every GDI call of the library passes here.
#pragma once

#include <windows.h>

#include <atomic>
#include <utility>

namespace win::gdi {

// Live counts of what this kit holds, for tests and leak checks (the system does not count
// GDI objects everywhere the library runs).
struct LiveCounts {
    int contexts = 0;     // window and memory contexts not yet given back
    int selections = 0;   // selections not yet restored
    int objects = 0;      // owned objects not yet deleted
};

namespace detail {
inline std::atomic<int> liveContexts{0}, liveSelections{0}, liveObjects{0};
}  // namespace detail

inline LiveCounts liveCounts() {
    return {detail::liveContexts.load(), detail::liveSelections.load(), detail::liveObjects.load()};
}

// The raw calls, for the wrappers callable by name whose handle outlives any C++ scope.
inline bool deleteObject(HGDIOBJ h) { return DeleteObject(h) != 0; }
inline HGDIOBJ selectObject(HDC dc, HGDIOBJ h) { return SelectObject(dc, h); }
inline HDC getDC(HWND w) { return GetDC(w); }
inline bool releaseDC(HWND w, HDC dc) { return ReleaseDC(w, dc) != 0; }

// A device context: a window's (GetDC, released), a memory or display one (CreateCompatibleDC,
// CreateDC; deleted) or borrowed from a caller or a paint (left as it is).
class DeviceContext {
public:
    static DeviceContext ofWindow(HWND w) { return DeviceContext(GetDC(w), w, Kind::Window); }
    // The whole window's, caption and frame included (GetWindowDC).
    static DeviceContext ofWholeWindow(HWND w) { return DeviceContext(GetWindowDC(w), w, Kind::Window); }
    static DeviceContext compatibleWith(HDC dc) { return DeviceContext(CreateCompatibleDC(dc), nullptr, Kind::Memory); }
    static DeviceContext borrowed(HDC dc) { return DeviceContext(dc, nullptr, Kind::Borrowed); }
    // A memory context another maker hands over: deleted here.
    static DeviceContext adopted(HDC dc) { return DeviceContext(dc, nullptr, Kind::Memory); }
    // The whole display's, made for the call (CreateDC "DISPLAY") and deleted.
    static DeviceContext ofDisplay() { return DeviceContext(CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr), nullptr, Kind::Memory); }

    DeviceContext(DeviceContext&& o) noexcept
        : dc_(std::exchange(o.dc_, nullptr)), window_(o.window_), kind_(o.kind_) {}
    DeviceContext& operator=(DeviceContext&&) = delete;
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;
    ~DeviceContext() { giveBack(); }

    HDC get() const { return dc_; }
    operator HDC() const { return dc_; }
    // Hands the context over to whoever gives it back from now on.
    HDC release() {
        if (dc_ && kind_ != Kind::Borrowed) --detail::liveContexts;
        return std::exchange(dc_, nullptr);
    }

private:
    enum class Kind { Window, Memory, Borrowed };
    DeviceContext(HDC dc, HWND w, Kind k) : dc_(dc), window_(w), kind_(k) {
        if (dc_ && kind_ != Kind::Borrowed) ++detail::liveContexts;
    }
    void giveBack() {
        if (!dc_ || kind_ == Kind::Borrowed) return;
        if (kind_ == Kind::Window) ReleaseDC(window_, dc_);
        else DeleteDC(dc_);
        --detail::liveContexts;
    }

    HDC dc_;
    HWND window_;
    Kind kind_;
};

// A window's context, as taken by GetDC (the screen's for a null window).
class WindowContext : public DeviceContext {
public:
    explicit WindowContext(HWND w) : DeviceContext(ofWindow(w)) {}
};

// BeginPaint … EndPaint for the WM_PAINT of a window.
class PaintContext {
public:
    explicit PaintContext(HWND w) : window_(w), dc_(BeginPaint(w, &ps_)) {
        if (dc_) ++detail::liveContexts;
    }
    ~PaintContext() {
        if (!dc_) return;
        EndPaint(window_, &ps_);
        --detail::liveContexts;
    }
    PaintContext(const PaintContext&) = delete;
    PaintContext& operator=(const PaintContext&) = delete;

    HDC get() const { return dc_; }
    operator HDC() const { return dc_; }
    const PAINTSTRUCT& paint() const { return ps_; }

private:
    HWND window_;
    PAINTSTRUCT ps_{};
    HDC dc_;
};

// A GDI object: owned (deleted at scope exit unless released) or borrowed (a stock object,
// a control's font: never deleted here).
template <class H>
class Object {
public:
    explicit Object(H h = nullptr) : h_(h), owned_(true) { count(+1); }
    static Object borrowed(H h) { return Object(h, false); }

    Object(Object&& o) noexcept : h_(std::exchange(o.h_, nullptr)), owned_(o.owned_) {}
    Object& operator=(Object&& o) noexcept {
        if (this != &o) {
            drop();
            h_ = std::exchange(o.h_, nullptr);
            owned_ = o.owned_;
        }
        return *this;
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object() { drop(); }

    H get() const { return h_; }
    operator H() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }
    // Hands an owned object over to whoever keeps it from now on.
    H release() {
        count(-1);
        return std::exchange(h_, nullptr);
    }
    void reset(H h = nullptr) { *this = Object(h); }

private:
    Object(H h, bool owned) : h_(h), owned_(owned) { count(+1); }
    void count(int d) const {
        if (h_ && owned_) detail::liveObjects += d;
    }
    void drop() {
        if (!h_ || !owned_) return;
        DeleteObject(h_);
        count(-1);
        h_ = nullptr;
    }

    H h_;
    bool owned_;
};

using Font = Object<HFONT>;
using Pen = Object<HPEN>;
using Brush = Object<HBRUSH>;
using Bitmap = Object<HBITMAP>;

// An object selected into a context; the context's previous one is selected back at scope
// exit. A null object selects nothing. select() puts another in its place, and the first
// previous one is still the one restored.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ h) : dc_(dc) { select(h); }
    ~Selection() {
        if (!previous_) return;
        SelectObject(dc_, previous_);
        --detail::liveSelections;
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

    void select(HGDIOBJ h) {
        if (!h) return;
        HGDIOBJ old = SelectObject(dc_, h);
        if (previous_ || !old) return;
        previous_ = old;
        ++detail::liveSelections;
    }

private:
    HDC dc_;
    HGDIOBJ previous_ = nullptr;
};

}  // namespace win::gdi
