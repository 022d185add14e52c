#pragma once
// Move-only owners for system handles, one alias per close function.
#include <windows.h>
#include <wininet.h>
#include <objbase.h>

#include <utility>

namespace vl {

// A close policy says what type a handle is, which value means "none", which values are open, and how
// one is closed.
template <typename T, auto CloseFn>
struct NullIsNone {
    using Type = T;
    static T None() { return T{}; }
    static bool IsOpen(T value) { return value != T{}; }
    static void Close(T value) { CloseFn(value); }
};

// CreateFile says "none" with INVALID_HANDLE_VALUE; a null handle is never closed either.
struct FileHandlePolicy {
    using Type = HANDLE;
    static HANDLE None() { return INVALID_HANDLE_VALUE; }
    static bool IsOpen(HANDLE h) { return h != INVALID_HANDLE_VALUE && h != nullptr; }
    static void Close(HANDLE h) { ::CloseHandle(h); }
};

struct FindHandlePolicy {
    using Type = HANDLE;
    static HANDLE None() { return INVALID_HANDLE_VALUE; }
    static bool IsOpen(HANDLE h) { return h != INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { ::FindClose(h); }
};

template <typename Policy>
class UniqueAny {
public:
    using T = typename Policy::Type;

    UniqueAny() = default;
    explicit UniqueAny(T value) : value_(value) {}
    UniqueAny(const UniqueAny&) = delete;
    UniqueAny& operator=(const UniqueAny&) = delete;
    UniqueAny(UniqueAny&& other) noexcept : value_(std::exchange(other.value_, Policy::None())) {}
    UniqueAny& operator=(UniqueAny&& other) noexcept {
        if (this != &other) reset(std::exchange(other.value_, Policy::None()));
        return *this;
    }
    ~UniqueAny() { reset(); }

    T get() const { return value_; }
    explicit operator bool() const { return Policy::IsOpen(value_); }
    T* put() {
        reset();
        return &value_;
    }
    T release() { return std::exchange(value_, Policy::None()); }
    void reset(T value = Policy::None()) {
        if (Policy::IsOpen(value_)) {
            // A caller that reads GetLastError after a failure must still see that failure's code when a
            // handle closes on the way out.
            const DWORD error = ::GetLastError();
            Policy::Close(value_);
            ::SetLastError(error);
        }
        value_ = value;
    }

private:
    T value_ = Policy::None();
};

inline void CloseHandleChecked(HANDLE h) { ::CloseHandle(h); }
inline void CloseKey(HKEY k) { ::RegCloseKey(k); }
inline void CloseInternet(HINTERNET h) { ::InternetCloseHandle(h); }
inline void CloseCacheEnum(HANDLE h) { ::FindCloseUrlCache(h); }
inline void ReleaseModule(HMODULE m) { ::FreeLibrary(m); }
inline void DeleteGdi(HGDIOBJ o) { ::DeleteObject(o); }
inline void DestroyWnd(HWND w) { ::DestroyWindow(w); }
inline void DeleteMemoryDC(HDC dc) { ::DeleteDC(dc); }
inline void DestroyMenuHandle(HMENU m) { ::DestroyMenu(m); }
inline void DestroyAccelerators(HACCEL a) { ::DestroyAcceleratorTable(a); }

using UniqueHandle = UniqueAny<NullIsNone<HANDLE, CloseHandleChecked>>;
using UniqueKey = UniqueAny<NullIsNone<HKEY, CloseKey>>;
using UniqueInternet = UniqueAny<NullIsNone<HINTERNET, CloseInternet>>;
using UniqueCacheEnum = UniqueAny<NullIsNone<HANDLE, CloseCacheEnum>>;
using UniqueModule = UniqueAny<NullIsNone<HMODULE, ReleaseModule>>;
using UniqueGdi = UniqueAny<NullIsNone<HGDIOBJ, DeleteGdi>>;
// The same owner typed by what it holds, so a font stays a font without casts.
using UniqueFont = UniqueAny<NullIsNone<HFONT, DeleteGdi>>;
using UniqueBrush = UniqueAny<NullIsNone<HBRUSH, DeleteGdi>>;
using UniquePen = UniqueAny<NullIsNone<HPEN, DeleteGdi>>;
using UniqueBitmap = UniqueAny<NullIsNone<HBITMAP, DeleteGdi>>;
using UniqueRegion = UniqueAny<NullIsNone<HRGN, DeleteGdi>>;
// A device context of our own making (CreateCompatibleDC).
using UniqueMemoryDC = UniqueAny<NullIsNone<HDC, DeleteMemoryDC>>;
using UniqueWindow = UniqueAny<NullIsNone<HWND, DestroyWnd>>;
using UniqueMenu = UniqueAny<NullIsNone<HMENU, DestroyMenuHandle>>;
using UniqueAccelerators = UniqueAny<NullIsNone<HACCEL, DestroyAccelerators>>;
using UniqueFileHandle = UniqueAny<FileHandlePolicy>;
using UniqueFind = UniqueAny<FindHandlePolicy>;

// A window's device context (the screen's for a null window), given back when the scope ends.
class WindowDC {
public:
    explicit WindowDC(HWND hwnd = nullptr) : hwnd_(hwnd), dc_(::GetDC(hwnd)) {}
    ~WindowDC() {
        if (dc_) ::ReleaseDC(hwnd_, dc_);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND hwnd_;
    HDC dc_;
};

// BeginPaint and EndPaint around one WM_PAINT.
class PaintDC {
public:
    explicit PaintDC(HWND hwnd) : hwnd_(hwnd), dc_(::BeginPaint(hwnd, &ps_)) {}
    ~PaintDC() { ::EndPaint(hwnd_, &ps_); }
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;
    HDC get() const { return dc_; }
    const PAINTSTRUCT& paint() const { return ps_; }

private:
    HWND hwnd_;
    PAINTSTRUCT ps_{};
    HDC dc_;
};

// Selects an object into a device context and the one it replaced back when the scope ends: a DC must
// not be deleted or released holding our object, nor our object deleted while selected. Declare it after
// the owners of the DC and of the object, so it ends first.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), old_(dc && object ? ::SelectObject(dc, object) : nullptr) {}
    ~SelectedObject() {
        if (old_ && old_ != HGDI_ERROR) ::SelectObject(dc_, old_);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    // Whether the object went in.
    explicit operator bool() const { return old_ && old_ != HGDI_ERROR; }

private:
    HDC dc_;
    HGDIOBJ old_;
};

// COM interface pointer.
template <typename I>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ComPtr& operator=(ComPtr&& o) noexcept {
        if (this != &o) {
            reset();
            p_ = std::exchange(o.p_, nullptr);
        }
        return *this;
    }
    ~ComPtr() { reset(); }
    I* get() const { return p_; }
    I* operator->() const { return p_; }
    I** put() {
        reset();
        return &p_;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() {
        if (p_) p_->Release();
        p_ = nullptr;
    }

private:
    I* p_ = nullptr;
};

// Initializes COM for the calling thread for the owner's lifetime.
class ComScope {
public:
    ComScope() : ComScope(COINIT_APARTMENTTHREADED) {}
    explicit ComScope(DWORD model) : hr_(::CoInitializeEx(nullptr, model)) {}
    ~ComScope() {
        if (SUCCEEDED(hr_)) ::CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    HRESULT hr_;
};

}  // namespace vl
