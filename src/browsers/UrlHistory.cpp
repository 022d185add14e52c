#include "browsers/UrlHistory.h"

#include <oleauto.h>
#include <shlguid.h>

#include <utility>

#include "browsers/InternetExplorer.h"
#include "core/Cleaning.h"
#include "core/CleaningLog.h"
#include "core/Language.h"
#include "core/Removal.h"
#include "core/RunState.h"
#include "platform/Text.h"

namespace vl {

namespace {

HRESULT CreateSystemUrlHistory(IUrlHistoryStg2** store) {
    return CoCreateInstance(CLSID_CUrlHistory, nullptr, CLSCTX_INPROC_SERVER, IID_IUrlHistoryStg2,
                            reinterpret_cast<void**>(store));
}

UrlHistoryFactory& Factory() {
    static UrlHistoryFactory factory = CreateSystemUrlHistory;
    return factory;
}

// The stored time is UTC; it is converted through a copy so that repeated reads agree.
double DateValue(const FILETIME& utc) {
    FILETIME local;
    SYSTEMTIME fields;
    double date = 0;
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &fields) ||
        !SystemTimeToVariantTime(&fields, &date))
        return 0;
    return date;
}

std::string ErrorText(HRESULT hr) {
    if (HRESULT_FACILITY(hr) == FACILITY_WIN32) return SystemErrorText(HRESULT_CODE(hr));
    std::string text = SystemErrorText(static_cast<unsigned long>(hr));
    if (text.rfind("Error ", 0) == 0) {
        char hex[32];
        wsprintfA(hex, "error 0x%08lX", static_cast<unsigned long>(hr));
        text = hex;
    }
    return text;
}

}  // namespace

// --- URLHistoryItem ---

URLHistoryItem::~URLHistoryItem() { Free(); }

URLHistoryItem::URLHistoryItem(URLHistoryItem&& other) noexcept : stat_(std::exchange(other.stat_, STATURL{})) {}

URLHistoryItem& URLHistoryItem::operator=(URLHistoryItem&& other) noexcept {
    if (this != &other) {
        Free();
        stat_ = std::exchange(other.stat_, STATURL{});
    }
    return *this;
}

void URLHistoryItem::Free() {
    // Title first, then the address, as they were handed over.
    if (stat_.pwcsTitle) CoTaskMemFree(stat_.pwcsTitle);
    if (stat_.pwcsUrl) CoTaskMemFree(stat_.pwcsUrl);
    stat_ = STATURL{};
}

void URLHistoryItem::Init(const STATURL& record) {
    Free();
    stat_ = record;
}

double URLHistoryItem::LastVisited() const { return DateValue(stat_.ftLastVisited); }
double URLHistoryItem::Expires() const { return DateValue(stat_.ftExpires); }
double URLHistoryItem::LastUpdated() const { return DateValue(stat_.ftLastUpdated); }

std::string URLHistoryItem::URL() const { return stat_.pwcsUrl ? Narrow(stat_.pwcsUrl) : std::string(); }

std::string URLHistoryItem::Title() const {
    if (!stat_.pwcsTitle || !*stat_.pwcsTitle) return "     (No Title Given)";
    return Narrow(stat_.pwcsTitle);
}

// --- CURLHistory ---

void SetUrlHistoryFactory(UrlHistoryFactory factory) {
    Factory() = factory ? std::move(factory) : UrlHistoryFactory(CreateSystemUrlHistory);
}

HRESULT CURLHistory::Create(std::unique_ptr<CURLHistory>& out) {
    out.reset();
    std::unique_ptr<CURLHistory> history(new CURLHistory());
    HRESULT hr = Factory()(history->store_.put());
    if (FAILED(hr)) return hr;
    if (!history->store_) return E_NOINTERFACE;
    hr = history->Refresh();
    if (FAILED(hr)) return hr;
    out = std::move(history);
    return S_OK;
}

HRESULT CURLHistory::AddURL(const std::string& url, const std::string& title, DWORD flags) {
    return store_->AddUrl(Widen(url).c_str(), Widen(title).c_str(), flags);
}

HRESULT CURLHistory::Clear() {
    HRESULT cleared = store_->ClearHistory();
    HRESULT refreshed = Refresh();
    return FAILED(cleared) ? cleared : refreshed;
}

HRESULT CURLHistory::Refresh(const std::string& prefix, DWORD flags) {
    ComPtr<IEnumSTATURL> walker;
    HRESULT hr = store_->EnumUrls(walker.put());
    if (FAILED(hr)) return hr;
    if (!walker) return E_POINTER;
    std::wstring filter = Widen(prefix);
    hr = walker->SetFilter(filter.c_str(), flags);
    if (FAILED(hr)) return hr;

    entries_.clear();
    for (;;) {
        STATURL record{};
        record.cbSize = sizeof record;
        ULONG fetched = 0;
        hr = walker->Next(1, &record, &fetched);
        if (FAILED(hr)) return hr;
        if (fetched == 0) break;
        URLHistoryItem item;
        item.Init(record);
        entries_.push_back(std::move(item));
    }
    return S_OK;
}

const URLHistoryItem* CURLHistory::Item(long index) const {
    if (index < 1 || index > Count()) return nullptr;
    return &entries_[static_cast<size_t>(index - 1)];
}

HRESULT CURLHistory::Remove(long index) {
    const URLHistoryItem* item = Item(index);
    if (!item) return DISP_E_BADINDEX;
    std::wstring url = item->stat_.pwcsUrl ? item->stat_.pwcsUrl : L"";
    HRESULT hr = store_->DeleteUrl(url.c_str(), 0);
    if (FAILED(hr)) return hr;
    entries_.erase(entries_.begin() + (index - 1));
    return S_OK;
}

HRESULT CURLHistory::DeleteURL(const std::string& url, DWORD flags) {
    HRESULT deleted = store_->DeleteUrl(Widen(url).c_str(), flags);
    HRESULT refreshed = Refresh();
    return FAILED(deleted) ? deleted : refreshed;
}

// --- the cleaner ---

namespace {

// The history service is not there to hold anything: its class is not registered, or it cannot even list what
// it holds because it stores nothing (Wine's answers E_NOTIMPL to adding and listing addresses alike).
bool HistoryServiceMissing(HRESULT hr) {
    return hr == REGDB_E_CLASSNOTREG || hr == CLASS_E_CLASSNOTAVAILABLE || hr == E_NOINTERFACE || hr == E_NOTIMPL;
}

// The store is opened and read in a preview too, so a store that cannot be emptied is told the same way.
// `missing`: the service is not there (see above), which is "not found", not a failure.
HRESULT EmptyHistoryStore(const Cleaning& run, bool& missing) {
    std::unique_ptr<CURLHistory> history;
    HRESULT hr = CURLHistory::Create(history);
    missing = FAILED(hr) && HistoryServiceMissing(hr);
    if (FAILED(hr)) return hr;
    // An empty store has nothing to remove; a preview's store still lists what an earlier item named.
    if (history->Count() == 0) return run.Preview() ? S_OK : history->Clear();
    const std::string what = LangText("KESH_Obj4");
    return static_cast<HRESULT>(run.removals.Remove(RemovalKind::HistoryStore, what, 0, [&]() -> unsigned long {
        HRESULT r = history->Clear();
        if (SUCCEEDED(r)) r = history->Refresh();
        return SUCCEEDED(r) ? 0 : static_cast<unsigned long>(r);
    }));
}

}  // namespace

void ClearIEHistory(const Cleaning& run, bool silent) {
    const std::string task = LangText("KESH_Obj4");
    if (run.Stopping()) {
        if (!silent) run.log.Add(task, LangText("KESH_Stat2"));
        return;
    }
    HRESULT hr;
    bool missing = false;
    {
        ComScope com;
        hr = EmptyHistoryStore(run, missing);
    }
    if (missing) {
        if (!silent) run.log.Add(task, LangText("KESH_NotFound"));
        return;
    }
    // A store that could not be emptied says so, instead of claiming it was cleared; silent or not, since the
    // item that asked for it did not do all it was asked to.
    if (FAILED(hr))
        run.log.AddFailure(task, LangText("KESH_Stat3") + " (" + ErrorText(hr) + ")");
    else if (!silent)
        run.removals.Done(task + LangText("KESH_Stat4"), TimeStamp());
}

}  // namespace vl
