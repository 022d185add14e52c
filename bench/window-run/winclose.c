/* Closes a program's main window as the close box does and times it, from WM_CLOSE to the end of the
 * process, on the system's own clock:
 *   winclose.exe CLASS [SETTLE_MS]
 * waits (up to 60 s) for a visible top-level window of CLASS, lets it settle SETTLE_MS (default 1500),
 * posts WM_CLOSE and prints the seconds until the window's process has ended. Exit code 1 when no such
 * window came up or the process did not end within 60 s. */
#include <windows.h>
#include <stdio.h>
#include <wchar.h>

int wmain(int argc, wchar_t **argv) {
    HWND window = NULL;
    DWORD pid = 0, settle = argc > 2 ? (DWORD)_wtoi(argv[2]) : 1500;
    HANDLE process;
    LARGE_INTEGER f, t0, t1;
    int i;
    if (argc < 2) return 2;
    for (i = 0; i < 1200 && !(window && IsWindowVisible(window)); ++i) {
        Sleep(50);
        window = FindWindowW(argv[1], NULL);
    }
    if (!window) {
        fwprintf(stderr, L"winclose: no %ls window\n", argv[1]);
        return 1;
    }
    Sleep(settle);
    GetWindowThreadProcessId(window, &pid);
    process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (!process) {
        fwprintf(stderr, L"winclose: cannot open process %lu\n", pid);
        return 1;
    }
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t0);
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process, 60000) != WAIT_OBJECT_0) {
        fwprintf(stderr, L"winclose: the process did not end\n");
        return 1;
    }
    QueryPerformanceCounter(&t1);
    printf("%.6f\n", (double)(t1.QuadPart - t0.QuadPart) / (double)f.QuadPart);
    return 0;
}
