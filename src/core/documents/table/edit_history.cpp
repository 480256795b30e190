/*
 * Keeps undo and redo stacks of whole editor states. Each step carries the generation number of
 * the state it holds, and generation_ is the number of the current state. saved() forgets both
 * stacks and starts a generation that modified() compares against, so undoing back to it reads as
 * unmodified.
 */
#include "core/documents/table/edit_history.h"

#include <utility>

namespace fenwarp {

void EditHistory::changed(std::string label, std::any before) {
    undo_.push_back(Step{std::move(label), std::move(before), generation_});
    // Past depth the oldest step goes first, so the 101st change drops the first.
    if (undo_.size() > depth) undo_.erase(undo_.begin());
    redo_.clear();
    generation_ = next_generation_++;
}

std::any EditHistory::undo(std::any now) {
    if (undo_.empty()) return {};
    Step step = std::move(undo_.back());
    undo_.pop_back();
    // The state being left goes onto the redo stack with its own generation, so a redo brings back
    // both the state and whether it was the saved one.
    redo_.push_back(Step{step.label, std::move(now), generation_});
    generation_ = step.generation;
    return std::move(step.state);
}

std::any EditHistory::redo(std::any now) {
    if (redo_.empty()) return {};
    Step step = std::move(redo_.back());
    redo_.pop_back();
    undo_.push_back(Step{step.label, std::move(now), generation_});
    generation_ = step.generation;
    return std::move(step.state);
}

std::any EditHistory::drop_last() {
    if (undo_.empty()) return {};
    Step step = std::move(undo_.back());
    undo_.pop_back();
    generation_ = step.generation;
    return std::move(step.state);
}

void EditHistory::saved(std::any state) {
    undo_.clear();
    redo_.clear();
    saved_ = std::move(state);
    saved_generation_ = generation_ = next_generation_++;
}

}  // namespace fenwarp
