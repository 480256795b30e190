#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fenwarp {

// The undo and redo of an editor. Before each change the editor's whole
// state is kept, so every change, whatever it touched (a cell, rows, an
// import, a list entry, a bit), goes back and forth the same way, and a
// change added later needs nothing of its own to be undone.
//
// It also knows whether the state is the one of the last load or save: a
// change undone back to it leaves nothing to lose.
class EditHistory {
  public:
    // Changes kept for undo; the oldest go first. A full SDO table's state is
    // about a megabyte.
    static constexpr std::size_t depth = 100;

    struct Step {
        std::string label;  // what the change did: "Paste", "Delete rows", "New entry"
        std::any state;     // the editor's state on the other side of the change
        std::uint64_t generation = 0;
    };

    // A change was made; `before` is the state before it.
    void changed(std::string label, std::any before);
    // The state the undo or redo goes to; nothing when there is none. The
    // caller restores it; `now` is the state it leaves.
    std::any undo(std::any now);
    std::any redo(std::any now);
    // Forgets every step; `saved` is the state of the document now.
    void saved(std::any state);

    bool can_undo() const { return !undo_.empty(); }
    bool can_redo() const { return !redo_.empty(); }
    // What the next undo or redo takes back or does again; empty when none.
    std::string undo_label() const { return undo_.empty() ? std::string() : undo_.back().label; }
    std::string redo_label() const { return redo_.empty() ? std::string() : redo_.back().label; }
    // Whether the state differs from the one of the last load or save.
    bool modified() const { return generation_ != saved_generation_; }
    // The state of the last load or save.
    const std::any& saved_state() const { return saved_; }
    // Forgets the last change without a redo: an import the user chose not
    // to keep. The state to restore; nothing when there is no change.
    std::any drop_last();

  private:
    std::vector<Step> undo_;
    std::vector<Step> redo_;
    std::any saved_;
    std::uint64_t generation_ = 0;
    std::uint64_t saved_generation_ = 0;
    std::uint64_t next_generation_ = 1;
};

}  // namespace fenwarp
