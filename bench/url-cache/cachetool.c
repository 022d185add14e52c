/* The URL-cache benchmark's helper, with the system's own calls and nothing else:
 *   cachetool.exe plant N    commits N content entries, each with a small local file
 *   cachetool.exe count      prints how many content entries the cache lists
 *   cachetool.exe bare       the platform's limit for emptying the cache: one buffer, FindFirstUrlCacheEntryW /
 *                            FindNextUrlCacheEntryW and DeleteUrlCacheEntryW per entry
 *   cachetool.exe probed     the same loop with a size-only query before each entry (the two-call walk the
 *                            cleaners use, each entry received in a buffer of exactly its size) */
#include <windows.h>
#include <wininet.h>
#include <stdio.h>
#include <wchar.h>

static int Plant(int n) {
    static const char body[512] = "benchmark content";
    int failures = 0;
    for (int i = 0; i < n; ++i) {
        wchar_t url[128], file[MAX_PATH];
        FILETIME none = {0, 0};
        HANDLE h;
        DWORD written = 0;
        swprintf(url, 128, L"http://bench%d.example/page/%d.html", i % 97, i);
        if (!CreateUrlCacheEntryW(url, 0, L"html", file, 0)) {
            ++failures;
            continue;
        }
        h = CreateFileW(file, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
        if (h != INVALID_HANDLE_VALUE) {
            WriteFile(h, body, sizeof body, &written, NULL);
            CloseHandle(h);
        }
        if (!CommitUrlCacheEntryW(url, file, none, none, NORMAL_CACHE_ENTRY, NULL, 0, NULL, NULL)) ++failures;
    }
    return failures ? 1 : 0;
}

static int IsOther(const wchar_t *name) {
    return !_wcsnicmp(name, L"Visited:", 8) || !_wcsnicmp(name, L"Cookie:", 7);
}

/* Size-only query, then the entry in a block of exactly that size, as the cleaners walk the cache. */
static int Probed(void) {
    DWORD size = 0;
    HANDLE find = FindFirstUrlCacheEntryW(NULL, NULL, &size);
    INTERNET_CACHE_ENTRY_INFOW *entry;
    if (find) FindCloseUrlCache(find);
    if (!size) return 0;
    entry = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size);
    find = FindFirstUrlCacheEntryW(NULL, entry, &size);
    while (find) {
        if (entry->lpszSourceUrlName && !IsOther(entry->lpszSourceUrlName))
            DeleteUrlCacheEntryW(entry->lpszSourceUrlName);
        HeapFree(GetProcessHeap(), 0, entry);
        size = 0;
        FindNextUrlCacheEntryW(find, NULL, &size);
        if (!size) break;
        entry = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size);
        if (!FindNextUrlCacheEntryW(find, entry, &size)) break;
    }
    if (find) FindCloseUrlCache(find);
    return 0;
}

static int Walk(int erase) {
    static union {
        INTERNET_CACHE_ENTRY_INFOW entry;
        char bytes[65536];
    } buf;
    DWORD size = sizeof buf;
    int count = 0;
    HANDLE find = FindFirstUrlCacheEntryW(NULL, &buf.entry, &size);
    if (!find) goto done;
    do {
        if (buf.entry.lpszSourceUrlName && !IsOther(buf.entry.lpszSourceUrlName)) {
            ++count;
            if (erase) DeleteUrlCacheEntryW(buf.entry.lpszSourceUrlName);
        }
        size = sizeof buf;
    } while (FindNextUrlCacheEntryW(find, &buf.entry, &size));
    FindCloseUrlCache(find);
done:
    if (!erase) printf("%d\n", count);
    return 0;
}

int wmain(int argc, wchar_t **argv) {
    if (argc == 3 && !wcscmp(argv[1], L"plant")) return Plant(_wtoi(argv[2]));
    if (argc == 2 && !wcscmp(argv[1], L"count")) return Walk(0);
    if (argc == 2 && !wcscmp(argv[1], L"bare")) return Walk(1);
    if (argc == 2 && !wcscmp(argv[1], L"probed")) return Probed();
    return 2;
}
