#include "core/xml/xml_tree_editor.h"

#include "core/documents/reading_problems.h"
#include "core/error.h"
#include "core/input_file.h"
#include "core/xml/xml_parser.h"
#include "core/xml/xml_tree_writer.h"

namespace fenwarp {

namespace {

// Opened as every input is: a FIFO or a device is refused, never waited for
// or read without end, and a file far larger than any document is refused
// before it is read.
std::string read_whole(const std::filesystem::path& file) {
    InputFile input(file);
    const std::string document = file.string();
    switch (input.status()) {
        case InputFile::Status::Missing:
            throw Failure(reading::missing_document(document));
        case InputFile::Status::NotRegular:
            throw Failure(reading::not_regular(document));
        case InputFile::Status::Unreadable:
            throw Failure(reading::cannot_open(document, input.problem()));
        case InputFile::Status::Open:
            break;
    }
    try {
        return input.read_all(input_limits::document);
    } catch (const Failure&) {
        throw;
    } catch (const Error& e) {
        throw Failure(Place{document}, e.what());
    }
}

// The text of a file's bytes: a UTF-8 byte order mark belongs to the
// encoding, not to the document.
std::string without_byte_order_mark(std::string bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
    return bytes;
}

std::string utf8_name(const std::filesystem::path& file) {
    const std::u8string name = file.filename().u8string();
    return std::string(name.begin(), name.end());
}

}  // namespace

Outcome XmlTreeEditor::open(const std::filesystem::path& file) {
    std::unique_ptr<TXMLNode> document;
    try {
        document = parse_xml_text(without_byte_order_mark(read_whole(file)));
    } catch (const XmlParseError& e) {
        // Lines and columns of the text as the file holds it: a byte order
        // mark takes no column.
        return Outcome{false, {reading::unparsable(file.string(), e.line, e.column, e.what())}, {}};
    } catch (const Failure& failure) {
        return Outcome{false, {failure.problem()}, {}};
    }
    document->file_name = utf8_name(file);
    std::vector<XmlTreeItem> items;
    items.push_back(xml_tree_item(*document));
    items_ = std::move(items);
    return Outcome::success();
}

const XmlTreeItem* XmlTreeEditor::item(const ItemPath& path) const {
    return const_cast<XmlTreeEditor*>(this)->find(path);
}

XmlTreeItem* XmlTreeEditor::find(const ItemPath& path) {
    std::vector<XmlTreeItem>* level = &items_;
    XmlTreeItem* found = nullptr;
    for (std::size_t index : path) {
        if (index >= level->size()) return nullptr;
        found = &(*level)[index];
        level = &found->children;
    }
    return found;
}

bool XmlTreeEditor::set_text(const ItemPath& path, const std::string& text) {
    XmlTreeItem* target = find(path);
    if (target == nullptr) return false;
    target->text = text;
    return true;
}

Outcome XmlTreeEditor::write(const std::filesystem::path& project_dir) const {
    if (items_.empty()) return Outcome::failure(Place{}, "there is no tree to write");
    std::filesystem::path target;
    try {
        target = xml_write_target(items_.front(), project_dir);
        const XmlDocument document = xml_document_of(items_.front());
        document.save(target);
        return Outcome::success();
    } catch (const Failure& failure) {
        Problem problem = failure.problem();
        // A name at fault, in the file it was to be written to.
        if (problem.place.document.empty()) problem.place.document = utf8_name(target);
        return Outcome{false, {std::move(problem)}, {}};
    } catch (const Error& e) {  // the save
        return Outcome::failure(Place{target.string()}, e.what());
    }
}

}  // namespace fenwarp
