#pragma once
// What the main window's files share: its debug-log entries, how a lifecycle step runs, and the hand-over
// of a later start of the program.
#include <windows.h>

#include <exception>
#include <string>

#include "core/DebugLog.h"

namespace vl::frame {

inline constexpr char kModule[] = "frmMain";

inline void Log(const char* message, const char* procedure) { DebugLog(message, procedure, kModule); }

// Runs one step of a lifecycle phase; a failing step is skipped and the next one runs. What no step can
// answer for goes on to the message that brought it.
template <typename Fn>
void Step(const char* procedure, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        try {
            DebugLog(std::string("error occured.. ") + e.what(), procedure, kModule);
        } catch (const std::exception&) {
            // No memory left even for the entry: the step stays skipped.
        }
    }
}

// A small job whose failure costs nothing but itself (a caption, a notice): the rest goes on.
template <typename Fn>
void Quietly(Fn&& fn) {
    try {
        fn();
    } catch (const std::exception&) {
    }
}

// A later start's hand-over (WM_COPYDATA), and the window's note to itself to take it once the sender's
// call has returned (taking it may ask a question).
inline constexpr ULONG_PTR kHandOverData = 0x564C5348;
inline constexpr UINT kHandOverMessage = WM_APP + 2;

}  // namespace vl::frame
