// Stand-in for "Velloran.exe /erase FILE /passes N" while the program's own command line lacks it:
// the same SecureDeleteFile, the same settings model, nothing else.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "core/CleaningLog.h"
#include "core/Settings.h"
#include "engine/SecureDelete.h"
#include "platform/Text.h"

int wmain(int argc, wchar_t** argv) {
    std::string path;
    int passes = 7;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (_wcsicmp(argv[i], L"/erase") == 0) path = vl::Narrow(argv[i + 1]);
        if (_wcsicmp(argv[i], L"/passes") == 0) passes = _wtoi(argv[i + 1]);
    }
    if (path.empty()) return 2;
    vl::TheSettings().noOverWrites = static_cast<int16_t>(passes);
    LARGE_INTEGER t0, t1, f;
    QueryPerformanceCounter(&t0);
    vl::SecureDeleteFile(path);
    QueryPerformanceCounter(&t1);
    QueryPerformanceFrequency(&f);
    std::fprintf(stderr, "erase took %.3f s in the process\n", double(t1.QuadPart - t0.QuadPart) / f.QuadPart);
    for (const auto& row : vl::TheLog().Rows()) std::printf("%s\t%s\n", row.task.c_str(), row.status.c_str());
    return GetFileAttributesW(vl::Widen(path).c_str()) == INVALID_FILE_ATTRIBUTES ? 0 : 1;
}
