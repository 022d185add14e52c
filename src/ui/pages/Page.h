#pragma once
// One page of the main window (one of the seven picFrames). A page owns its controls, their ids and
// their handlers: the frame routes nothing but the ids in the page's own range to it.
#include <windows.h>
// needs windows.h first
#include <commctrl.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "ui/Wnd.h"

namespace vl {

class Page;

// A child window that hands its controls' commands and notifications to its page: the page's own
// window, or a panel nested in it (a frame that groups boxes), however deep.
class Panel : public Wnd {
public:
    explicit Panel(Page& page) : page_(page) {}
    HWND Create(HWND parent, int id, const Place& at, bool visible);

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    Page& page_;
};

class Page : public Panel {
public:
    // Page k's control ids are FirstId(k) .. FirstId(k) + kIdSpan - 1, unique within the main window.
    static constexpr int kIdSpan = 200;
    static constexpr int FirstId(int index) { return 1000 + kIdSpan * index; }

    explicit Page(int index) : Panel(*this), index_(index) {}

    // Makes the page's window (hidden) at `at` in `parent`, then its controls. `at` and the controls'
    // places are in 96-DPI units (ui/Wnd.h): the controls are scaled to the page's DPI once made, and
    // the page with the frame's other children.
    bool Create(HWND parent, int windowId, const Place& at);
    int index() const { return index_; }
    bool Owns(int id) const { return id >= FirstId(index_) && id < FirstId(index_) + kIdSpan; }
    // A control of the page by its id, nested panels included; nullptr when there is none.
    HWND control(int id) const;

    // Captions from the language table.
    virtual void ApplyTexts() {}
    // The settings model shown in the controls.
    virtual void ShowSettings() {}
    // A control of the page (or the frame, for an id in the page's range) sent WM_COMMAND.
    virtual void OnCommand(int id, int code) {}
    virtual LRESULT OnNotify(const NMHDR& header) { return 0; }
    // The pointer moved over `over`: the page, one of its panels or one of its controls.
    virtual void OnPointerOver(HWND over) {}
    // The colours of one of the page's static or button controls; nullptr leaves them to the frame.
    virtual HBRUSH ControlColor(HDC dc, HWND control) { return nullptr; }

    // Twips of the window layout in pixels of this screen (not units: for sizes set after the layout).
    static int Twips(int twips, bool horizontal);

protected:
    virtual void CreateControls() {}
    // Captions from the language table: each control by its id, and a run of controls whose keys count
    // up from `key`0 (`key`0 for `first`, `key`1 for the next id, ...).
    struct Caption {
        int id;
        const char* key;
    };
    void SetCaptions(std::initializer_list<Caption> captions) const;
    void SetCaptionRun(int first, int count, const char* key) const;
    // A panel inside `parent` (the page or another of its panels) whose controls report to this page.
    Panel& AddPanel(HWND parent, int id, const Place& at);
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int index_;
    int width_ = 0, height_ = 0;
    std::vector<std::unique_ptr<Panel>> panels_;
};

}  // namespace vl
