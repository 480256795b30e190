#include "core/banks/update_device.h"

#include <optional>

#include "core/banks/bank_compiler.h"
#include "core/banks/bank_set.h"
#include "core/check/project_checker.h"
#include "core/documents/project/project_documents.h"
#include "core/error.h"
#include "core/shell/project_check.h"
#include "core/shell/project_lock.h"

namespace fenwarp {
namespace {

// Passes every message on and keeps it for the result.
class KeptMessages : public Messages {
  public:
    KeptMessages(Messages& to, std::vector<std::string>& kept) : to_(to), kept_(kept) {}
    void show(const std::string& text, MessageKind kind) override {
        kept_.push_back(text);
        to_.show(text, kind);
    }

  private:
    Messages& to_;
    std::vector<std::string>& kept_;
};

// The six files, between removing the record of the set they replace and
// writing the record of this one: a run stopped anywhere in between leaves a
// folder that no patch takes.
void write_files(const std::filesystem::path& project_dir, const BankImages& images,
                 const FileDigests& documents, UpdateDeviceResult& result) {
    const std::filesystem::path bin = bin_folder(project_dir);
    try {
        remove_bank_set(bin);
    } catch (const Error& e) {
        result.not_written.push_back({bin / bank_set_name, e.what()});
        return;
    }
    FilesWritten files = write_bank_files(images, project_dir);
    result.written = std::move(files.written);
    result.not_written = std::move(files.not_written);
    try {
        write_bank_listing(images, project_dir);
        result.written.push_back(bank_listing_path(project_dir));
    } catch (const Error& e) {
        result.not_written.push_back({bank_listing_path(project_dir), e.what()});
    }
    if (!result.not_written.empty()) return;
    BankSet set = bank_set_of(images, documents);
    try {
        write_bank_set(bin, set);
        result.written.push_back(bin / bank_set_name);
        result.set = std::move(set);
    } catch (const Error& e) {
        result.not_written.push_back({bin / bank_set_name, e.what()});
    }
}

}  // namespace

bool answer_covers(CheckAnswer answer, const CheckReport& report) {
    switch (answer) {
        case CheckAnswer::NotAsked:
            return report.findings.empty();
        case CheckAnswer::PastWarnings:
            return report.errors() == 0;
        case CheckAnswer::UpdateAnyway:
            return true;
    }
    return false;
}

UpdateDeviceResult update_device(const std::filesystem::path& project_dir, BankImages& images,
                                 Messages& messages, CheckAnswer answer) {
    UpdateDeviceResult result;
    // Shown once the project is let go again (see HeldMessages).
    HeldMessages held(messages);
    KeptMessages shown(held, result.messages);
    if (!require_project(project_dir, shown)) return result;
    result.project_valid = true;
    // Documents saved while the compile reads them would give banks of no
    // state of the project; the check and the compile see the same bytes.
    const ProjectLock lock(project_dir);
    const ProjectDocuments project = read_project(project_dir);
    result.check = check_project(project);
    if (!answer_covers(answer, result.check)) {
        result.stopped_by_check = true;
        return result;
    }
    const CompileOutcome compiled = compile_banks(project, images);
    result.compile = compiled.outcome;
    present(compiled.outcome, shown);
    if (!compiled.complete()) return result;
    result.compiled = true;
    result.directory = compiled.directory;
    write_files(project_dir, images, compiled.documents, result);
    for (const FileNotWritten& file : result.not_written) {
        shown.show("File " + file.path.filename().string() + " not written: " + file.reason,
                   MessageKind::Information);
    }
    return result;
}

}  // namespace fenwarp
