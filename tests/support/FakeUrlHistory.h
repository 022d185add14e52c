#pragma once
// An in-process URL history store for tests: Wine's own service answers E_NOTIMPL to everything that
// matters. It keeps its entries in memory, hands strings over as the real enumerator does (task
// allocator) and can be told to fail any step.
#include <urlhist.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace vt {

struct FakeUrlEntry {
    std::wstring url;
    std::optional<std::wstring> title;  // nullopt: the enumerator hands over a null title
    DWORD flags = 0;
    FILETIME lastVisited{};
    FILETIME lastUpdated{};
    FILETIME expires{};
};

class FakeUrlHistory : public IUrlHistoryStg2 {
public:
    std::vector<FakeUrlEntry> entries;
    // Results to give; a failing ClearHistory or DeleteUrl leaves the entries as they are.
    HRESULT clearResult = S_OK, enumResult = S_OK, filterResult = S_OK, addResult = S_OK, deleteResult = S_OK;
    int failNextAfter = -1;  // Next fails after this many records (-1: never)
    HRESULT nextFailure = E_FAIL;
    // What the program asked for.
    std::vector<std::string> calls;  // "EnumUrls", "SetFilter", "ClearHistory", "AddUrl", "DeleteUrl"
    std::wstring lastFilter;
    std::vector<std::wstring> deleted;
    long refs = 1;       // the test's own reference
    long liveEnums = 0;  // enumerators not yet released

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (riid == IID_IUnknown || riid == IID_IUrlHistoryStg || riid == IID_IUrlHistoryStg2) {
            *out = static_cast<IUrlHistoryStg2*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }  // lives on the test's stack

    // IUrlHistoryStg
    HRESULT STDMETHODCALLTYPE AddUrl(LPCOLESTR url, LPCOLESTR title, DWORD flags) override {
        calls.push_back("AddUrl");
        if (FAILED(addResult)) return addResult;
        FakeUrlEntry e;
        e.url = url ? url : L"";
        if (title) e.title = title;
        e.flags = flags;
        entries.push_back(e);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DeleteUrl(LPCOLESTR url, DWORD) override {
        calls.push_back("DeleteUrl");
        deleted.push_back(url ? url : L"");
        if (FAILED(deleteResult)) return deleteResult;
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->url == (url ? url : L"")) {
                entries.erase(it);
                break;
            }
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE QueryUrl(LPCOLESTR, DWORD, LPSTATURL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE BindToObject(LPCOLESTR, REFIID, void** out) override {
        if (out) *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE EnumUrls(IEnumSTATURL** out) override {
        calls.push_back("EnumUrls");
        *out = nullptr;
        if (FAILED(enumResult)) return enumResult;
        *out = new Enum(this);
        return S_OK;
    }

    // IUrlHistoryStg2
    HRESULT STDMETHODCALLTYPE AddUrlAndNotify(LPCOLESTR url, LPCOLESTR title, DWORD flags, WINBOOL, IOleCommandTarget*,
                                              IUnknown*) override {
        return AddUrl(url, title, flags);
    }
    HRESULT STDMETHODCALLTYPE ClearHistory() override {
        calls.push_back("ClearHistory");
        if (FAILED(clearResult)) return clearResult;
        entries.clear();
        return S_OK;
    }

private:
    static LPWSTR Copy(const std::wstring& s) {
        auto* p = static_cast<LPWSTR>(CoTaskMemAlloc((s.size() + 1) * sizeof(wchar_t)));
        if (p) memcpy(p, s.c_str(), (s.size() + 1) * sizeof(wchar_t));
        return p;
    }

    class Enum final : public IEnumSTATURL {
    public:
        explicit Enum(FakeUrlHistory* owner) : owner_(owner), snapshot_(owner->entries) {
            ++owner_->liveEnums;
            owner_->AddRef();
        }
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
            if (riid == IID_IUnknown || riid == IID_IEnumSTATURL) {
                *out = static_cast<IEnumSTATURL*>(this);
                AddRef();
                return S_OK;
            }
            *out = nullptr;
            return E_NOINTERFACE;
        }
        ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
        ULONG STDMETHODCALLTYPE Release() override {
            long left = --refs_;
            if (left == 0) {
                --owner_->liveEnums;
                owner_->Release();
                delete this;
            }
            return left;
        }
        HRESULT STDMETHODCALLTYPE Next(ULONG count, LPSTATURL out, ULONG* fetched) override {
            if (fetched) *fetched = 0;
            if (count != 1 || !out) return E_INVALIDARG;
            if (out->cbSize != sizeof(STATURL)) return E_INVALIDARG;
            if (owner_->failNextAfter >= 0 && handed_ >= owner_->failNextAfter) return owner_->nextFailure;
            while (pos_ < snapshot_.size() && snapshot_[pos_].url.compare(0, filter_.size(), filter_) != 0) ++pos_;
            if (pos_ >= snapshot_.size()) return S_FALSE;
            const FakeUrlEntry& e = snapshot_[pos_++];
            out->pwcsUrl = Copy(e.url);
            out->pwcsTitle = e.title ? Copy(*e.title) : nullptr;
            out->ftLastVisited = e.lastVisited;
            out->ftLastUpdated = e.lastUpdated;
            out->ftExpires = e.expires;
            out->dwFlags = e.flags;
            ++handed_;
            if (fetched) *fetched = 1;
            return S_OK;
        }
        HRESULT STDMETHODCALLTYPE Skip(ULONG) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE Reset() override {
            pos_ = 0;
            return S_OK;
        }
        HRESULT STDMETHODCALLTYPE Clone(IEnumSTATURL** out) override {
            *out = nullptr;
            return E_NOTIMPL;
        }
        HRESULT STDMETHODCALLTYPE SetFilter(LPCOLESTR filter, DWORD) override {
            owner_->calls.push_back("SetFilter");
            if (FAILED(owner_->filterResult)) return owner_->filterResult;
            filter_ = filter ? filter : L"";
            owner_->lastFilter = filter_;
            return S_OK;
        }

    private:
        FakeUrlHistory* owner_;
        std::vector<FakeUrlEntry> snapshot_;
        std::wstring filter_;
        size_t pos_ = 0;
        int handed_ = 0;
        long refs_ = 1;
    };
};

}  // namespace vt
