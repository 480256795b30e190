#include "core/firmware/firmware_editor.h"

#include <system_error>
#include <vector>

#include "core/banks/bank_files.h"
#include "core/error.h"
#include "core/file_system.h"
#include "core/firmware/image_patch.h"
#include "core/firmware/update_log.h"
#include "core/shell/project_check.h"
#include "core/shell/project_lock.h"

namespace fenwarp {
namespace {

// ExeModFileSx comes back on however the patch ends.
class PatchRunning {
  public:
    explicit PatchRunning(bool& enabled) : enabled_(enabled) { enabled_ = false; }
    ~PatchRunning() { enabled_ = true; }
    PatchRunning(const PatchRunning&) = delete;
    PatchRunning& operator=(const PatchRunning&) = delete;

  private:
    bool& enabled_;
};

// "Bank 1", "Bank 1 and Bank 2", "Bank 1, Bank 2 and Bank 3".
std::string bank_names(const std::vector<int>& banks) {
    std::string names;
    for (std::size_t i = 0; i < banks.size(); ++i) {
        if (i > 0) names += i + 1 == banks.size() ? " and " : ", ";
        names += "Bank " + std::to_string(banks[i]);
    }
    return names;
}

std::vector<int> banks_missing(const PatchOutcome& outcome) {
    std::vector<int> missing;
    for (std::size_t i = 0; i < outcome.no_record.size(); ++i) {
        if (outcome.no_record[i]) missing.push_back(static_cast<int>(i) + 1);
    }
    return missing;
}

std::string missing_banks_text(const std::vector<int>& missing) {
    const bool one = missing.size() == 1;
    return bank_names(missing) + (one ? " is" : " are") +
           " missing from the image: the template holds no record of " +
           (one ? "its range" : "their ranges") + ". " + flash_writer_name + " was not started.";
}

}  // namespace

void FirmwareEditor::show(const ProjectContext& context, Messages& messages) {
    options_shown = false;
    if (ProjectContext::board_variant == 2) {
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            boxes[i].visible = i < 2;
            if (i < 2) boxes[i].checked = true;
        }
    }
    for (BankBox& box : boxes) box.red = false;
    port = 0;
    progress.value = 0;
    execute_enabled = false;
    // An empty project directory must not make the system's own bin folder the bank folder.
    if (!context.project_dir.empty() && is_folder(bin_folder(context.project_dir))) {
        bank_dir = bin_folder(context.project_dir);
    }
    if (!is_file(context.template_dir / template_name)) {
        // Something that is no file there (a FIFO, a folder) is not "missing".
        const char* what = exists_at(context.template_dir / template_name)
                               ? " is not a regular file"
                               : " not found";
        messages.show(std::string("Error file ") + template_name + what, MessageKind::Error);
        return;
    }
    std::error_code failed;
    std::filesystem::current_path(context.template_dir, failed);
    if (failed) {
        messages.show("Error", MessageKind::Error);
        return;
    }
    use_template(context, context.template_dir / template_name);
}

void FirmwareEditor::use_template(const ProjectContext& context,
                                  const std::filesystem::path& file) {
    template_file_name = file.filename().string();
    template_folder = file.parent_path();
    output_dir = context.project_dir;
    output_name = output_prefix + template_file_name;
    execute_enabled = true;
}

std::optional<PatchOutcome> FirmwareEditor::make_image(Messages& messages,
                                                       const ProgressFn& notify) {
    for (BankBox& box : boxes) box.red = false;
    image_made = false;
    if (!require_project(output_dir, messages)) return std::nullopt;
    PatchRunning running(patch_enabled);
    last_patch_ =
        ImagePatch{template_folder / template_file_name, output_dir, output_name, bank_dir, {}};
    // The banks this Update Device compiled, unless another bank folder was chosen.
    if (compiled && bank_dir == bin_folder(output_dir)) last_patch_.compiled = compiled;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        last_patch_.banks[i] = boxes[i].checked && boxes[i].visible;
    }
    ProgressMeter meter(progress, notify);
    PatchOutcome outcome = patch_image(last_patch_, messages, meter);
    for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i].red = outcome.no_record[i];
    if (!outcome.produced) return std::nullopt;
    image_made = true;
    return outcome;
}

// The image's line in update.log, naming no port: no writer took it.
void FirmwareEditor::record_image(const PatchOutcome& outcome) {
    append_update_log(output_dir, update_log_line(update_record(last_patch_, outcome)));
}

bool FirmwareEditor::patch(Messages& shown, const ProgressFn& notify) {
    if (!require_project(output_dir, shown)) return false;
    HeldMessages messages(shown);  // shown once the project is let go
    const ProjectLock lock(output_dir);
    std::optional<PatchOutcome> made = make_image(messages, notify);
    if (!made) return false;
    record_image(*made);
    return true;
}

// A second writer on the port would fight the first for the device, whether
// this program or another started it.
bool FirmwareEditor::writer_running(const ProjectContext& context, Messages& messages) {
    if (!launcher->running() && !port_in_use(port_hold(context))) return false;
    messages.show(std::string(flash_writer_name) + " is still running on COM" +
                  std::to_string(port + 1) + ": wait for it to end before the next update");
    return true;
}

std::filesystem::path FirmwareEditor::port_hold(const ProjectContext& context) const {
    return writer_port_hold(context.exe_dir, port);
}

std::optional<FirmwareEditor::WriterStart> FirmwareEditor::writer_start(
    const ProjectContext& context, Messages& messages) const {
    if (!is_file(output_path())) {
        messages.show("File *.Sx Not Found,Abort Procedure");
        return std::nullopt;
    }
    const std::filesystem::path writer = context.exe_dir / flash_writer_name;
    if (!is_file(writer)) {
        messages.show("Torquill.exe Not Found, Procedure Aborted");
        return std::nullopt;
    }
    if (!parameter_can_carry(output_path())) {
        messages.show("The image path " + output_path().string() +
                      " holds a double quote, which the flash writer's parameter cannot carry; "
                      "move the project to a folder without one. Procedure Aborted");
        return std::nullopt;
    }
    return WriterStart{writer, flash_writer_parameter(output_path(), port), port_hold(context)};
}

bool FirmwareEditor::start_writer(const WriterStart& start, Messages& messages) {
    if (launcher->start(start.program, start.parameter, start.hold)) return true;
    messages.show(std::string(flash_writer_name) + " could not be started, Procedure Aborted");
    return false;
}

bool FirmwareEditor::launch(const ProjectContext& context, Messages& messages) {
    if (writer_running(context, messages)) return false;
    const std::optional<WriterStart> start = writer_start(context, messages);
    return start && start_writer(*start, messages);
}

// The line goes first: a writer never takes an image to a device without the
// record of what it took. Should the writer then not start, a second line
// says so; the log is only ever appended to.
bool FirmwareEditor::record_then_start(const PatchOutcome& outcome, const WriterStart& start,
                                       Messages& messages) {
    UpdateRecord record = update_record(last_patch_, outcome);
    record.port = "COM" + std::to_string(port + 1);
    try {
        append_update_log(output_dir, update_log_line(record));
    } catch (const Error& e) {
        messages.show(std::string(e.what()) + ". " + flash_writer_name +
                      " was not started: an update reaches the device only once it is "
                      "recorded in " +
                      update_log_name + ".");
        return false;
    }
    if (start_writer(start, messages)) return true;
    record.not_started = record.port;
    record.port.reset();
    try {
        append_update_log(output_dir, update_log_line(record));
    } catch (const Error& e) {
        messages.show(std::string(e.what()) + ": its line before names " + *record.not_started +
                      ", where nothing was started.");
    }
    return false;
}

bool FirmwareEditor::execute(const ProjectContext& context, Messages& shown,
                             const ProgressFn& notify) {
    if (writer_running(context, shown)) return false;
    if (!require_project(output_dir, shown)) return false;
    // Patch, record and launch see one state of the project; what they say
    // is shown once it is let go.
    HeldMessages messages(shown);
    const ProjectLock lock(output_dir);
    std::optional<PatchOutcome> made = make_image(messages, notify);
    if (!made) return false;
    const std::vector<int> missing = banks_missing(*made);
    std::optional<WriterStart> start;
    if (!missing.empty()) {
        messages.show(missing_banks_text(missing));
    } else {
        start = writer_start(context, messages);
    }
    if (start) return record_then_start(*made, *start, messages);
    record_image(*made);
    return false;
}

std::filesystem::path FirmwareEditor::open_firmware_folder(const ProjectContext& context) const {
    if (!context.template_dir.empty() && is_folder(context.template_dir)) {
        return context.template_dir;
    }
    return context.exe_dir;
}

void FirmwareEditor::open_firmware(const ProjectContext& context,
                                   const std::filesystem::path& chosen) {
    // The chosen file's folder becomes current, as the showing makes the
    // template's: the flash writer starts there.
    std::error_code ignored;
    std::filesystem::current_path(chosen.parent_path(), ignored);
    use_template(context, chosen);
}

}  // namespace fenwarp
