#include "core/ListFiles.h"

#include <windows.h>

#include <set>

#include "core/CleaningLog.h"
#include "core/Language.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace vl {

namespace {

bool Spellable(const std::wstring& w) {
    BOOL lossy = FALSE;
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr,
                        &lossy);
    return !lossy;
}

// An entry as it is stored (UTF-8 here). A name the code page cannot spell is stored by its 8.3 path,
// which it can, rather than as question marks that name nothing.
std::string ToStoredLine(const std::string& entry) {
    std::wstring w = Widen(entry);
    if (!Spellable(w)) {
        if (auto full = ResolveFullPath(entry)) {
            std::wstring shortPath = ShortPathOf(ExtendedPath(*full));
            if (w.back() == L'\\' && (shortPath.empty() || shortPath.back() != L'\\')) shortPath += L'\\';
            if (Spellable(shortPath)) w = shortPath;
        }
    }
    return Narrow(w);
}

bool StartsWithByteOrderMark(std::string_view bytes) {
    return bytes.substr(0, 3) == "\xEF\xBB\xBF" || bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF";
}

// The file's bytes: the code page, as the lists are stored; UTF-8 with its byte-order mark only when the
// code page would lose a character or the bytes would begin like a byte-order mark (and read back as
// another encoding).
std::string ListFileBytes(const std::string& text) {
    std::string acp = ToAcp(text);
    if (Spellable(Widen(text)) && FromAcp(acp) == text && !StartsWithByteOrderMark(acp)) return acp;
    return "\xEF\xBB\xBF" + text;
}

// Files whose last read failed, by their full path without regard to case.
std::set<std::string>& UnreadFiles() {
    static std::set<std::string> files;
    return files;
}

std::string FileKey(const std::string& path) { return ToUpperAscii(Narrow(AbsolutePath(path))); }

std::string FromUtf16(std::string_view bytes, bool bigEndian) {
    std::wstring w(bytes.size() / 2, L'\0');
    for (size_t i = 0; i < w.size(); ++i) {
        unsigned char a = bytes[2 * i], b = bytes[2 * i + 1];
        w[i] = static_cast<wchar_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    }
    return Narrow(w);
}

// The file's text as UTF-8, by its byte-order mark.
std::string DecodeListText(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return std::string(bytes.substr(3));
    if (bytes.substr(0, 2) == "\xFF\xFE") return FromUtf16(bytes.substr(2), false);
    if (bytes.substr(0, 2) == "\xFE\xFF") return FromUtf16(bytes.substr(2), true);
    return FromAcp(bytes);
}

}  // namespace

ListRead LoadListFile(TextList& list, const std::string& path) {
    list.clear();
    DWORD error = 0;
    auto bytes = ReadWholeFile(path, &error);
    if (!bytes) {
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            UnreadFiles().erase(FileKey(path));
            return ListRead::Missing;
        }
        UnreadFiles().insert(FileKey(path));
        AddLogRow(path, LangText("KESH_ListUnread") + SystemErrorText(error));
        return ListRead::Unreadable;
    }
    UnreadFiles().erase(FileKey(path));
    // Lines end in CR LF; a lone CR or LF (a list edited elsewhere) ends one too. Empty lines name nothing.
    const std::string text = DecodeListText(*bytes);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start) list.push_back(text.substr(start, end - start));
        start = end + 1;
        if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return ListRead::Loaded;
}

bool SaveListFile(const TextList& list, const std::string& path) {
    if (ListFileReadFailed(path)) {
        AddLogRow(path, LangText("KESH_ListKept"));
        return false;
    }
    std::string text;
    for (const std::string& entry : list) text += ToStoredLine(entry) + "\r\n";
    return WriteWholeFile(path, ListFileBytes(text));
}

bool ListFileReadFailed(const std::string& path) { return UnreadFiles().count(FileKey(path)) != 0; }

namespace {
std::string IndexKey(const std::string& text) { return ToUpperSystem(Trim(text)); }
}  // namespace

ListIndex::ListIndex(const TextList& list) {
    keys_.reserve(list.size());
    for (const std::string& entry : list) Add(entry);
}

void ListIndex::Add(const std::string& entry) { keys_.insert(IndexKey(entry)); }

bool ListIndex::Contains(const std::string& text) const { return keys_.count(IndexKey(text)) != 0; }

bool ListContains(const TextList& list, const std::string& text) {
    const std::string wanted = Trim(text);
    for (const std::string& entry : list)
        if (EqualsNoCase(Trim(entry), wanted)) return true;
    return false;
}

}  // namespace vl
