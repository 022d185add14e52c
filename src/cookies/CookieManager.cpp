#include "cookies/CookieManager.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <memory>
#include <unordered_map>

#include "core/DebugLog.h"
#include "core/Language.h"
#include "platform/AppPaths.h"
#include "platform/Text.h"
#include "platform/MessageLoop.h"
#include "platform/UrlCache.h"

namespace vl {

namespace {
const char* const kModule = "frmCookies";
const char* const kLoadProc = "LoadCookes";

std::unique_ptr<CookieManager>& Instance() {
    static std::unique_ptr<CookieManager> manager;
    return manager;
}

struct BusyScope {
    explicit BusyScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyScope() { flag_ = false; }
    bool& flag_;
};

CookieHostSource& HostSource() {
    static CookieHostSource source;
    return source;
}

// A host as the keep list compares it: trimmed, without a leading ".", in small letters.
std::string HostKey(const std::string& text) {
    std::string host = Trim(text);
    while (!host.empty() && host.front() == '.') host.erase(host.begin());
    for (char& c : host) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return host;
}

bool KeepListHoldsHost(const TextList& keep, const std::string& host) {
    const std::string h = HostKey(host);
    if (h.empty()) return false;
    for (const std::string& entry : keep) {
        const std::string k = HostKey(entry);
        if (k.empty()) continue;
        if (h == k || (h.size() > k.size() && h.compare(h.size() - k.size(), k.size(), k) == 0 &&
                       h[h.size() - k.size() - 1] == '.'))
            return true;
    }
    return false;
}

bool Movable(const TextList& list, int index) { return index >= 0 && static_cast<size_t>(index) < list.size(); }
}  // namespace

CookieManager::CookieManager() {
    DebugLog("I am in Form_load ", kLoadProc, kModule);
    LoadCookies();
    LangLoad();
    DebugLog("Going out from form load", kLoadProc, kModule);
}

std::string CookieManager::KeepListPath() { return JoinPath(ExeFolder(), "SafeCookie.dat"); }

void CookieManager::Changed() {
    if (onChanged) onChanged();
}

void CookieManager::LoadCookies() {
    if (busy_) return;
    {
        BusyScope busy(busy_);
        Reload();
    }
    EndOfLoop();
}

void CookieManager::Reload() {
    DebugLog("I am in LoadCookes", kLoadProc, kModule);
    keepList_.clear();
    DebugLog("load saflist item", kLoadProc, kModule);
    LoadListFile(keepList_, KeepListPath());

    cookies_.clear();
    DebugLog("FindFirstURLCacheEntry", kLoadProc, kModule);
    // The list must be whole whatever the run's abort flag says: it is not a cleaning step.
    WalkUrlCache(
        kCookiePattern, [this] { return unloadRequested_; },
        [this](const CacheEntry& entry) {
            if (!IsCookieEntryName(entry.name)) return;
            std::string key = CookieKey(entry.localFile);
            // A cookie without a file has no key to keep it by.
            if (!Trim(key).empty()) cookies_.push_back(std::move(key));
        },
        [] { DebugLog("Loop Until there are not more items", kLoadProc, kModule); });
    // The other browsers' cookies, one entry per host.
    if (HostSource()) {
        std::vector<std::string> hosts;
        // A browser database that cannot be read lists no hosts; Internet Explorer's cookies still show.
        try {
            hosts = HostSource()();
        } catch (const std::exception& e) {
            DebugLog(std::string("browser cookie hosts: ") + e.what(), kLoadProc, kModule);
        }
        ListIndex listed(cookies_);
        for (const std::string& host : hosts)
            if (!KeepListHoldsHost(keepList_, host) && !listed.Contains(host)) {
                cookies_.push_back(host);
                listed.Add(host);
            }
    }

    // One entry of the cookie list goes for each entry of the keep list that names it (a set, not a walk of
    // the cookie list per kept entry).
    std::unordered_map<std::string, int> kept;
    for (const std::string& k : keepList_)
        if (!Trim(k).empty()) ++kept[ToUpperSystem(Trim(k))];
    if (!kept.empty()) {
        TextList left;
        for (std::string& cookie : cookies_) {
            auto it = kept.find(ToUpperSystem(Trim(cookie)));
            if (it != kept.end() && it->second > 0) {
                --it->second;
                continue;
            }
            left.push_back(std::move(cookie));
        }
        cookies_ = std::move(left);
    }
    if (!unloadRequested_) Changed();
    DebugLog("Going OUt from loadcookies", kLoadProc, kModule);
}

void CookieManager::EndOfLoop() {
    if (!unloadRequested_) return;
    Instance().reset();  // deletes this: nothing of it is touched after
}

void CookieManager::LangLoad() {
    DebugLog("I am in LangLoad", "LangLoad", kModule);
    texts_.tab = LangText("KESH_tab");
    texts_.description = LangText("KESH_DS1");
    texts_.refresh = LangText("KESH_Refresh");
    texts_.currentCookies = LangText("KESH_CCook");
    texts_.keepList = LangText("KESH_Keep");
    texts_.add = LangText("KESH_Add");
    texts_.addAll = LangText("KESH_AddAll");
    texts_.remove = LangText("KESH_Rem");
    texts_.removeAll = LangText("KESH_RemAll");
    texts_.ok = LangText("KESH_OK");
    texts_.cancel = LangText("KESH_Cancel");
    texts_.apply = LangText("KESH_App");
    DebugLog("Going Out from LangLoad", "LangLoad", kModule);
}

bool CookieManager::Move(TextList& from, TextList& to, int index, bool notify) {
    if (!Movable(from, index)) return false;
    to.push_back(from[index]);
    from.erase(from.begin() + index);
    if (notify) Changed();
    return true;
}

bool CookieManager::AddToSafe(int index) { return !busy_ && Move(cookies_, keepList_, index); }

void CookieManager::AddAll() {
    if (busy_) return;
    {
        BusyScope busy(busy_);
        // The window is told once at the end: refilling both lists per entry would cost the square of it.
        while (!cookies_.empty() && !unloadRequested_) {
            Move(cookies_, keepList_, 0, false);
            DoEvents();
        }
        if (!unloadRequested_) Changed();
    }
    EndOfLoop();
}

bool CookieManager::RemoveCookie(int index) { return !busy_ && Move(keepList_, cookies_, index); }

void CookieManager::RemoveAll() {
    if (busy_) return;
    {
        BusyScope busy(busy_);
        DebugLog("Revove All Cookies click", "cmdRemoveAllCookies_Click", kModule);
        while (!keepList_.empty() && !unloadRequested_) {
            Move(keepList_, cookies_, 0, false);
            DoEvents();
        }
        if (!unloadRequested_) Changed();
    }
    EndOfLoop();
}

void CookieManager::SaveKeepList() const { SaveListFile(keepList_, KeepListPath()); }

CookieManager& TheCookieManager() {
    auto& manager = Instance();
    if (!manager) manager = std::make_unique<CookieManager>();
    return *manager;
}

bool CookieManagerLoaded() { return Instance() != nullptr; }

void UnloadCookieManager() {
    auto& manager = Instance();
    if (manager && manager->busy_) {
        // Deleted under its own running loop it would crash the program; the loop ends it instead.
        manager->unloadRequested_ = true;
        manager->onChanged = nullptr;
        return;
    }
    manager.reset();
}

void LoadCookies() {
    if (!CookieManagerLoaded()) {
        TheCookieManager();  // loading fills both lists
        return;
    }
    TheCookieManager().LoadCookies();
}

bool IsKeptCookie(const std::string& key) {
    if (Trim(key).empty()) return false;
    const TextList& keep = TheCookieManager().KeepList();
    // A keep list that could not be read may name any cookie: spare them all rather than guess.
    if (ListFileReadFailed(CookieManager::KeepListPath())) return true;
    return ListContains(keep, key);
}

void SetCookieHostSource(CookieHostSource source) { HostSource() = std::move(source); }

bool IsKeptHost(const std::string& host) { return KeptHostTest()(host); }

std::function<bool(const std::string&)> KeptHostTest() {
    TextList keep = KeepListForCleaning();
    const bool unreadable = ListFileReadFailed(CookieManager::KeepListPath());
    return [keep = std::move(keep), unreadable](const std::string& host) {
        if (HostKey(host).empty()) return false;
        return unreadable || KeepListHoldsHost(keep, host);
    };
}

TextList KeepListForCleaning() {
    if (CookieManagerLoaded()) return TheCookieManager().KeepList();
    TextList list;
    LoadListFile(list, CookieManager::KeepListPath());
    return list;
}

bool KeepsAnyCookie() {
    const TextList list = KeepListForCleaning();
    if (ListFileReadFailed(CookieManager::KeepListPath())) return true;
    return std::any_of(list.begin(), list.end(), [](const std::string& e) { return !Trim(e).empty(); });
}

}  // namespace vl
