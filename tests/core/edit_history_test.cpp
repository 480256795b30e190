#include "core/documents/table/edit_history.h"

#include <gtest/gtest.h>

#include <string>

namespace fenwarp {
namespace {

// An editor's state as a plain text, changed and taken back through the history.
struct Edited {
    std::string text;
    EditHistory history;

    void change(const std::string& label, const std::string& to) {
        history.changed(label, text);
        text = to;
    }
    bool undo() {
        if (!history.can_undo()) return false;
        text = std::any_cast<std::string>(history.undo(text));
        return true;
    }
    bool redo() {
        if (!history.can_redo()) return false;
        text = std::any_cast<std::string>(history.redo(text));
        return true;
    }
};

TEST(EditHistory, UndoAndRedoWalkTheChangesAndKnowTheSavedState) {
    Edited e{"saved", {}};
    e.history.saved(e.text);
    EXPECT_FALSE(e.history.modified());
    e.change("Cell", "a");
    e.change("Paste", "b");
    EXPECT_TRUE(e.history.modified());
    EXPECT_EQ(e.history.undo_label(), "Paste");
    ASSERT_TRUE(e.undo());
    EXPECT_EQ(e.text, "a");
    EXPECT_EQ(e.history.redo_label(), "Paste");
    ASSERT_TRUE(e.undo());
    EXPECT_EQ(e.text, "saved");
    EXPECT_FALSE(e.history.modified());  // undone back to the document
    EXPECT_FALSE(e.undo());
    ASSERT_TRUE(e.redo());
    ASSERT_TRUE(e.redo());
    EXPECT_EQ(e.text, "b");
    EXPECT_FALSE(e.redo());
    EXPECT_TRUE(e.history.modified());

    // A new change after an undo forgets the redo.
    ASSERT_TRUE(e.undo());
    e.change("Delete rows", "c");
    EXPECT_FALSE(e.history.can_redo());
    EXPECT_EQ(e.history.undo_label(), "Delete rows");

    // A save is the new reference; nothing before it can be undone.
    e.history.saved(e.text);
    EXPECT_FALSE(e.history.modified());
    EXPECT_FALSE(e.history.can_undo());
    EXPECT_EQ(std::any_cast<std::string>(e.history.saved_state()), "c");
}

TEST(EditHistory, ADroppedChangeCannotBeRedoneAndTheOldestStepsGoAtTheDepth) {
    Edited e{"0", {}};
    e.history.saved(e.text);
    e.change("Import", "imported");
    e.text = std::any_cast<std::string>(e.history.drop_last());
    EXPECT_EQ(e.text, "0");
    EXPECT_FALSE(e.history.can_redo());
    EXPECT_FALSE(e.history.modified());
    EXPECT_FALSE(e.history.drop_last().has_value());

    for (std::size_t i = 1; i <= EditHistory::depth + 1; ++i) e.change("Cell", std::to_string(i));
    std::size_t undone = 0;
    while (e.undo()) ++undone;
    EXPECT_EQ(undone, EditHistory::depth);
    EXPECT_EQ(e.text, "1");             // the first change is out of reach
    EXPECT_TRUE(e.history.modified());  // and so the document differs
}

}  // namespace
}  // namespace fenwarp
