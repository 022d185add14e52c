/*
 * Appends framed text blocks to debug.txt in the executable's folder, converted to the ANSI code
 * page. The file is opened in append mode for each block, and its handle is closed when the block
 * is written. The start entry is always written, while step entries are dropped when the settings
 * store nothing or a run is previewing.
 */
#include "core/DebugLog.h"

#include <windows.h>

#include "core/RunState.h"
#include "core/Settings.h"
#include "platform/AppPaths.h"
#include "platform/Handles.h"
#include "platform/LocalTime.h"
#include "platform/Text.h"

namespace vl {

namespace {
const std::string kRule(56, '=');

void Append(const std::string& block) {
    std::string bytes = ToAcp(block);
    // OPEN_ALWAYS creates the file on first use. The shared read and write access lets other
    // openers keep the file open while an entry is appended.
    UniqueFileHandle file(CreateFileW(Widen(DebugLogPath()).c_str(), FILE_APPEND_DATA,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                      nullptr));
    // A file that cannot be opened loses the entry silently. A short or failed write is not
    // checked either.
    if (!file) return;
    DWORD written = 0;
    WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}
}  // namespace

std::string DebugLogPath() { return JoinPath(ExeFolder(), "debug.txt"); }

void DebugLogStart() {
    Append(kRule + "\r\nApplication Started at: " + LocalNowText(DateForm::Short, " ") + "\r\n" + kRule + "\r\n");
}

void DebugLog(const std::string& message, const std::string& procedure, const std::string& module) {
    // A preview leaves every file as it was, the diagnostic log too.
    if (TheSettings().storesNothing || Run().previewing) return;
    Append(kRule + "\r\nFile: " + module + "\r\nFunction: " + procedure + "\r\nMsg: " + message + "\r\n" + kRule +
           "\r\n");
}

}  // namespace vl
