#include <filesystem>
#include <iostream>

#include "cli/command_list.h"
#include "core/outcome.h"
#include "core/xml/xml_tree_editor.h"

namespace fenwarp::cli {
namespace {

void print_items(const XmlTreeItem& item, std::size_t level) {
    std::cout << std::string(2 * level, ' ') << item.text << "\n";
    for (const XmlTreeItem& child : item.children) print_items(child, level + 1);
}

}  // namespace

// Shows the tree the tree editor would show: the same parser, the same items.
// A file that does not read or parse is said with its place (the line and
// column where the parser stopped) and ends with exit 1.
int run_xml_tree(const Args& args, StderrMessages& messages) {
    if (args.size() != 1) {
        std::cerr << "fenwarp-cli: usage: xml-tree FILE\n";
        return 2;
    }
    XmlTreeEditor editor;
    const Outcome opened = editor.open(std::filesystem::path(args[0]));
    present(opened, messages);
    if (!opened.done) return 1;
    for (const XmlTreeItem& item : editor.items()) print_items(item, 0);
    return 0;
}

}  // namespace fenwarp::cli
