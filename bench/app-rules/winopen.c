/* Times how long Velloran.exe takes to open its main window, on the system's own clock:
 *   winopen.exe PROGRAM
 * starts PROGRAM, waits (up to 60 s) until a visible window of class VelloranMain answers a message, prints the
 * seconds from the start to then, closes the window and waits for the process to end. Exit code 1 when no window
 * came up. */
#include <windows.h>
#include <stdio.h>

int wmain(int argc, wchar_t** argv) {
    STARTUPINFOW si = {sizeof si};
    PROCESS_INFORMATION pi;
    LARGE_INTEGER f, t0, t1;
    HWND window = NULL;
    DWORD_PTR result;
    int i;
    if (argc < 2) return 2;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t0);
    if (!CreateProcessW(argv[1], NULL, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) {
        fwprintf(stderr, L"winopen: cannot start %ls (%lu)\n", argv[1], GetLastError());
        return 1;
    }
    for (i = 0; i < 12000; ++i) {
        window = FindWindowW(L"VelloranMain", NULL);
        /* Open: shown, and its thread past the load, answering messages. */
        if (window && IsWindowVisible(window) &&
            SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &result))
            break;
        window = NULL;
        Sleep(5);
    }
    QueryPerformanceCounter(&t1);
    if (!window) {
        fwprintf(stderr, L"winopen: no window\n");
        TerminateProcess(pi.hProcess, 1);
        return 1;
    }
    printf("%.4f\n", (double)(t1.QuadPart - t0.QuadPart) / (double)f.QuadPart);
    PostMessageW(window, WM_CLOSE, 0, 0);
    WaitForSingleObject(pi.hProcess, 60000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return 0;
}
