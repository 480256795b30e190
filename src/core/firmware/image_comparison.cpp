/*
 * Compares the banks read from an image or bin folder with the project's banks compiled in memory,
 * and renders the result as text. compare_with_project first turns a chosen bank file into its
 * folder, then decodes the source, then compiles. A source that cannot be read stops it with a
 * single error. A compile without banks leaves the diff empty, with the compile's problems as the
 * outcome.
 */
#include "core/firmware/image_comparison.h"

#include <system_error>

#include "core/banks/bank_files.h"
#include "core/banks/decode_notes.h"
#include "core/banks/project_banks.h"
#include "core/error.h"
#include "core/firmware/bank_source.h"

namespace fenwarp {
namespace {

namespace fs = std::filesystem;

bool is_bank_file_name(const std::string& name) {
    for (int k = 1; k <= 5; ++k) {
        if (name == bank_file_name(k)) return true;
    }
    return false;
}

}  // namespace

bool is_bank_source(const fs::path& path) {
    std::error_code ec;
    // A folder counts only if it holds bank 1's file. The error_code overloads turn filesystem
    // errors into false instead of throwing.
    if (fs::is_directory(path, ec)) return fs::exists(path / bank_file_name(1), ec);
    return fs::exists(path, ec);
}

fs::path comparison_source(const fs::path& chosen) {
    std::error_code ec;
    // Example: a chosen regular file named as bank 3's file yields its parent folder. A folder
    // bearing that name is kept as it is.
    if (is_bank_file_name(chosen.filename().string()) && !fs::is_directory(chosen, ec)) {
        return chosen.parent_path();
    }
    return chosen;
}

ImageComparison compare_with_project(const fs::path& chosen, const fs::path& project_dir) {
    ImageComparison comparison{comparison_source(chosen), project_dir, {}, {}, {}};
    DecodedBanks source;
    try {
        source = decode_banks(read_bank_source(comparison.source));
    } catch (const Error& e) {
        comparison.outcome.errors.push_back(
            Problem{Place{comparison.source.string()}, e.what(), "Cannot compare"});
        return comparison;
    }
    comparison.notes = decode_notes(source);
    ProjectBanks project = compiled_project_banks(project_dir);
    comparison.outcome = project.outcome;
    if (!project.banks) return comparison;
    comparison.diff = diff_banks(source, *project.banks);
    return comparison;
}

std::string comparison_text(const ImageComparison& comparison) {
    std::string text = "A (old): " + comparison.source.string() + "\n";
    text += "B (new): " + comparison.project_dir.string() +
            ", the documents as they are now, compiled in memory\n\n";
    text += diff_text(comparison.diff);
    for (const std::string& note : comparison.notes) text += "Note on A: " + note + "\n";
    for (const Problem& problem : comparison.outcome.errors) {
        text += "Compile error in B: " + problem.text() + "\n";
    }
    for (const Problem& problem : comparison.outcome.warnings) {
        text += "Compile warning in B: " + problem.text() + "\n";
    }
    return text;
}

}  // namespace fenwarp
