/* The platform's limit for emptying a folder tree: FindFirstFileW/FindNextFileW, DeleteFileW per file and
 * RemoveDirectoryW per emptied subfolder, nothing else. The folder given stays; what is inside goes.
 *   bareloop.exe FOLDER */
#include <windows.h>
#include <wchar.h>

static int Empty(const wchar_t *folder, int removeItself) {
    wchar_t pattern[32768];
    WIN32_FIND_DATAW fd;
    HANDLE find;
    int failures = 0;
    swprintf(pattern, 32768, L"%ls\\*", folder);
    find = FindFirstFileW(pattern, &fd);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            wchar_t path[32768];
            if (!wcscmp(fd.cFileName, L".") || !wcscmp(fd.cFileName, L"..")) continue;
            swprintf(path, 32768, L"%ls\\%ls", folder, fd.cFileName);
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                failures += Empty(path, 1);
            else if (!DeleteFileW(path))
                ++failures;
        } while (FindNextFileW(find, &fd));
        FindClose(find);
    }
    if (removeItself && !RemoveDirectoryW(folder)) ++failures;
    return failures;
}

int wmain(int argc, wchar_t **argv) {
    if (argc != 2) return 2;
    return Empty(argv[1], 0) ? 1 : 0;
}
