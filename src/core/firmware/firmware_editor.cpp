/*
 * Runs the firmware dialog's Patch, Launch and Execute on the state FirmwareEditor keeps between
 * showings. Each public action goes through recorded, which starts a fresh last_run before its
 * run_ function, so the result text describes the latest action. Patching holds the project lock,
 * turns patch_enabled off for its length, builds an ImagePatch from the template, the bank folder
 * and the boxes, and appends the image's line to update.log; launching refuses while a writer runs
 * on the port, then checks the image, the writer and its parameter before starting it. Execute
 * does both under one lock and writes the log line before the writer starts; show or open_firmware
 * must run first to set the template and output fields.
 */
#include "core/firmware/firmware_editor.h"

#include <optional>
#include <system_error>
#include <vector>

#include "core/banks/bank_files.h"
#include "core/error.h"
#include "core/file_system.h"
#include "core/firmware/firmware_problems.h"
#include "core/firmware/image_patch.h"
#include "core/firmware/update_log.h"
#include "core/shell/project_check.h"
#include "core/shell/project_lock.h"

namespace fenwarp {
namespace {

// ExeModFileSx comes back on however the patch ends.
class PatchRunning {
  public:
    // The flag is cleared on construction and set again in the destructor, so an exception out of
    // patch_image still turns ExeModFileSx back on.
    explicit PatchRunning(bool& enabled) : enabled_(enabled) { enabled_ = false; }
    ~PatchRunning() { enabled_ = true; }
    PatchRunning(const PatchRunning&) = delete;
    PatchRunning& operator=(const PatchRunning&) = delete;

  private:
    // A reference: this object must not outlive the flag it guards.
    bool& enabled_;
};

namespace step = firmware_step;

// What Execute says of an image that lacks a chosen bank.
std::string missing_banks_text(const std::vector<int>& missing) {
    // One missing bank takes "is" and "its range"; two or more take "are" and "their ranges".
    const bool one = missing.size() == 1;
    return bank_names(missing) + (one ? " is" : " are") +
           " missing from the image: the template holds no record of " +
           (one ? "its range" : "their ranges") + ". " + flash_writer_name + " was not started.";
}

// Holds the project for one run, or says why it cannot: there is none, or
// another run holds it.
std::optional<Problem> hold_project(const std::filesystem::path& project_dir,
                                    std::optional<ProjectLock>& lock) {
    // The project is checked before any lock is taken; the lock goes into the caller's optional so
    // it lasts for the caller's scope, and any Error from ProjectLock is read as another run
    // holding the project, its message kept.
    if (std::optional<Problem> problem = project_problem(project_dir)) return problem;
    try {
        lock.emplace(project_dir);
    } catch (const Error& e) {
        return Problem{Place{project_dir.string()}, "the project is held by another run", e.what()};
    }
    return std::nullopt;
}

}  // namespace

Outcome FirmwareEditor::show(const ProjectContext& context) {
    options_shown = false;
    // Variant 2 shows and checks only the first two boxes; for other variants the boxes keep their
    // visibility and checks from the last showing.
    if (ProjectContext::board_variant == 2) {
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            boxes[i].visible = i < 2;
            if (i < 2) boxes[i].checked = true;
        }
    }
    for (BankBox& box : boxes) box.red = false;
    // With last_run cleared, result_text is empty until the next action; execute_enabled stays
    // false unless use_template is reached at the end.
    last_run.reset();
    port = 0;
    progress.value = 0;
    execute_enabled = false;
    // An empty project directory must not make the system's own bin folder the bank folder.
    if (!context.project_dir.empty() && is_folder(bin_folder(context.project_dir))) {
        // Otherwise bank_dir keeps what an earlier showing or Directory File Bin set.
        bank_dir = bin_folder(context.project_dir);
    }
    const std::filesystem::path file = context.template_dir / template_name;
    if (!is_file(file)) {
        // Something that is no file there (a FIFO, a folder) is not "missing".
        const bool there = exists_at(file);
        Outcome outcome;
        outcome.errors.push_back(firmware_problem(
            step::show_template, file, there ? "not a regular file" : "no such file",
            std::string("Error file ") + template_name +
                (there ? " is not a regular file" : " not found")));
        return outcome;
    }
    std::error_code failed;
    // Made current before use_template, so a failure here leaves Execute disabled; the flash
    // writer later starts in this folder.
    std::filesystem::current_path(context.template_dir, failed);
    if (failed) {
        Outcome outcome;
        outcome.errors.push_back(
            firmware_problem(step::show_template, context.template_dir,
                             "its folder cannot be made current: " + failed.message(), "Error"));
        return outcome;
    }
    use_template(context, file);
    return Outcome::success();
}

void FirmwareEditor::use_template(const ProjectContext& context,
                                  const std::filesystem::path& file) {
    template_file_name = file.filename().string();
    template_folder = file.parent_path();
    output_dir = context.project_dir;
    // With the template named by template_name, the output is "New_Brax_Traslate.sx" in the
    // project folder.
    output_name = output_prefix + template_file_name;
    execute_enabled = true;
}

PatchOutcome FirmwareEditor::make_image(const ProgressFn& notify) {
    for (BankBox& box : boxes) box.red = false;
    PatchRunning running(patch_enabled);
    // Kept as a member because record_image and record_then_start build the log record from this
    // same patch.
    last_patch_ =
        ImagePatch{template_folder / template_file_name, output_dir, output_name, bank_dir, {}};
    // The banks this Update Device compiled, unless another bank folder was chosen.
    if (compiled && bank_dir == bin_folder(output_dir)) last_patch_.compiled = compiled;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // A checked box hidden for the board variant is not patched.
        last_patch_.banks[i] = boxes[i].checked && boxes[i].visible;
    }
    ProgressMeter meter(progress, notify);
    PatchOutcome made = patch_image(last_patch_, meter);
    for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i].red = made.no_record[i];
    // last_run is set only when this is called through recorded, and an image is noted only for a
    // done patch; index i is bank i + 1.
    if (made.outcome.done && last_run) {
        MadeImage image{output_path(), made.image_size, made.image_sha256, {}};
        for (std::size_t i = 0; i < made.patched.size(); ++i) {
            if (made.patched[i]) image.banks.push_back(static_cast<int>(i) + 1);
        }
        last_run->image = std::move(image);
    }
    return made;
}

// The image's line in update.log, naming no port: no writer took it.
Outcome FirmwareEditor::record_image(const PatchOutcome& made) {
    try {
        // A log failure becomes an error at the write_log step rather than an exception.
        append_update_log(output_dir, update_log_line(update_record(last_patch_, made)));
        return Outcome::success();
    } catch (const Error& e) {
        Outcome outcome;
        outcome.errors.push_back(
            firmware_problem(step::write_log, output_dir / update_log_name, "", e.what()));
        return outcome;
    }
}

template <typename Run>
Outcome FirmwareEditor::recorded(bool writer_wanted, Run run) {
    // emplace replaces the earlier run's record before run() starts, so make_image and
    // start_writer, which write into last_run, fill this run's record.
    last_run.emplace();
    last_run->writer_wanted = writer_wanted;
    last_run->outcome = run();
    return last_run->outcome;
}

Outcome FirmwareEditor::patch(const ProgressFn& notify) {
    return recorded(false, [&] { return run_patch(notify); });
}

Outcome FirmwareEditor::launch(const ProjectContext& context) {
    return recorded(true, [&] { return run_launch(context); });
}

Outcome FirmwareEditor::execute(const ProjectContext& context, const ProgressFn& notify) {
    return recorded(true, [&] { return run_execute(context, notify); });
}

Outcome FirmwareEditor::run_patch(const ProgressFn& notify) {
    std::optional<ProjectLock> lock;
    // The lock lives in this scope until the image and its log line are both written.
    if (std::optional<Problem> problem = hold_project(output_dir, lock)) {
        return Outcome{false, {*problem}, {}};
    }
    PatchOutcome made = make_image(notify);
    if (!made.outcome.done) return made.outcome;
    Outcome outcome = made.outcome;
    // The image is made whether or not its line can be written: that error
    // stands in a done outcome.
    outcome.take(record_image(made));
    return outcome;
}

// A second writer on the port would fight the first for the device, whether
// this program or another started it.
std::optional<Problem> FirmwareEditor::writer_running(const ProjectContext& context) {
    // Both a writer this launcher started and one holding the port's hold path count as running.
    if (!launcher->running() && !port_in_use(port_hold(context))) return std::nullopt;
    // port is 0-based: port 2 is named "COM3".
    const std::string com = "COM" + std::to_string(port + 1);
    return firmware_problem(step::start_writer, context.exe_dir / flash_writer_name,
                            "a writer still runs on " + com,
                            std::string(flash_writer_name) + " is still running on " + com +
                                ": wait for it to end before the next update");
}

std::filesystem::path FirmwareEditor::port_hold(const ProjectContext& context) const {
    return writer_port_hold(context.exe_dir, port);
}

std::optional<FirmwareEditor::WriterStart> FirmwareEditor::writer_start(
    const ProjectContext& context, Outcome& outcome) const {
    // The image, then the writer program, then the path the parameter must carry; the first that
    // fails adds its error and stops.
    if (!is_file(output_path())) {
        outcome.errors.push_back(firmware_problem(step::start_writer, output_path(), "no such file",
                                                  "File *.Sx Not Found,Abort Procedure"));
        return std::nullopt;
    }
    const std::filesystem::path writer = context.exe_dir / flash_writer_name;
    if (!is_file(writer)) {
        outcome.errors.push_back(firmware_problem(step::start_writer, writer, "no such file",
                                                  "Torquill.exe Not Found, Procedure Aborted"));
        return std::nullopt;
    }
    if (!parameter_can_carry(output_path())) {
        outcome.errors.push_back(firmware_problem(
            step::start_writer, output_path(), "the path holds a double quote",
            "The image path " + output_path().string() +
                " holds a double quote, which the flash writer's parameter cannot carry; "
                "move the project to a folder without one. Procedure Aborted"));
        return std::nullopt;
    }
    return WriterStart{writer, flash_writer_parameter(output_path(), port), port_hold(context)};
}

bool FirmwareEditor::start_writer(const WriterStart& start, Outcome& outcome,
                                  const std::string& time) {
    const Outcome started = launcher->start(start.program, start.parameter, start.hold);
    if (started.done) {
        // The port and time go into last_run only when a run is recorded; in Execute the time is
        // the one the log line carries.
        if (last_run) last_run->writer = WriterStarted{"COM" + std::to_string(port + 1), time};
        return true;
    }
    // Each problem from the launcher keeps its place but gets the step before its reason and a
    // common headline.
    for (Problem problem : started.errors) {
        problem.reason = std::string(step::start_writer) + ": " + problem.reason;
        problem.headline =
            std::string(flash_writer_name) + " could not be started, Procedure Aborted";
        outcome.errors.push_back(std::move(problem));
    }
    return false;
}

Outcome FirmwareEditor::run_launch(const ProjectContext& context) {
    if (std::optional<Problem> running = writer_running(context)) {
        return Outcome{false, {*running}, {}};
    }
    Outcome outcome;
    const std::optional<WriterStart> start = writer_start(context, outcome);
    // start_writer runs only when writer_start gave a start; a plain Launch writes no log line, so
    // the time comes from update_time here.
    outcome.done = start && start_writer(*start, outcome, update_time());
    return outcome;
}

// The line goes first: a writer never takes an image to a device without the
// record of what it took. Should the writer then not start, a second line
// says so; the log is only ever appended to.
Outcome FirmwareEditor::record_then_start(const PatchOutcome& made, const WriterStart& start) {
    Outcome outcome;
    const std::filesystem::path log = output_dir / update_log_name;
    UpdateRecord record = update_record(last_patch_, made);
    record.port = "COM" + std::to_string(port + 1);
    try {
        append_update_log(output_dir, update_log_line(record));
    } catch (const Error& e) {
        outcome.errors.push_back(
            firmware_problem(step::write_log, log, "",
                             std::string(e.what()) + ". " + flash_writer_name +
                                 " was not started: an update reaches the device only "
                                 "once it is recorded in " +
                                 update_log_name + "."));
        return outcome;
    }
    outcome.done = start_writer(start, outcome, record.time);
    if (outcome.done) return outcome;
    // The second line moves the port to not_started, so the log shows that the port named by the
    // first line was never used.
    record.not_started = record.port;
    record.port.reset();
    try {
        append_update_log(output_dir, update_log_line(record));
    } catch (const Error& e) {
        outcome.errors.push_back(
            firmware_problem(step::write_log, log, "",
                             std::string(e.what()) + ": its line before names " +
                                 *record.not_started + ", where nothing was started."));
    }
    return outcome;
}

Outcome FirmwareEditor::run_execute(const ProjectContext& context, const ProgressFn& notify) {
    // The running-writer check comes before the lock and the patch, so no image is rebuilt while a
    // writer is flashing.
    if (std::optional<Problem> running = writer_running(context)) {
        return Outcome{false, {*running}, {}};
    }
    // Patch, record and launch see one state of the project.
    std::optional<ProjectLock> lock;
    if (std::optional<Problem> problem = hold_project(output_dir, lock)) {
        return Outcome{false, {*problem}, {}};
    }
    PatchOutcome made = make_image(notify);
    if (!made.outcome.done) return made.outcome;
    Outcome outcome;
    std::optional<WriterStart> start;
    // Any chosen bank the image holds no record for blocks the launch, and the patch's errors take
    // missing_banks_text as their headline.
    const std::vector<int> missing = banks_missing(made);
    if (!missing.empty()) {
        // The patch's own problem, headed by what Execute says of it.
        for (Problem problem : made.outcome.errors) {
            problem.headline = missing_banks_text(missing);
            outcome.errors.push_back(std::move(problem));
        }
    } else {
        start = writer_start(context, outcome);
    }
    // With a start, the log line and the launch go through record_then_start; otherwise the image
    // is still logged without a port, whether a bank was missing or writer_start failed.
    if (start) return record_then_start(made, *start);
    outcome.take(record_image(made));
    return outcome;
}

std::filesystem::path FirmwareEditor::open_firmware_folder(const ProjectContext& context) const {
    // Falls back to the program's folder when the template folder is unset or is not a folder.
    if (!context.template_dir.empty() && is_folder(context.template_dir)) {
        return context.template_dir;
    }
    return context.exe_dir;
}

Outcome FirmwareEditor::open_firmware(const ProjectContext& context,
                                      const std::filesystem::path& chosen) {
    // The chosen file's folder becomes current, as the showing makes the
    // template's: the flash writer starts there.
    Outcome outcome = Outcome::success();
    std::error_code failed;
    // Unlike in show, a folder that cannot be made current only warns: the chosen template is
    // still used.
    std::filesystem::current_path(chosen.parent_path(), failed);
    if (failed) {
        outcome.warnings.push_back(
            firmware_problem(step::show_template, chosen.parent_path(),
                             "its folder cannot be made current: " + failed.message(),
                             std::string(flash_writer_name) + " will start in another folder"));
    }
    use_template(context, chosen);
    return outcome;
}

}  // namespace fenwarp
