/*
 * Turns a FirmwareRun into the dialog's result text: a status line, then the image's details when
 * one was made, the writer's state, and each error and warning on a line of its own.
 */
#include "core/firmware/firmware_result.h"

#include <algorithm>

#include "core/firmware/firmware_problems.h"
#include "core/firmware/flash_writer.h"
#include "core/firmware/image_patch.h"

namespace fenwarp {
namespace {

std::string first_line(const FirmwareRun& run) {
    // Only a clean outcome reads "Done."; a done outcome that is not clean reads "Done, with
    // errors."
    if (run.outcome.clean()) return "Done.";
    return run.outcome.done ? "Done, with errors." : "Not done.";
}

// "Failed at splicing the banks: <headline>: <place>: <why>": the step
// leads, and is not said twice.
std::string problem_line(Problem problem) {
    const std::string step = firmware_step_of(problem);
    if (step.empty()) return "Failed: " + problem.text();
    // Drops the step and its ": " from the reason, e.g. "splicing the banks: checksum error"
    // leaves "checksum error"; a reason that is only the step becomes empty.
    problem.reason.erase(0, std::min(problem.reason.size(), step.size() + 2));
    return "Failed at " + step + ": " + problem.text();
}

}  // namespace

std::string firmware_result_text(const FirmwareRun& run) {
    std::string text = first_line(run) + "\n";
    if (run.image) {
        const MadeImage& image = *run.image;
        text += "Image: " + image.path.string() + "\n";
        text += "Size: " + std::to_string(image.size) + " bytes\n";
        text += "Banks spliced: " + (image.banks.empty() ? "none" : bank_names(image.banks)) + "\n";
        // Only the first 12 hexadecimal digits are shown; a shorter string is shown whole.
        text += "SHA-256: " + image.sha256.substr(0, 12) + "\n";
    }
    if (run.writer) {
        text += std::string("Flash writer: ") + flash_writer_name + " started on " +
                run.writer->port + " at " + run.writer->time + "\n";
    } else if (run.writer_wanted) {
        text += std::string("Flash writer: ") + flash_writer_name + " not started\n";
    }
    for (const Problem& problem : run.outcome.errors) text += problem_line(problem) + "\n";
    for (const Problem& problem : run.outcome.warnings) text += "Warning: " + problem.text() + "\n";
    return text;
}

}  // namespace fenwarp
