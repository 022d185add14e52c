#pragma once
// A row of check boxes with consecutive ids (a control array such as chkCleanSettings): box i has the id
// first + i. Each box mirrors one selection; `get` and `set` say where that selection lives.
#include <functional>
#include <vector>

#include "ui/pages/Page.h"

namespace vl {

class BoxArray {
public:
    BoxArray(int first, int count, std::function<bool(int)> get, std::function<void(int, bool)> set)
        : first_(first), count_(count), get_(std::move(get)), set_(std::move(set)) {}
    // Boxes bound to settings of one section: "1" ticks a box (its numeric value, as the gates read it).
    static BoxArray ForSettings(int first, const char* section, std::vector<const char*> names);
    struct SettingRef {
        const char* section;
        const char* name;
    };
    static BoxArray ForSettings(int first, std::vector<SettingRef> settings);

    int first() const { return first_; }
    int count() const { return count_; }
    bool Owns(int id) const { return id >= first_ && id < first_ + count_; }

    // Every box shows its selection.
    void Show(const Page& page) const;
    // The click handling of box `id`: its selection follows the box.
    void Clicked(const Page& page, int id) const;
    // Select all / deselect all: each box from the first, its click handling, then one yield.
    void SetAll(const Page& page, bool on) const;

private:
    int first_, count_;
    std::function<bool(int)> get_;
    std::function<void(int, bool)> set_;
};

}  // namespace vl
