// Process entry.
#include <windows.h>

#include "app/App.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) { return vl::AppMain(instance, show); }
