#include "engine/SecureDelete.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include "core/CleaningLog.h"
#include "core/Language.h"
#include "core/Removal.h"
#include "core/Cleaning.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "platform/Files.h"
#include "platform/Handles.h"
#include "platform/Text.h"
#include "platform/MessageLoop.h"

namespace vl {

namespace erase {

char FillCharacter(double days, double secondsSinceMidnight, double random) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", days + secondsSinceMidnight - random);
    size_t n = std::strlen(text);
    return n ? text[n - 1] : '0';
}

namespace {
// Whole days since 30 December 1899 and seconds since midnight, local time.
void ReadClock(double& days, double& seconds) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    FILETIME ft;
    SystemTimeToFileTime(&now, &ft);
    const uint64_t ticks = (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    constexpr uint64_t kTicksPerDay = 864000000000ull;
    constexpr uint64_t kDaysFrom1601To1899 = 109205;  // 1601-01-01 .. 1899-12-30
    days = static_cast<double>(ticks / kTicksPerDay) - static_cast<double>(kDaysFrom1601To1899);
    seconds = now.wHour * 3600.0 + now.wMinute * 60.0 + now.wSecond + now.wMilliseconds / 1000.0;
}
}  // namespace

void DrawFillCharacters(char& a, char& b) {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    std::minstd_rand gen(static_cast<unsigned>(counter.QuadPart ^ (counter.QuadPart >> 32)));
    std::uniform_real_distribution<double> random(0.0, 1.0);
    double days, seconds;
    ReadClock(days, seconds);
    a = FillCharacter(days, seconds, random(gen));
    ReadClock(days, seconds);
    b = FillCharacter(days, seconds, random(gen));
}

unsigned long WritePass(uint64_t length, char a, char b, const PassWriter& write) {
    if (length == 0) return 0;
    const uint64_t blockBytes = length / kBlock * kBlock;
    const size_t rest = static_cast<size_t>(length - blockBytes);
    // The pattern once, as large as one chunk (no larger than the file needs), in pairs of blocks.
    const uint64_t pairs = (length + 2 * kBlock - 1) / (2 * kBlock);
    const size_t size = static_cast<size_t>(std::min<uint64_t>(kChunk, pairs * 2 * kBlock));
    std::vector<char> pattern(size);
    for (size_t off = 0; off < size; off += kBlock)
        std::memset(pattern.data() + off, (off / kBlock) % 2 ? b : a, kBlock);

    uint64_t offset = 0;
    while (offset < blockBytes) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(size, blockBytes - offset));
        if (unsigned long e = write(offset, pattern.data(), n)) return e;
        offset += n;
        DoEvents();
    }
    // The remainder is always the start of block A, whatever block came last.
    if (rest) {
        if (unsigned long e = write(offset, pattern.data(), rest)) return e;
        DoEvents();
    }
    return 0;
}

namespace {
PassObserver gPassObserver;
}

void SetPassObserver(PassObserver observer) { gPassObserver = std::move(observer); }

}  // namespace erase

namespace {

int Passes(const Cleaning& run) { return std::max<int>(0, run.settings.noOverWrites); }

void RowRefused(const Cleaning& run, const std::string& path, const char* key) {
    run.log.AddFailure(path, LangText(key));
}

// Text the system would not take whole, refused before anything resolves it.
const char* TextProblem(const std::string& path) {
    if (HasControlCharacter(path)) return "KESH_SDControl";
    // A blank path is no full path, and is told so.
    if (!Trim(path).empty() && HasDotsAndBlanksPart(path)) return "KESH_SDDots";
    if (HasOverlongPart(path)) return "KESH_SDLongName";
    return nullptr;
}

// A folder a walk or a pattern starts from is taken only when it is no link itself: what it points to
// was not asked for. Links in the middle of its path resolve as usual. False after a row saying why.
// Every cleaner asks the same test of the folder it starts from; a missing folder has nothing to walk, and
// the walk finds that out itself.
bool FolderIsNoLink(const Cleaning& run, const std::string& display, const std::wstring& resolved) {
    return CheckStartFolder(run.log, Narrow(resolved), display) != StartFolder::Refused;
}

void RowFailed(const Cleaning& run, const std::string& path, DWORD error) {
    run.log.AddFailure(path, SystemErrorText(error));
}

DWORD WriteAll(HANDLE file, const char* data, size_t size) {
    while (size) {
        DWORD n = 0;
        if (!WriteFile(file, data, static_cast<DWORD>(size), &n, nullptr)) return GetLastError();
        if (n == 0) return ERROR_WRITE_FAULT;
        data += n;
        size -= n;
    }
    return 0;
}

// A walk through one folder: its files' link checks compare with the folder's final path, taken once for
// them all (opening the folder again for every file would cost as much as deleting it), and the walk
// yields in batches. Each walk hands itself to the files it erases.
class FolderWalk {
public:
    explicit FolderWalk(const std::wstring& folder) : folder_(folder) {}
    FolderWalk(const FolderWalk&) = delete;
    FolderWalk& operator=(const FolderWalk&) = delete;

    // The folder's final path when `path` names an entry of it; nullptr otherwise, or when it cannot be taken.
    const std::wstring* FinalPathFor(const std::wstring& path) {
        if (path.size() <= folder_.size() || path.compare(0, folder_.size(), folder_) != 0 ||
            path.find(L'\\', folder_.size()) != std::wstring::npos)
            return nullptr;
        if (!tried_) {
            tried_ = true;
            std::wstring final;
            if (!FolderFinalPath(folder_, final)) final_ = std::move(final);
        }
        return final_ ? &*final_ : nullptr;
    }

private:
    std::wstring folder_;  // as the walk names its entries' paths, with the trailing backslash
    bool tried_ = false;
    std::optional<std::wstring> final_;
    FrequentYields batched_;
};

// What the erasing needs of an open handle, asked of the handle alone: attributes, link count and size (the
// by-handle information call also asks the volume for its serial number, which costs more than the rest).
DWORD HandleInformation(HANDLE file, BY_HANDLE_FILE_INFORMATION& info) {
    FILE_ATTRIBUTE_TAG_INFO tag{};
    FILE_STANDARD_INFO standard{};
    if (!GetFileInformationByHandleEx(file, FileAttributeTagInfo, &tag, sizeof tag) ||
        !GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard))
        return GetLastError();
    info = {};
    info.dwFileAttributes = tag.FileAttributes;
    info.nNumberOfLinks = standard.NumberOfLinks;
    info.nFileSizeHigh = static_cast<DWORD>(static_cast<uint64_t>(standard.EndOfFile.QuadPart) >> 32);
    info.nFileSizeLow = static_cast<DWORD>(standard.EndOfFile.QuadPart);
    return 0;
}

// One file, by its row text and its "\\?\" path. The one handle opened on it tells its size and carries the
// checks and the deletion. A file a folder's listing has just named (`listed`), to be deleted without passes,
// takes its size and attributes from that listing: only its name goes, so neither its other names nor its
// attributes change what is done, and the handle is asked nothing but where it leads.
// `walk`: the folder walk whose listing named it, if any.
void EraseOneFile(const Cleaning& run, const std::string& display, const std::wstring& path,
                  const DirEntry* listed = nullptr, FolderWalk* walk = nullptr) {
    const int passes = Passes(run);
    RemovalSink& removals = run.removals;
    // On the never-touch list: not even opened.
    if (removals.Keeps(RemovalKind::ErasedFile, display)) return removals.TellKept(RemovalKind::ErasedFile, display);

    // The name itself is opened, never what a link points to; the same handle is overwritten and deleted.
    // Without passes nothing is written: the handle only has to delete.
    const DWORD access = passes ? GENERIC_WRITE | DELETE | FILE_READ_ATTRIBUTES : DELETE | FILE_READ_ATTRIBUTES;
    const DWORD share =
        passes ? FILE_SHARE_READ | FILE_SHARE_WRITE : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    UniqueFileHandle file(
        CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    // A reparse point in the listing is looked at through the handle, as is any file outside a listing.
    const bool fromListing = passes == 0 && listed && !(listed->attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    if (fromListing) {
        info.dwFileAttributes = listed->attributes;
        info.nNumberOfLinks = 1;
        info.nFileSizeHigh = static_cast<DWORD>(listed->size >> 32);
        info.nFileSizeLow = static_cast<DWORD>(listed->size);
    }
    const DWORD openError = !file ? GetLastError() : fromListing ? 0 : HandleInformation(file.get(), info);
    uint64_t length = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (!file) {
        DWORD queryError = 0;
        auto attrs = QueryAttributes(path, &queryError);
        // Not there, or a folder: nothing of it to erase, and nothing to say.
        if (!attrs && IsMissingError(queryError)) return;
        if (attrs && (attrs->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return;
        // When the system cannot tell, the file counts as there; the row tells why it is not erased.
        length = attrs ? (static_cast<uint64_t>(attrs->nFileSizeHigh) << 32) | attrs->nFileSizeLow : 0;
    }
    if (openError) return RowFailed(run, display, openError);

    bool link = info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
    if (link) {
        // Symbolic links and mount points name something else; other reparse points (cloud placeholders,
        // deduplicated or compressed files) hold the file's own data and are erased through the system.
        FILE_ATTRIBUTE_TAG_INFO tag{};
        if (GetFileInformationByHandleEx(file.get(), FileAttributeTagInfo, &tag, sizeof tag) &&
            !IsReparseTagNameSurrogate(tag.ReparseTag)) {
            file.reset(CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr));
            if (!file) return RowFailed(run, display, GetLastError());
            if (DWORD e = HandleInformation(file.get(), info)) return RowFailed(run, display, e);
            link = false;
        }
    }
    // A link that does not show as one (Wine) leads the handle to its target: nothing is written or deleted
    // through it, not even the link, whose deletion would reach the target too.
    bool elsewhere = false;
    const std::wstring* folderFinal = walk ? walk->FinalPathFor(path) : nullptr;
    if (DWORD e = folderFinal ? LeadsElsewhere(file.get(), path, *folderFinal, elsewhere)
                              : LeadsElsewhere(file.get(), path, elsewhere))
        return RowFailed(run, display, e);
    if (elsewhere) {
        file.reset();
        return run.log.Add(display, LangText("KESH_SDLinkKept"));
    }

    if (passes == 0) {
        if (run.Stopping()) return run.log.Add(display + LangText("KESH_Stat8"), TimeStamp());
        if (DWORD e = removals.Remove(RemovalKind::ErasedFile, display, static_cast<int64_t>(length),
                                      [&]() -> unsigned long { return DeleteByHandle(file.get()); }))
            return RowFailed(run, display, e);
        file.reset();
        return run.removals.Done(display + LangText("KESH_Stat7"), TimeStamp());
    }

    // Windows refuses to write a read-only file; an administrator (or Wine run as root) may not be refused,
    // and the file would be overwritten yet never deleted.
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) return RowFailed(run, display, ERROR_ACCESS_DENIED);

    if (link || info.nNumberOfLinks > 1) {
        // Overwriting would destroy the data under the other names (or the link's target): only this name goes.
        if (run.Stopping()) return run.log.Add(display + LangText("KESH_Stat8"), TimeStamp());
        if (DWORD e = removals.Remove(link ? RemovalKind::Link : RemovalKind::File, display, 0,
                                      [&]() -> unsigned long { return DeleteByHandle(file.get()); }))
            return RowFailed(run, display, e);
        file.reset();
        return run.removals.Done(display + LangText("KESH_Stat7"), LangText(link ? "KESH_SDLink" : "KESH_SDHardLink"));
    }

    const uint64_t actual = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    length = actual;

    auto writer = [&](uint64_t, const char* data, size_t size) -> unsigned long {
        return WriteAll(file.get(), data, size);
    };
    // Not a byte is written once the user has asked to stop, or while the stop question is open.
    if (run.Stopping()) return run.log.Add(display + LangText("KESH_Stat8"), TimeStamp());
    // The passes and the deletion are the removal: a preview writes no byte.
    bool stopped = false;
    auto overwriteAndDelete = [&]() -> unsigned long {
        for (int p = 0; p < passes; ++p) {
            char a, b;
            erase::DrawFillCharacters(a, b);
            LARGE_INTEGER start{};
            DWORD e = 0;
            if (!SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN)) e = GetLastError();
            if (!e) e = erase::WritePass(length, a, b, writer);
            // Each pass reaches the disk before the next one overwrites it in the cache.
            if (!e && !FlushFileBuffers(file.get())) e = GetLastError();
            if (!e && erase::gPassObserver) e = erase::gPassObserver(p + 1, a, b);
            // A pass that could not be written leaves the file in place: deleting it would claim an erasure
            // that did not happen.
            if (e) return e;
            if (run.Stopping()) break;
            DoEvents();
        }
        if (run.Stopping()) {
            stopped = true;
            return ERROR_CANCELLED;
        }
        return DeleteByHandle(file.get());
    };
    const DWORD error =
        removals.Remove(RemovalKind::ErasedFile, display, static_cast<int64_t>(length), overwriteAndDelete);
    if (stopped) return run.log.Add(display + LangText("KESH_Stat8"), TimeStamp());
    if (error) return RowFailed(run, display, error);
    file.reset();
    run.removals.Done(display + LangText("KESH_Stat7"), TimeStamp());
}

// A file of a folder's listing, in a preview: the listing tells its size, whether it is read-only and whether
// it is a link that shows as one. A link that does not show as one is asked of a handle opened for attributes
// only, as the clean leaves such a link; the other handle checks (a second name, a file another program holds)
// are the deletion's own and run when it happens.
void PreviewListedFile(const Cleaning& run, const std::string& display, const std::wstring& path, const DirEntry& e,
                       FolderWalk& walk) {
    RemovalSink& removals = run.removals;
    if (removals.Keeps(RemovalKind::ErasedFile, display)) return removals.TellKept(RemovalKind::ErasedFile, display);
    const bool link = e.attributes & FILE_ATTRIBUTE_REPARSE_POINT;
    if (!link) {
        // A link that does not show as one (Wine) is left by the clean, target and name: the preview says so
        // instead of counting the target's bytes. Only the handle tells; opening it changes nothing.
        UniqueFileHandle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        bool elsewhere = false;
        const std::wstring* folderFinal = walk.FinalPathFor(path);
        if (file &&
            (folderFinal ? LeadsElsewhere(file.get(), path, *folderFinal, elsewhere)
                         : LeadsElsewhere(file.get(), path, elsewhere)) == 0 &&
            elsewhere)
            return run.log.Add(display, LangText("KESH_PvLinkAlone"));
    }
    // A read-only file is neither written nor deleted through its handle.
    if (e.attributes & FILE_ATTRIBUTE_READONLY)
        return run.log.AddFailure(display, SystemErrorText(ERROR_ACCESS_DENIED));
    // Without passes every file, a link too, is deleted by its handle and counts its length; with passes a link
    // loses only its name.
    const bool nameOnly = link && Passes(run) > 0;
    const int64_t bytes = nameOnly ? 0 : static_cast<int64_t>(e.size);
    (void)removals.Remove(nameOnly ? RemovalKind::Link : RemovalKind::ErasedFile, display, bytes, {});
}

// A listed name the system cannot open by that name: one holding a character no Windows name holds (a disk
// written by another system). Opening it fails or, for ':', names a stream of another file.
bool UnopenableName(const std::wstring& name) {
    for (wchar_t c : name)
        if (c < 0x20 || wcschr(L"\\/:*?\"<>|", c)) return true;
    return false;
}

std::wstring WithBackslash(std::wstring w) {
    if (w.empty() || w.back() != L'\\') w += L'\\';
    return w;
}

// A folder is given as a full path that is not a drive or share root; otherwise a row says why
// nothing was erased. Empty paths name nothing and pass silently.
std::optional<std::wstring> FolderToErase(const Cleaning& run, const std::string& folder) {
    if (folder.empty()) return std::nullopt;
    if (const char* problem = TextProblem(folder)) {
        RowRefused(run, folder, problem);
        return std::nullopt;
    }
    auto full = HasWildcard(folder) ? std::nullopt : ResolveFullPath(folder);
    if (!full) {
        RowRefused(run, folder, "KESH_SDNotFull");
        return std::nullopt;
    }
    if (IsRootPath(*full)) {
        RowRefused(run, folder, "KESH_SDRoot");
        return std::nullopt;
    }
    if (!FolderIsNoLink(run, folder, *full)) return std::nullopt;
    return ExtendedPath(WithBackslash(*full));
}

// A link inside a tree: never entered; with removeLinks the link itself goes, if the system shows it as a
// link on the open handle (Wine shows the target there, so the link stays).
void EraseLinkEntry(const Cleaning& run, const std::string& display, const std::wstring& path, bool removeLinks) {
    if (!removeLinks) return run.log.Add(display, LangText("KESH_SDLinkKept"));
    RemovalSink& removals = run.removals;
    if (removals.Keeps(RemovalKind::Link, display)) return removals.TellKept(RemovalKind::Link, display);
    UniqueFileHandle link(CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!link) return run.log.AddFailure(display, SystemErrorText(GetLastError()));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(link.get(), &info) || !(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return run.log.Add(display, LangText("KESH_SDLinkKept"));
    if (DWORD e = removals.Remove(RemovalKind::Link, display, 0,
                                  [&]() -> unsigned long { return DeleteByHandle(link.get()); }))
        return run.log.AddFailure(display, SystemErrorText(e));
    link.reset();
    run.removals.Done(display + LangText("KESH_Stat7"), LangText("KESH_SDLink"));
}

// True when every entry of the folder went (in a preview: would go), the folder itself too when it was to.
bool EraseTree(const Cleaning& run, const std::string& display, const std::wstring& path, bool removeItself,
               bool removeSubfolders) {
    // One listing, taken before anything is erased: each entry is tried once.
    std::vector<DirEntry> entries;
    // A folder that cannot be listed keeps whatever it holds: it is not reported cleaned.
    if (DWORD e = ListPattern(path + L"*", entries); e && !IsMissingError(e)) {
        run.log.AddFailure(display, SystemErrorText(e));
        return false;
    }
    FolderWalk walk(path);
    RemovalSink& removals = run.removals;
    bool emptied = true;
    size_t previewed = 0;
    for (const DirEntry& e : entries) {
        if (run.Stopping()) {
            emptied = false;
            break;
        }
        // Hidden and system entries are not the user's traces to erase here.
        if (e.attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) {
            emptied = false;
            continue;
        }
        const std::string name = Narrow(e.name);
        const bool folder = e.attributes & FILE_ATTRIBUTE_DIRECTORY;
        const int64_t before = removals.Handled();
        if (UnopenableName(e.name)) {
            run.log.AddFailure(display + name, LangText("KESH_SDBadName"));
            emptied = false;
            continue;
        }
        if (folder && (e.attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            EraseLinkEntry(run, display + name, path + e.name, removeSubfolders);
            emptied = emptied && removals.Handled() > before;
        } else if (folder && removals.Keeps(RemovalKind::File, display + name + "\\")) {
            // A folder on the never-touch list is not walked: one row for it and all it holds.
            removals.TellKept(RemovalKind::Folder, display + name + "\\");
            emptied = false;
        } else if (folder) {
            emptied =
                EraseTree(run, display + name + "\\", path + e.name + L"\\", removeSubfolders, removeSubfolders) &&
                removeSubfolders && emptied;
        } else if (removals.Preview()) {
            PreviewListedFile(run, display + name, path + e.name, e, walk);
            emptied = emptied && removals.Handled() > before;
            // A preview's file costs next to nothing: it yields once in a while, not once per file.
            if (++previewed % 64 == 0) DoEvents();
            continue;
        } else {
            EraseOneFile(run, display + name, path + e.name, &e, &walk);
            emptied = emptied && removals.Handled() > before;
        }
        DoEvents();
    }
    if (!removeItself || run.Stopping()) return false;
    // What the never-touch list keeps inside keeps the folder too; its row says why, not a failure.
    if (removals.Keeps(RemovalKind::Folder, display)) {
        removals.TellKept(RemovalKind::Folder, display);
        return false;
    }
    // A folder that keeps hidden or system files stays; the row says why instead of claiming it erased. A preview
    // removed nothing, so it tells from what it would have left.
    if (removals.Preview() && !emptied) {
        run.log.AddFailure(display, SystemErrorText(ERROR_DIR_NOT_EMPTY));
        return false;
    }
    if (DWORD e = removals.Remove(RemovalKind::Folder, display, 0, [&]() -> unsigned long {
            return RemoveDirectoryW(path.c_str()) ? 0 : GetLastError();
        })) {
        run.log.AddFailure(display, SystemErrorText(e));
        return false;
    }
    run.removals.Done(display + LangText("KESH_Stat7"), TimeStamp());
    return true;
}

bool OnlyWildcards(const std::wstring& name) { return name.find_first_not_of(L"*?.") == std::wstring::npos; }

void FindNamed(const Cleaning& run, const std::wstring& path, const std::string& text,
               std::vector<std::string>& found) {
    std::vector<DirEntry> entries;
    if (DWORD e = ListPattern(path + L"*", entries); e && !IsMissingError(e))
        run.log.AddFailure(Narrow(PlainPath(path)), SystemErrorText(e));
    for (const DirEntry& e : entries) {
        // Links are not followed: a profile's compatibility links point back into it.
        if (!(e.attributes & FILE_ATTRIBUTE_DIRECTORY) || (e.attributes & FILE_ATTRIBUTE_REPARSE_POINT)) continue;
        DoEvents();
        FindNamed(run, path + e.name + L"\\", text, found);
        DoEvents();
    }
    for (const DirEntry& e : entries) {
        if (e.attributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        if (FindNoCase(Narrow(e.name), text) != std::string::npos) found.push_back(Narrow(ShortPathOf(path + e.name)));
    }
}

}  // namespace

void SecureDeleteFile(const Cleaning& run, const std::string& path) {
    if (Trim(path).empty()) return;
    if (const char* problem = TextProblem(path)) return RowRefused(run, path, problem);
    auto full = HasWildcard(path) ? std::nullopt : ResolveFullPath(path);
    if (!full) return RowRefused(run, path, "KESH_SDNotFull");
    const std::wstring extended = ExtendedPath(*full);
    DWORD error = 0;
    // A file that is not there is said so, instead of passing without a word.
    // A file an earlier item of a preview named is as gone as the clean would find it.
    auto attrs = QueryAttributes(extended, &error);
    if ((!attrs && IsMissingError(error)) || run.removals.Gone(Narrow(*full)))
        return run.log.Add(path, LangText("KESH_NotFound"));
    // A folder on the file list (or handed over by the shell) is no file to erase; the row says so.
    if (attrs && (attrs->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return RowRefused(run, path, "KESH_SDIsFolder");
    EraseOneFile(run, path, extended);
}

void EraseFolderTree(const Cleaning& run, const std::string& folder, bool removeItself, bool removeSubfolders) {
    auto path = FolderToErase(run, folder);
    if (!path) return;
    DWORD error = 0;
    if ((!QueryAttributes(*path, &error) && IsMissingError(error)) || run.removals.Gone(Narrow(PlainPath(*path))))
        return run.log.Add(folder, LangText("KESH_NotFound"));
    if (run.removals.Keeps(RemovalKind::File, AddBackslash(folder)))
        return run.removals.TellKept(RemovalKind::Folder, AddBackslash(folder));
    EraseTree(run, AddBackslash(folder), *path, removeItself, removeSubfolders);
}

void ErasePattern(const Cleaning& run, const std::string& pattern) {
    if (pattern.empty()) return;
    if (const char* problem = TextProblem(pattern)) return RowRefused(run, pattern, problem);
    const size_t cut = pattern.find_last_of("\\/");
    if (cut == std::string::npos) return RowRefused(run, pattern, "KESH_SDNotFull");
    const std::string folderText = pattern.substr(0, cut + 1);
    std::wstring name = Widen(pattern.substr(cut + 1));
    if (name.empty()) name = L"*";  // a bare folder lists its files
    auto full = HasWildcard(folderText) ? std::nullopt : ResolveFullPath(folderText);
    if (!full) return RowRefused(run, pattern, "KESH_SDNotFull");
    // "C:\*.chk" is a pattern; "C:\*" is the whole root folder.
    if (IsRootPath(*full) && OnlyWildcards(name)) return RowRefused(run, pattern, "KESH_SDRoot");
    if (!FolderIsNoLink(run, folderText, *full)) return;
    const std::wstring folder = ExtendedPath(WithBackslash(*full));
    FolderWalk walk(folder);

    std::vector<DirEntry> entries;
    if (DWORD e = ListPattern(folder + name, entries); e && !IsMissingError(e))
        return run.log.AddFailure(folderText, SystemErrorText(e));
    for (const DirEntry& e : entries) {
        if (run.Stopping()) break;
        // Files, hidden ones included; never folders or system files.
        if (e.attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_SYSTEM)) continue;
        if (UnopenableName(e.name)) {
            run.log.AddFailure(folderText + Narrow(e.name), LangText("KESH_SDBadName"));
            continue;
        }
        if (run.Preview())
            PreviewListedFile(run, folderText + Narrow(e.name), folder + e.name, e, walk);
        else
            EraseOneFile(run, folderText + Narrow(e.name), folder + e.name, &e, &walk);
        DoEvents();
    }
}

void FindFilesNamed(const Cleaning& run, const std::string& folder, const std::string& name,
                    std::vector<std::string>& found) {
    // An empty name would match every file, and what is found here gets erased.
    if (name.empty() || HasWildcard(folder) || TextProblem(folder)) return;
    auto full = ResolveFullPath(folder);
    if (!full) return;
    const std::wstring path = ExtendedPath(WithBackslash(*full));
    auto attrs = QueryAttributes(path);
    if (!attrs || !(attrs->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return;
    if (!FolderIsNoLink(run, folder, *full)) return;
    FindNamed(run, path, name, found);
}

}  // namespace vl
