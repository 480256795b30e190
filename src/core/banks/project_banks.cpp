/*
 * Compiles the project's current documents into bank images held in memory and decodes those
 * images only when the compile completed; the compile's outcome is returned either way.
 */
#include "core/banks/project_banks.h"

#include "core/banks/bank_compiler.h"
#include "core/banks/bank_images.h"
#include "core/documents/project/project_documents.h"

namespace fenwarp {

ProjectBanks compiled_project_banks(const std::filesystem::path& project_dir) {
    BankImages images;
    const CompileOutcome compiled = compile_banks(read_project(project_dir), images);
    ProjectBanks result{compiled.outcome, std::nullopt};
    if (compiled.complete()) result.banks = decode_banks(images);
    return result;
}

}  // namespace fenwarp
