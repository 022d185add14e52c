/*
 * Gives a window drawn as a button an accessible object for screen readers. AnswerGetObject loads
 * oleacc once and asks it for the system's standard object of the window's client area. It wraps
 * that object in AccessibleButton. For the window itself, the wrapper answers name, role, state,
 * child count, keyboard shortcut and default action from the caption, the BS_* style and
 * BM_GETCHECK / BM_GETSTATE. It forwards every other call and every other child id to the system
 * object. The wrapper holds one reference to that object and is freed by its own last Release.
 */
#include "ui/controls/AccessibleButton.h"

#include <oleacc.h>

#include <string>

namespace vl {

namespace {

using CreateStdObjectFn = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
using ResultFromObjectFn = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);

struct Oleacc {
    CreateStdObjectFn createStdObject = nullptr;
    ResultFromObjectFn resultFromObject = nullptr;
};

const Oleacc& Library() {
    // Runs on the first call only, and the module is kept for the rest of the process. An entry
    // stays null when oleacc.dll or that export cannot be found; AnswerGetObject then gives 0.
    static const Oleacc library = [] {
        Oleacc l;
        if (HMODULE module = LoadLibraryW(L"oleacc.dll")) {
            l.createStdObject =
                reinterpret_cast<CreateStdObjectFn>(GetProcAddress(module, "CreateStdAccessibleObject"));
            l.resultFromObject = reinterpret_cast<ResultFromObjectFn>(GetProcAddress(module, "LresultFromObject"));
        }
        return l;
    }();
    return library;
}

// Only a VT_I4 CHILDID_SELF counts as the button itself. Any other child variant goes to the
// system object.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

std::wstring WindowText(HWND hwnd) {
    // Adds one character for the terminator GetWindowTextW writes. The string is then cut to the
    // characters actually copied, so an empty caption gives an empty string.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The caption as read aloud ("&&" is "&", a single "&" marks the access key) and its access key.
std::wstring SpokenCaption(const std::wstring& caption, wchar_t* accessKey) {
    std::wstring spoken;
    for (size_t i = 0; i < caption.size(); ++i) {
        // Example: "Save && &Quit" reads "Save & Quit" with key Q. Only the first access key is
        // kept, and a lone "&" at the very end stays as it is.
        if (caption[i] == L'&' && i + 1 < caption.size()) {
            ++i;
            if (caption[i] != L'&' && accessKey && !*accessKey) *accessKey = caption[i];
        }
        spoken += caption[i];
    }
    return spoken;
}

// Null when allocation fails, which the callers report as E_OUTOFMEMORY.
BSTR Copy(const std::wstring& text) { return SysAllocStringLen(text.data(), static_cast<UINT>(text.size())); }

// Everything but the button's own facts comes from the system's object of the window.
class AccessibleButton final : public IAccessible {
public:
    // Takes over the caller's reference to `inner`, which the destructor releases. The wrapper
    // itself starts with one reference, owned by its creator.
    AccessibleButton(HWND hwnd, IAccessible* inner) : hwnd_(hwnd), inner_(inner) {}
    AccessibleButton(const AccessibleButton&) = delete;
    AccessibleButton& operator=(const AccessibleButton&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IAccessible) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        // IOleWindow and IEnumVARIANT: the system object's.
        return inner_->QueryInterface(riid, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&refs_);
        // The destructor is private, so the last Release is the only way the wrapper is freed.
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return inner_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override {
        return inner_->GetTypeInfo(index, lcid, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override {
        return inner_->GetIDsOfNames(riid, names, count, lcid, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* info, UINT* argError) override {
        return inner_->Invoke(id, riid, lcid, flags, params, result, info, argError);
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return inner_->get_accParent(parent); }
    // The drawn control exposes no accessible parts of its own, whatever the system object would
    // count.
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        return inner_->get_accChild(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!IsSelf(child)) return inner_->get_accName(child, name);
        if (!name) return E_POINTER;
        *name = Copy(SpokenCaption(WindowText(hwnd_), nullptr));
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return inner_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return inner_->get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!IsSelf(child)) return inner_->get_accRole(child, role);
        if (!role) return E_POINTER;
        VariantInit(role);
        role->vt = VT_I4;
        role->lVal = Role();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!IsSelf(child)) return inner_->get_accState(child, state);
        if (!state) return E_POINTER;
        long bits = 0;
        VARIANT system;
        VariantInit(&system);
        // Starts from the system object's bits for the window (such as visibility) when they come
        // as VT_I4. It then adds the button's own bits from BM_GETCHECK and BM_GETSTATE, which a
        // drawn control such as CheckBox answers itself.
        if (SUCCEEDED(inner_->get_accState(child, &system)) && system.vt == VT_I4) bits = system.lVal;
        const LRESULT check = SendMessageW(hwnd_, BM_GETCHECK, 0, 0);
        const LRESULT pushed = SendMessageW(hwnd_, BM_GETSTATE, 0, 0);
        if (check == BST_CHECKED) bits |= STATE_SYSTEM_CHECKED;
        if (check == BST_INDETERMINATE) bits |= STATE_SYSTEM_MIXED;
        if (pushed & BST_PUSHED) bits |= STATE_SYSTEM_PRESSED;
        // A disabled button loses focusable and focused and is marked unavailable. An enabled one
        // is always focusable.
        if (IsWindowEnabled(hwnd_))
            bits |= STATE_SYSTEM_FOCUSABLE;
        else
            bits = (bits & ~(STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED)) | STATE_SYSTEM_UNAVAILABLE;
        if (GetFocus() == hwnd_) bits |= STATE_SYSTEM_FOCUSED;
        // Default is shown only for the BS_DEFPUSHBUTTON type in the style's low bits.
        if ((GetWindowLongPtrW(hwnd_, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) bits |= STATE_SYSTEM_DEFAULT;
        VariantInit(state);
        state->vt = VT_I4;
        state->lVal = bits;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return inner_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return inner_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        if (!IsSelf(child)) return inner_->get_accKeyboardShortcut(child, shortcut);
        if (!shortcut) return E_POINTER;
        wchar_t key = 0;
        SpokenCaption(WindowText(hwnd_), &key);
        *shortcut = nullptr;
        // With no access key the answer is S_FALSE and a null string. "&Quit" gives "Alt+Q",
        // upper-cased.
        if (!key) return S_FALSE;
        *shortcut = Copy(std::wstring(L"Alt+") + static_cast<wchar_t>(towupper(key)));
        return *shortcut ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override { return inner_->get_accFocus(focus); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        return inner_->get_accSelection(selection);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (!IsSelf(child)) return inner_->get_accDefaultAction(child, action);
        if (!action) return E_POINTER;
        const long role = Role();
        const bool checked = SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED;
        // Radio buttons, and any role not named here, read "Check". A check box in the mixed state
        // also reads "Check", since only BST_CHECKED counts as checked.
        const wchar_t* text = role == ROLE_SYSTEM_LINK          ? L"Jump"
                              : role == ROLE_SYSTEM_PUSHBUTTON  ? L"Press"
                              : role == ROLE_SYSTEM_CHECKBUTTON ? (checked ? L"Uncheck" : L"Check")
                                                                : L"Check";
        *action = SysAllocString(text);
        return *action ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override { return inner_->accSelect(flags, child); }
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* cx, long* cy, VARIANT child) override {
        return inner_->accLocation(x, y, cx, cy, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return inner_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
        return inner_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (!IsSelf(child)) return inner_->accDoDefaultAction(child);
        if (!IsWindowEnabled(hwnd_)) return E_FAIL;
        // Posted, as the system's own buttons do: the caller is not held while the click's handler runs.
        return PostMessageW(hwnd_, BM_CLICK, 0, 0) ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return inner_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return inner_->put_accValue(child, value);
    }

private:
    ~AccessibleButton() { inner_->Release(); }

    long Role() const {
        // A link (a label that clicks, controls::Link) reads as one.
        wchar_t name[8] = {};
        // The eight-character buffer holds "Static" and its terminator. The compare ignores case,
        // and a longer class name, once cut short, never matches.
        if (GetClassNameW(hwnd_, name, 8) && _wcsicmp(name, L"Static") == 0) return ROLE_SYSTEM_LINK;
        // BS_TYPEMASK keeps the button type. Push, default push and any type not listed read as a
        // push button.
        switch (GetWindowLongPtrW(hwnd_, GWL_STYLE) & BS_TYPEMASK) {
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX:
            case BS_3STATE:
            case BS_AUTO3STATE:
                return ROLE_SYSTEM_CHECKBUTTON;
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON:
                return ROLE_SYSTEM_RADIOBUTTON;
            default:
                return ROLE_SYSTEM_PUSHBUTTON;
        }
    }

    HWND hwnd_;
    IAccessible* inner_;
    LONG refs_ = 1;
};

}  // namespace

LRESULT AnswerGetObject(HWND hwnd, WPARAM wp, LPARAM lp) {
    // Only the client-area object is replaced. The cast to LONG lets the negative OBJID_CLIENT
    // compare correctly where LPARAM is 64 bits wide.
    if (static_cast<LONG>(lp) != OBJID_CLIENT) return 0;
    const Oleacc& oleacc = Library();
    if (!oleacc.createStdObject || !oleacc.resultFromObject) return 0;
    IAccessible* system = nullptr;
    if (FAILED(oleacc.createStdObject(hwnd, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&system))) ||
        !system)
        return 0;
    auto* button = new AccessibleButton(hwnd, system);
    // LresultFromObject keeps its own reference for the caller. Dropping the creator's reference
    // then leaves the wrapper alive through that one alone. If LresultFromObject failed, dropping
    // it deletes the wrapper, and the system object with it.
    const LRESULT result = oleacc.resultFromObject(IID_IAccessible, wp, static_cast<IAccessible*>(button));
    button->Release();
    // A failure comes back as a negative HRESULT. Turning it into 0 leaves the answer to the
    // system's default object.
    return result > 0 ? result : 0;
}

}  // namespace vl
