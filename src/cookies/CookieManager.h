#pragma once
// The cookie manager: the current Internet Explorer cookies that are not on the keep list, and the keep
// list ("SafeCookie.dat" beside the executable) of cookies that cookie cleaning spares. The window only
// mirrors this model.
#include <functional>
#include <string>
#include <vector>

#include "core/ListFiles.h"

namespace vl {

// Visible texts of the window, from the language table.
struct CookieManagerTexts {
    std::string tab, description, refresh, currentCookies, keepList, add, addAll, remove, removeAll, ok, cancel, apply;
};

class CookieManager {
public:
    // What the window shows first: loads both lists and the texts.
    CookieManager();

    const TextList& Cookies() const { return cookies_; }    // lstCookies
    const TextList& KeepList() const { return keepList_; }  // lstSafeList
    const CookieManagerTexts& Texts() const { return texts_; }

    // Rebuilds both lists from the file and the URL cache; unsaved changes are dropped.
    void LoadCookies();
    void LangLoad();
    // Moves the entry at `index` of the current cookies to the keep list; false when there is none.
    bool AddToSafe(int index);
    void AddAll();
    // Moves the entry at `index` of the keep list back to the current cookies.
    bool RemoveCookie(int index);
    void RemoveAll();
    void Refresh() { LoadCookies(); }
    void Apply() const { SaveKeepList(); }
    // The window hides itself after these.
    void Ok() const { SaveKeepList(); }
    void Cancel() { LoadCookies(); }

    // True while a reload or a move of all entries yields to the message loop; the window takes no
    // other command meanwhile.
    bool Busy() const { return busy_; }
    // True once the manager was asked to go while one of its loops ran: the loop stops at its next item
    // and the manager goes when it returns.
    bool Unloading() const { return unloadRequested_; }

    // Lets the window repaint while long moves and the cache walk go on.
    std::function<void()> onChanged;

    static std::string KeepListPath();

private:
    void Reload();
    void SaveKeepList() const;
    bool Move(TextList& from, TextList& to, int index, bool notify = true);
    void Changed();
    // The end of a loop that yields: the manager goes now if it was asked to meanwhile. Must be the last
    // thing a member does.
    void EndOfLoop();

    friend void UnloadCookieManager();

    TextList cookies_;
    TextList keepList_;
    CookieManagerTexts texts_;
    bool busy_ = false;
    bool unloadRequested_ = false;
};

// The one manager of the process, loaded on first use (the start-up loads it unseen).
CookieManager& TheCookieManager();
bool CookieManagerLoaded();
// Discards the manager with its unsaved changes (closing the window from its title bar, program end).
// While one of its loops yields (a reload, Add all, Remove all) the manager is discarded when that loop
// returns, not under it.
void UnloadCookieManager();

// Rebuilds the manager's lists; loads the manager when it is not loaded.
void LoadCookies();

// Where the hosts of the other browsers' cookies come from (the browser profiles); the manager lists them
// beside the Internet Explorer cookies, by host name. Empty: no such hosts.
using CookieHostSource = std::function<std::vector<std::string>()>;
void SetCookieHostSource(CookieHostSource source);

// True when the cookies of this host must survive in the other browsers: the keep list names the host or
// a domain above it ("example.com" keeps ".example.com" and "www.example.com"). Every host is kept while
// the keep list's file cannot be read.
bool IsKeptHost(const std::string& host);
// The same test over the keep list as it is now, read once (for a run over many cookies).
std::function<bool(const std::string&)> KeptHostTest();

// True when cookie cleaning must spare the cookie of this key. An empty key is never on the list; every
// other key is spared while the keep list's file cannot be read.
bool IsKeptCookie(const std::string& key);
// The keep list as cleaning sees it: the manager's when it is loaded, else the file's.
TextList KeepListForCleaning();
// True when the keep list as cleaning sees it holds an entry that is not blank.
bool KeepsAnyCookie();

}  // namespace vl
