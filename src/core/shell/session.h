#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "core/banks/bank_images.h"
#include "core/check/findings_list.h"
#include "core/documents/pargen/pargen_editor.h"
#include "core/documents/table/table_catalogue.h"
#include "core/documents/table/table_editor.h"
#include "core/documents/workbook/workbook_access.h"
#include "core/firmware/firmware_editor.h"
#include "core/shell/help/help_viewer.h"
#include "core/shell/new_project.h"
#include "core/shell/workspace.h"
#include "core/xml/string_picker.h"
#include "core/xml/xml_tree_editor.h"

namespace fenwarp {

// The editor of every table of the catalogue, in catalogue order, each in
// the state its dialog starts in.
inline std::vector<std::unique_ptr<TableEditor>> table_editors() {
    std::vector<std::unique_ptr<TableEditor>> editors;
    for (const TableDescription* table : table_catalogue()) editors.push_back(table->make_editor());
    return editors;
}

// Everything that lives for the whole process: the workspace, the state of
// every dialog and the bank images. Created once at start.
struct Session {
    explicit Session(const std::filesystem::path& exe_dir)
        : workspace(exe_dir), tables(table_editors()) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    ProjectContext& context() { return workspace.context(); }

    // The editor of a table of the catalogue.
    TableEditor& table(const TableDescription& description) {
        for (const std::unique_ptr<TableEditor>& editor : tables) {
            if (&editor->table() == &description) return *editor;
        }
        throw Error(std::string("No editor of table ") + description.base_name);
    }
    // The editor of its own class, for a dialog that needs more than every
    // table offers: table<SdoEditor>().
    template <typename Editor>
    Editor& table() {
        for (const std::unique_ptr<TableEditor>& editor : tables) {
            if (auto* typed = dynamic_cast<Editor*>(editor.get())) return *typed;
        }
        throw Error("No such table editor");
    }

    Workspace workspace;
    NewProject new_project;
    PargenEditor pargen;
    // The editors of the five tables, in catalogue order; they keep their
    // state between showings of their dialogs.
    std::vector<std::unique_ptr<TableEditor>> tables;
    WorkbookAccess workbook;  // the one connection and query of every table import
    FirmwareEditor firmware;
    HelpViewer help;
    BankImages banks;
    FindingsList findings;  // the check's findings shown before Update Device compiles
    XmlTreeEditor xml_tree;
    StringPicker strings;
};

}  // namespace fenwarp
