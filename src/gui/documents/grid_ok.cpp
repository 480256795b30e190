/*
 * Saves a grid editor's document on OK, asking first about rows the last load left out.
 */
#include "gui/documents/grid_ok.h"

#include "core/documents/table/grid_table_editor.h"
#include "gui/qt_messages.h"

bool saveOnOk(fenwarp::GridTableEditor& editor, const std::filesystem::path& file) {
    const std::optional<std::string> question = editor.ok_question();
    return editor.save_on_ok(file, question && QtMessages::ask(qstr(*question)));
}
