#include "support/UrlCacheFixture.h"

#include <shlobj.h>
#include <windows.h>
#include <wininet.h>

#include <algorithm>

#include "platform/Text.h"
#include "support/TestSupport.h"

namespace vt {

namespace {
bool Commit(const std::string& name, const std::wstring& file, DWORD type) {
    FILETIME none{};
    return CommitUrlCacheEntryW(vl::Widen(name).c_str(), file.empty() ? nullptr : file.c_str(), none, none, type,
                                nullptr, 0, nullptr, nullptr) != FALSE;
}

std::wstring CreateLocal(const std::string& name, const std::string& extension, const std::string& content) {
    wchar_t file[MAX_PATH] = {};
    if (!CreateUrlCacheEntryW(vl::Widen(name).c_str(), 0, vl::Widen(extension).c_str(), file, 0)) return {};
    WriteFileBytes(vl::Narrow(file), content);
    return file;
}
}  // namespace

std::string CookieFolder() {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_COOKIES | CSIDL_FLAG_CREATE, nullptr, 0, path);
    return vl::Narrow(path);
}

PlantedEntry AddContentEntry(const std::string& url, const std::string& extension, const std::string& content) {
    std::wstring file = CreateLocal(url, extension, content);
    if (file.empty() || !Commit(url, file, NORMAL_CACHE_ENTRY)) return {};
    return {url, vl::Narrow(file)};
}

PlantedEntry AddCookieEntry(const std::string& name, const std::string& fileName, const std::string& content) {
    std::wstring file;
    if (fileName.empty()) {
        file = CreateLocal(name, "txt", content);
    } else {
        std::string path = CookieFolder() + "\\" + fileName;
        WriteFileBytes(path, content);
        file = vl::Widen(path);
    }
    if (file.empty() || !Commit(name, file, COOKIE_CACHE_ENTRY)) return {};
    return {name, vl::Narrow(file)};
}

PlantedEntry AddCookieWithoutFile(const std::string& name) {
    if (!Commit(name, {}, COOKIE_CACHE_ENTRY)) return {};
    return {name, ""};
}

PlantedEntry AddVisitedEntry(const std::string& name, const std::string& content) {
    std::wstring file;
    if (!content.empty()) {
        file = CreateLocal(name, "txt", content);
        if (file.empty()) return {};
    }
    if (!Commit(name, file, URLHISTORY_CACHE_ENTRY)) return {};
    return {name, vl::Narrow(file)};
}

std::vector<std::string> CacheEntryNames(const wchar_t* pattern) {
    std::vector<std::string> names;
    std::vector<char> buffer(1 << 16);
    DWORD size = static_cast<DWORD>(buffer.size());
    auto* entry = reinterpret_cast<INTERNET_CACHE_ENTRY_INFOW*>(buffer.data());
    HANDLE find = FindFirstUrlCacheEntryW(pattern, entry, &size);
    if (!find) return names;
    do {
        if (entry->lpszSourceUrlName) names.push_back(vl::Narrow(entry->lpszSourceUrlName));
        size = static_cast<DWORD>(buffer.size());
    } while (FindNextUrlCacheEntryW(find, entry, &size));
    FindCloseUrlCache(find);
    return names;
}

bool CacheHas(const std::string& name) {
    auto names = CacheEntryNames(nullptr);
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string CacheLocalFile(const std::string& name) {
    std::vector<char> buffer(1 << 16);
    DWORD size = static_cast<DWORD>(buffer.size());
    auto* entry = reinterpret_cast<INTERNET_CACHE_ENTRY_INFOW*>(buffer.data());
    if (!GetUrlCacheEntryInfoW(vl::Widen(name).c_str(), entry, &size) || !entry->lpszLocalFileName) return {};
    return vl::Narrow(entry->lpszLocalFileName);
}

void EmptyUrlCache() {
    for (const wchar_t* pattern : {static_cast<const wchar_t*>(nullptr), L"Cookie:", L"Visited:"})
        for (const std::string& name : CacheEntryNames(pattern)) DeleteUrlCacheEntryW(vl::Widen(name).c_str());
}

}  // namespace vt
