#include <iostream>
#include <optional>

#include "cli/command_list.h"
#include "cli/compile_step.h"
#include "cli/project_arg.h"
#include "core/banks/bank_images.h"
#include "core/documents/project/project_documents.h"
#include "core/firmware/firmware_editor.h"
#include "core/firmware/flash_writer.h"
#include "core/firmware/update_history.h"
#include "core/firmware/update_log.h"
#include "core/outcome.h"
#include "core/shell/project_check.h"
#include "core/shell/project_lock.h"

namespace fenwarp::cli {

namespace {

struct FirmwareArgs {
    std::string project;
    int port = 0;  // index: 0 for COM1
    bool launch = false;
    bool force = false;  // update past the check's errors
};

// "--port N" names the serial port as the dialog lists it: 3 or COM3 is COM3.
std::optional<int> port_index(std::string text) {
    if (text.rfind("COM", 0) == 0) text.erase(0, 3);
    if (text.size() != 1 || text[0] < '1' || text[0] > '0' + FirmwareEditor::port_count) {
        return std::nullopt;
    }
    return text[0] - '1';
}

std::optional<FirmwareArgs> parse(const Args& args, const char* command, bool update) {
    FirmwareArgs parsed;
    bool words_ok = true;
    bool have_project = false;  // an empty PROJECT is still the project word
    for (std::size_t i = 0; i < args.size() && words_ok; ++i) {
        if (args[i] == "--launch") {
            parsed.launch = true;
        } else if (update && args[i] == "--force") {
            parsed.force = true;
        } else if (args[i] == "--port" && i + 1 < args.size() && port_index(args[i + 1])) {
            parsed.port = *port_index(args[++i]);
        } else if (!have_project && args[i].rfind("--", 0) != 0) {
            parsed.project = args[i];
            have_project = true;
        } else {
            words_ok = false;
        }
    }
    if (!words_ok || !have_project) {
        std::cerr << "Usage: fenwarp-cli " << command << " PROJECT [--port N] [--launch]"
                  << (update ? " [--force]" : "") << "   (N: 1 to 8 for COM1 to COM8)\n";
        return std::nullopt;
    }
    return parsed;
}

// What the dialog's Execute does, its outcome written out: exit 0 only when
// it was done and nothing went wrong on the way (an image that lacks a
// chosen bank is made, but is no complete patch: exit 1 and no launch).
int patch_and_launch(const ProjectContext& context, const FirmwareArgs& args,
                     StderrMessages& messages,
                     const std::optional<VerifiedBanks>& compiled = std::nullopt) {
    FirmwareEditor editor;
    editor.compiled = compiled;
    const Outcome shown = editor.show(context);
    if (!shown.done) {
        present(shown, messages);
        return 1;
    }
    editor.port = args.port;
    const Outcome outcome = args.launch ? editor.execute(context) : editor.patch();
    present(outcome, messages);
    if (!outcome.done) {
        std::cerr << "fenwarp-cli: "
                  << (args.launch ? std::string(flash_writer_name) + " was not started"
                                  : std::string("no patched image was made"))
                  << "\n";
        return 1;
    }
    std::cout << editor.output_path().string() << "\n";
    if (args.launch) {
        std::cout << "Started " << flash_writer_name << " on COM" << args.port + 1 << "\n";
    }
    return outcome.clean() ? 0 : 1;
}

}  // namespace

int run_patch(const Args& args, StderrMessages& messages) {
    std::optional<FirmwareArgs> parsed = parse(args, "patch", false);
    if (!parsed) return 2;
    return patch_and_launch(project_context(parsed->project), *parsed, messages);
}

int run_update(const Args& args, StderrMessages& messages) {
    std::optional<FirmwareArgs> parsed = parse(args, "update", true);
    if (!parsed) return 2;
    const ProjectContext context = project_context(parsed->project);
    // Compile, patch and launch see one state of the project.
    std::optional<ProjectLock> lock;
    if (project_dir_usable(context.project_dir)) lock.emplace(context.project_dir);
    BankImages images;
    const CheckAnswer answer =
        parsed->force ? CheckAnswer::UpdateAnyway : CheckAnswer::PastWarnings;
    std::optional<VerifiedBanks> compiled;
    if (compile_project(context, images, messages, answer, &compiled) != 0) {
        std::cerr << "fenwarp-cli: the compile did not end cleanly; nothing was patched\n";
        return 1;
    }
    return patch_and_launch(context, *parsed, messages, compiled);
}

// log PROJECT [--digests]: the project's updates, newest first, and whether
// its documents changed since each; --digests prints every digest of each
// line instead, newest last.
int run_log(const Args& args, StderrMessages&) {
    const bool digests = args.size() == 2 && args[1] == "--digests";
    if (args.size() != 1 && !digests) {
        std::cerr << "Usage: fenwarp-cli log PROJECT [--digests]\n";
        return 2;
    }
    const ProjectContext context = project_context(args[0]);
    const std::vector<UpdateRecord> records = read_update_log(context.project_dir);
    if (records.empty()) {
        std::cerr << "fenwarp-cli: no update recorded in " << context.project_dir.string() << "\n";
        return 1;
    }
    if (digests) {
        std::cout << update_log_table(records);
    } else {
        std::cout << update_history_text(
            update_history(records, read_project(context.project_dir).digests()));
    }
    return 0;
}

}  // namespace fenwarp::cli
