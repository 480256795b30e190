#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/firmware/bank_ranges.h"
#include "core/firmware/firmware_result.h"
#include "core/firmware/flash_writer.h"
#include "core/firmware/image_patch.h"
#include "core/firmware/progress.h"
#include "core/outcome.h"
#include "core/shell/project_context.h"

namespace fenwarp {

// One of the five bank boxes of the firmware dialog.
struct BankBox {
    bool checked = false;
    bool visible = true;
    bool red = false;  // patched, but the image held no record of its range
};

// State of the firmware dialog, kept between showings, and its operations:
// the showing, the patch of the banks into a copy of the template image and
// the launch of the flash writer. The view asks the user and passes answers in.
class FirmwareEditor {
  public:
    static constexpr const char* template_name = "Brax_Traslate.sx";
    static constexpr const char* output_prefix = "New_";
    static constexpr int port_count = 8;  // "COM1" to "COM8"

    std::string template_file_name;         // the image to patch, without folder
    std::filesystem::path template_folder;  // where that image lies
    std::filesystem::path bank_dir;         // empty until a "bin" folder is found or chosen
    std::filesystem::path output_dir;       // the project folder; the image and update.log go here
    std::string output_name;                // follows the hidden field NewFileSx
    std::array<BankBox, BankRanges::count> boxes{};
    int port = 0;  // 0 for "COM1"
    Progress progress;
    bool execute_enabled = false;  // "Execute update firmware"
    bool patch_enabled = true;     // ExeModFileSx, off while a patch runs
    bool options_shown = false;    // GbBank and DirFileBin
    // The banks Update Device just compiled and wrote, with the record of
    // that compile: patched as they are while the bank folder is the
    // project's "bin", so that no file changed since can slip in.
    std::optional<VerifiedBanks> compiled;
    // What the last Patch, Launch or Execute since the showing did.
    std::optional<FirmwareRun> last_run;

    // Starts the flash writer and knows whether the one it started still runs.
    std::shared_ptr<FlashWriterLauncher> launcher = std::make_shared<ProcessLauncher>();

    // Each showing: resets boxes, port and progress, takes the project's "bin"
    // folder, checks the template and makes its folder current. Not done,
    // with "Execute update firmware" left disabled, when the template is not
    // there or its folder cannot be made current.
    Outcome show(const ProjectContext& context);

    // Patches the checked, visible banks into the template in one pass; done
    // when the output image was made by this run, with an error for each
    // chosen bank the image does not hold (its box turns red). Each image
    // made is recorded in the project's update.log. "Project not valid" when
    // there is no project, and a project another run holds, are not done.
    Outcome patch(const ProgressFn& notify = {});

    // Starts the flash writer on the output image and the chosen port, without
    // waiting, unless a writer started here still runs; done when it was
    // started.
    Outcome launch(const ProjectContext& context);

    // "Execute update firmware": the patch, then the launch, but only of an
    // image this run made that holds every chosen bank: an older image, or
    // one without a bank, must never reach the device. Nothing is done while
    // a writer started here still runs. The image's update.log line is
    // written first and names the port; when it cannot be written the writer
    // is not started. The project is held from the patch to the launch (see
    // ProjectLock). Done when the writer was started; a failure names its
    // step and place.
    Outcome execute(const ProjectContext& context, const ProgressFn& notify = {});

    std::filesystem::path output_path() const { return output_dir / output_name; }
    // The result text of the last run since the showing; empty before one.
    std::string result_text() const {
        return last_run ? firmware_result_text(*last_run) : std::string();
    }

    // Where the file dialog of Open Firmware starts.
    std::filesystem::path open_firmware_folder(const ProjectContext& context) const;
    // Open Firmware chose another template image; its folder becomes current.
    // Done with a warning when the folder could not be made current: the
    // flash writer then starts elsewhere.
    Outcome open_firmware(const ProjectContext& context, const std::filesystem::path& chosen);
    // Directory File Bin chose a bank folder.
    void choose_bank_dir(const std::filesystem::path& chosen) { bank_dir = chosen; }
    void toggle_options() { options_shown = !options_shown; }
    std::string options_caption() const { return options_shown ? "<< Options" : "Options >>"; }
    void set_output_name(const std::string& name) { output_name = name; }

  private:
    // The flash writer and the text it is given.
    struct WriterStart {
        std::filesystem::path program;
        std::string parameter;
        std::filesystem::path hold;  // held by the writer while it runs
    };

    Outcome run_patch(const ProgressFn& notify);
    Outcome run_launch(const ProjectContext& context);
    Outcome run_execute(const ProjectContext& context, const ProgressFn& notify);
    // Starts a run's record, and keeps its outcome.
    template <typename Run>
    Outcome recorded(bool writer_wanted, Run run);
    PatchOutcome make_image(const ProgressFn& notify);
    Outcome record_image(const PatchOutcome& made);
    std::optional<Problem> writer_running(const ProjectContext& context);
    std::filesystem::path port_hold(const ProjectContext& context) const;
    std::optional<WriterStart> writer_start(const ProjectContext& context, Outcome& outcome) const;
    bool start_writer(const WriterStart& start, Outcome& outcome, const std::string& time);
    Outcome record_then_start(const PatchOutcome& made, const WriterStart& start);
    void use_template(const ProjectContext& context, const std::filesystem::path& file);

    ImagePatch last_patch_;
};

}  // namespace fenwarp
