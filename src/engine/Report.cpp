#include "engine/Report.h"

#include <windows.h>

#include "core/Language.h"
#include "core/StartupInfo.h"
#include "platform/Files.h"
#include "platform/Handles.h"
#include "platform/LocalTime.h"
#include "platform/Text.h"
#include "platform/MessageLoop.h"

namespace vl {

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kRule = "-------------------------------------------------------";  // 55 hyphens

std::string HeaderText(const ReportHeader& h) {
    return h.heading + kCrLf + h.dateTime + kCrLf + kCrLf + h.windowsVersion + kCrLf + h.userName + kCrLf + kRule +
           kCrLf;
}

}  // namespace

ReportHeader CurrentReportHeader() {
    StartupInfo& info = TheStartupInfo();
    if (info.windowsVersionName.empty() || info.userName.empty()) ComputeStartupInfo();
    return {LangText("KESH_LRep"), LocalNowText(DateForm::Long, "  "), info.windowsVersionName, info.userName};
}

std::string ReportLine(const LogRow& row) {
    return EscapeRowText(Trim(row.task)) + ", " + EscapeRowText(Trim(row.status)) + kCrLf;
}

std::string BuildReportText(const ReportHeader& header, const std::vector<LogRow>& rows) {
    std::string text = HeaderText(header);
    for (const LogRow& row : rows) text += ReportLine(row);
    return text;
}

std::string ReportFileBytes(const std::string& text) {
    std::wstring wide = Widen(text);
    if (wide.empty()) return {};
    BOOL lossy = FALSE;
    int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                nullptr, &lossy);
    if (n > 0 && !lossy) {
        std::string acp(n, '\0');
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), acp.data(), n,
                            nullptr, nullptr);
        // A code page may still map a character it lacks onto another one without saying so.
        if (Widen(FromAcp(acp)) == wide) return acp;
    }
    return "\xEF\xBB\xBF" + text;
}

bool SaveLogReport(const std::string& path) {
    // A copy: the rows must not change under the loop while it yields.
    const std::vector<LogRow> rows = TheLog().Rows();
    std::string text = HeaderText(CurrentReportHeader());
    for (const LogRow& row : rows) {
        text += ReportLine(row);
        DoEvents();
    }
    std::string bytes = ReportFileBytes(text);

    DWORD error = ERROR_SUCCESS;
    // A device name ("com1.txt", "NUL") would send the report to the device.
    if (IsDevicePath(path)) {
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    // A read-only file is one the user meant to keep: it is not replaced (nor is a hidden or system one,
    // which CREATE_ALWAYS could not give its own attributes back to).
    const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    {
        UniqueFileHandle file(
            CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        if (!file)
            error = GetLastError();
        else if (!WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
            error = GetLastError();
        else if (written != bytes.size())
            error = ERROR_WRITE_FAULT;
    }
    SetLastError(error);
    return error == ERROR_SUCCESS;
}

}  // namespace vl
