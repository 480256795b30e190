#include "core/documents/pargen/pargen_document.h"

#include <optional>

#include "core/documents/pargen/pargen_editor.h"
#include "core/documents/table/xml_characters.h"
#include "core/documents/xml_document.h"
#include "core/error.h"
#include "core/outcome.h"
#include "core/shell/project_lock.h"

namespace fenwarp {

namespace {

// The element, and for the five the dialog shows its field, as a message
// names them: "idA (CAN 0 DevID)".
std::string field_name(std::size_t position) {
    std::string name = PargenEditor::element_names[position];
    if (position < PargenEditor::field_labels.size()) {
        name += std::string(" (") + PargenEditor::field_labels[position] + ")";
    }
    return name;
}

}  // namespace

void write_pargen_document(const std::filesystem::path& file,
                           const std::array<std::string, 9>& values) {
    // Refused before anything is written: no XML parser reads such a
    // document back, and the compile would stop at it.
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::optional<char32_t> bad = forbidden_xml_character(values[i]);
        if (!bad) continue;
        const std::string document = file.filename().string();
        const std::string holds =
            "holds the character " + code_point_name(*bad) + ", which an XML document cannot hold";
        throw Failure(
            Problem{Place{.document = document, .field = PargenEditor::element_names[i]}, holds,
                    document + ": field " + field_name(i) + " " + holds + "; nothing was saved"});
    }
    XmlDocument document;
    XmlElement root = document.create_root(PargenEditor::root_name);
    for (std::size_t i = 0; i < values.size(); ++i) {
        root.append_element(PargenEditor::element_names[i]).set_text(values[i]);
    }
    const ProjectLock lock(file.parent_path().empty() ? "." : file.parent_path());
    document.save(file);
}

}  // namespace fenwarp
