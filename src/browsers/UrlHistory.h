#pragma once
// Internet Explorer's URL history store (the CUrlHistory service) as a collection of entries.
#include <urlhist.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Handles.h"

namespace vl {

// One visited address, copied whole from the store's enumerator. The item owns the two strings the
// enumerator handed over and frees them with the task allocator.
class URLHistoryItem {
public:
    URLHistoryItem() = default;
    ~URLHistoryItem();
    URLHistoryItem(const URLHistoryItem&) = delete;
    URLHistoryItem& operator=(const URLHistoryItem&) = delete;
    URLHistoryItem(URLHistoryItem&& other) noexcept;
    URLHistoryItem& operator=(URLHistoryItem&& other) noexcept;

    // Date values (days since 1899-12-30, time of day as the fraction), in local time; 0 when the stored
    // time cannot be converted.
    double LastVisited() const;
    double Expires() const;
    double LastUpdated() const;
    std::string URL() const;
    DWORD Flags() const { return stat_.dwFlags; }
    // "     (No Title Given)" for an entry without a title.
    std::string Title() const;

private:
    friend class CURLHistory;
    // Takes over the record, its strings included.
    void Init(const STATURL& record);
    void Free();

    STATURL stat_{};
};

// Creates the history service. Tests replace it with their own store.
using UrlHistoryFactory = std::function<HRESULT(IUrlHistoryStg2** store)>;
void SetUrlHistoryFactory(UrlHistoryFactory factory);  // empty restores the system's service

class CURLHistory {
public:
    // Creates the store and reads all its entries. Fails with the service's error; the history is then
    // untouched.
    [[nodiscard]] static HRESULT Create(std::unique_ptr<CURLHistory>& out);

    [[nodiscard]] HRESULT AddURL(const std::string& url, const std::string& title, DWORD flags);
    long Count() const { return static_cast<long>(entries_.size()); }
    // Empties the store and reads it again. The refresh happens even when the store refuses to clear;
    // the result is that refusal, or else the refresh's result.
    [[nodiscard]] HRESULT Clear();
    // Rebuilds the collection from the store: addresses beginning with prefix (all when empty).
    [[nodiscard]] HRESULT Refresh(const std::string& prefix = "", DWORD flags = 0);
    // 1-based; nullptr outside the collection.
    const URLHistoryItem* Item(long index) const;
    // Deletes the entry at that position from the store and from the collection (no re-read).
    [[nodiscard]] HRESULT Remove(long index);
    // Deletes an address from the store and reads it again; the result is the deletion's, else the
    // refresh's.
    [[nodiscard]] HRESULT DeleteURL(const std::string& url, DWORD flags);

    // The collection in order.
    std::vector<URLHistoryItem>::const_iterator begin() const { return entries_.begin(); }
    std::vector<URLHistoryItem>::const_iterator end() const { return entries_.end(); }

private:
    CURLHistory() = default;

    ComPtr<IUrlHistoryStg2> store_;
    std::vector<URLHistoryItem> entries_;
};

}  // namespace vl
