#include "core/documents/pdo/pdo_editor.h"

#include "core/documents/pdo/pdo_order.h"
#include "core/documents/sdopdo/stored_links.h"
#include "core/documents/table/table_catalogue.h"
#include "core/documents/table/table_writer.h"

namespace fenwarp {

namespace {

constexpr std::int32_t direction_bit = 2;  // en_bypass: set = from CAN 0 to CAN 1
constexpr std::int32_t translate_bit = 1;

}  // namespace

PdoEditor::PdoEditor()
    : GridTableEditor(pdo_table(), {"N", "cobid", "id_dev_orig", "en_bypass", "posind", "n_tpdo"}) {
}

GridCode PdoEditor::document_code(std::int32_t en_bypass) const {
    return {(en_bypass & direction_bit) != 0 ? 0 : 1, (en_bypass & translate_bit) != 0};
}

std::string PdoEditor::document_code_text(bool translate, int direction) const {
    return std::to_string((direction == 0 ? direction_bit : 0) + (translate ? translate_bit : 0));
}

GridCode PdoEditor::sheet_code(std::int32_t code) const {
    return {(code & direction_bit) != 0 ? 1 : 0, (code & translate_bit) != 0};
}

std::string PdoEditor::csv_code_text(bool translate, int direction) const {
    return std::string(direction == 0 ? "0" : "1") + (translate ? "1" : "0");
}

namespace {

constexpr const char* stored_entries_key = "stored_entries";

// What OK's save would do to the project's stored entries, the gaps closed;
// nothing when the records cannot be made (the save then says why) or
// sdopdo.xml is not read.
std::optional<StoredLinks> links_of(const PdoEditor& editor, const std::filesystem::path& file) {
    std::vector<TableRecord> records;
    try {
        records = editor.records_on_ok();
    } catch (const Error&) {
        return std::nullopt;
    }
    return stored_links(file, records);
}

}  // namespace

std::vector<OkQuestion> PdoEditor::ok_questions(const std::filesystem::path& file) const {
    std::vector<OkQuestion> questions = GridTableEditor::ok_questions(file);
    const std::optional<StoredLinks> links = links_of(*this, file);
    if (links && !links->moved.empty()) {
        questions.push_back({stored_entries_key,
                             moved_entries_text(links->moved),
                             {"Keep them with their PDO", "Leave them"},
                             "Go back",
                             1});
    }
    return questions;
}

Outcome PdoEditor::apply_ok_answers(const std::filesystem::path& file, const OkAnswers& answers) {
    stored_rewrite_.reset();
    Outcome outcome = GridTableEditor::apply_ok_answers(file, answers);
    if (!outcome.done) return outcome;
    const auto answer = answers.find(stored_entries_key);
    if (answer == answers.end()) return outcome;
    // The old positions are those of rpdodef.xml as it is on disk now,
    // before the save. Left where they are, the entries still record the PDO
    // they belong to, so that the check names them.
    if (const std::optional<StoredLinks> links = links_of(*this, file)) {
        stored_rewrite_ = StoredRewrite{
            std::filesystem::path(file).replace_filename(stored_pdo_table().document),
            answer->second == 0 ? kept_with_their_pdo(links->stored, links->before, links->after)
                                : recorded_with_their_pdo(links->stored, links->before)};
    }
    return outcome;
}

Outcome PdoEditor::after_save() {
    Outcome outcome = GridTableEditor::after_save();
    if (!stored_rewrite_) return outcome;
    const StoredRewrite rewrite = std::move(*stored_rewrite_);
    stored_rewrite_.reset();
    try {
        write_table_document(stored_pdo_table(), rewrite.records, rewrite.file);
    } catch (const Failure& failure) {
        outcome.errors.push_back(failure.problem());
    } catch (const Error& error) {
        outcome.error(Place{stored_pdo_table().document},
                      std::string("rpdodef.xml saved, but the stored entries were not kept with "
                                  "their PDO: ") +
                          error.what());
    }
    return outcome;
}

void PdoEditor::order(std::vector<TableRecord>& records, int direction) const {
    pdo::order_by_cobid(records, direction);
}

}  // namespace fenwarp
