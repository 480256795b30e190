#include <iostream>
#include <optional>
#include <system_error>

#include "cli/command_list.h"
#include "cli/project_arg.h"
#include "core/banks/bank_decoder.h"
#include "core/banks/bank_diff.h"
#include "core/banks/decode_notes.h"
#include "core/banks/decoded_documents.h"
#include "core/banks/decoded_listing.h"
#include "core/banks/project_banks.h"
#include "core/error.h"
#include "core/firmware/bank_source.h"
#include "core/firmware/image_comparison.h"
#include "core/new_folder.h"

namespace fenwarp::cli {
namespace {

namespace fs = std::filesystem;

// A project is compiled in memory, so it compares as the banks it would give.
DecodedBanks compiled_project(const std::string& project, StderrMessages& messages) {
    const ProjectContext context = project_context(project);
    ProjectBanks compiled = compiled_project_banks(context.project_dir);
    present(compiled.outcome, messages);
    if (!compiled.banks) {
        throw Error("the compile of " + context.project_dir.string() + " stopped");
    }
    return std::move(*compiled.banks);
}

// SOURCE of diff: an image file, a folder holding bank1.bin, or a PROJECT.
DecodedBanks decoded_side(const std::string& word, StderrMessages& messages) {
    if (is_bank_source(word)) return decode_banks(read_bank_source(word));
    return compiled_project(word, messages);
}

struct DecodeArgs {
    std::string source;
    std::optional<std::string> xml_dir;
};

std::optional<DecodeArgs> parse_decode(const Args& args) {
    DecodeArgs parsed;
    bool have_source = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--xml" && i + 1 < args.size() && !parsed.xml_dir) {
            parsed.xml_dir = args[++i];
        } else if (!have_source && args[i].rfind("--", 0) != 0 && !args[i].empty()) {
            parsed.source = args[i];
            have_source = true;
        } else {
            return std::nullopt;
        }
    }
    if (!have_source || (parsed.xml_dir && parsed.xml_dir->empty())) return std::nullopt;
    return parsed;
}

// The folder a decode writes: made when missing, but never its parents (a
// mistyped path is not silently built), or an empty folder, never one that
// holds anything (a project least of all). A link to an empty folder is
// followed to it.
fs::path decode_folder(const std::string& word) {
    fs::path folder = fs::path(word).lexically_normal();
    if (folder.filename().empty() && folder.has_parent_path()) folder = folder.parent_path();
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    if (status.type() == fs::file_type::not_found) {
        const fs::path parent = folder.has_parent_path() ? folder.parent_path() : fs::path(".");
        if (!fs::is_directory(parent, ec)) {
            throw Error("cannot make " + folder.string() + ": its folder " + parent.string() +
                        " does not exist");
        }
        return folder;
    }
    if (!fs::is_directory(status) || !fs::is_empty(folder, ec) || ec) {
        throw Error(folder.string() +
                    " already exists and is not an empty folder: a decode is written into a "
                    "new or an empty folder, never over anything");
    }
    return fs::canonical(folder);
}

}  // namespace

// decode BIN_FOLDER|IMAGE [--xml DIR]
int run_decode(const Args& args, StderrMessages&) {
    std::optional<DecodeArgs> parsed = parse_decode(args);
    if (!parsed) {
        std::cerr << "Usage: fenwarp-cli decode BIN_FOLDER|IMAGE [--xml DIR]\n";
        return 2;
    }
    const DecodedBanks banks = decode_banks(read_bank_source(parsed->source));
    for (const std::string& note : decode_notes(banks)) {
        std::cerr << "fenwarp-cli: warning: " << note << "\n";
    }
    if (!parsed->xml_dir) {
        std::cout << decoded_listing(banks);
        return 0;
    }
    // The six documents and the "bin" folder that makes them a project are
    // built beside the folder and renamed into place when whole: a decode
    // that stops part way, or is killed, leaves no part of a project there.
    const fs::path folder = decode_folder(*parsed->xml_dir);
    NewFolder building(folder);
    std::error_code ec;
    fs::create_directory(building.path() / "bin", ec);
    if (ec) throw Error("cannot make " + (folder / "bin").string() + ": " + ec.message());
    const std::vector<fs::path> written = write_decoded_documents(banks, building.path());
    building.place(fs::exists(folder, ec));
    for (const fs::path& file : written) std::cout << (folder / file.filename()).string() << "\n";
    return 0;
}

// diff A B
int run_diff(const Args& args, StderrMessages& messages) {
    if (args.size() != 2 || args[0].empty() || args[1].empty()) {
        std::cerr << "Usage: fenwarp-cli diff A B   (each a PROJECT, a bin folder or an image)\n";
        return 2;
    }
    const DecodedBanks a = decoded_side(args[0], messages);
    const DecodedBanks b = decoded_side(args[1], messages);
    const BanksDiff diff = diff_banks(a, b);
    std::cout << diff_text(diff);
    return diff.equal() ? 0 : 1;
}

}  // namespace fenwarp::cli
