// The firmware dialog's result text: what the last run made and started, and
// the step a failure stopped at.
#include "core/firmware/firmware_result.h"

#include <gtest/gtest.h>

#include "../fixtures/firmware_images.h"
#include "core/firmware/firmware_editor.h"
#include "core/firmware/firmware_problems.h"
#include "core/firmware/update_log.h"
#include "core/sha256.h"

namespace fenwarp {
namespace {

// 64 hex digits in all; the result text shows only the first 12, "0123456789ab", so a distinct
// prefix checks the cut.
const std::string digest = "0123456789abcdef" + std::string(48, 'e');

// The default {1, 2} reads as "Bank 1 and Bank 2", {1} as "Bank 1", and an empty list as "none".
MadeImage made_image(std::vector<int> banks = {1, 2}) {
    return {"/p/New_Brax_Traslate.sx", 4096, digest, std::move(banks)};
}

TEST(FirmwareResultTest, TheTextSaysWhatTheRunDidAndWhereItStopped) {
    // A problem with a step prints as "Failed at <step>: headline: place: reason".
    const Problem missing_bank = firmware_problem(
        firmware_step::splice, "/m/Brax_Traslate.sx",
        "the template holds no record of the range of Bank 2", "Bank 2 is missing from the image");
    const Problem no_writer =
        firmware_problem(firmware_step::start_writer, "/x/Torquill.exe", "no such file",
                         "Torquill.exe Not Found, Procedure Aborted");
    // Built without firmware_problem, so it has no step and the text says just "Failed:", without
    // "at".
    const Problem busy{Place{"/p"}, "the project is held by another run", "The project is busy"};
    struct Case {
        const char* name;
        FirmwareRun run;
        std::string text;
    };
    // When the first field is true and no WriterStarted is given, the text adds "Torquill.exe not
    // started"; when it is false there is no writer line. done false gives "Not done.", done with
    // errors gives "Done, with errors.", and clean gives "Done.".
    const std::vector<Case> cases = {
        {"execute, clean",
         {true, made_image(), WriterStarted{"COM3", "2026-12-13T14:05:00Z"}, Outcome::success()},
         "Done.\n"
         "Image: /p/New_Brax_Traslate.sx\n"
         "Size: 4096 bytes\n"
         "Banks spliced: Bank 1 and Bank 2\n"
         "SHA-256: 0123456789ab\n"
         "Flash writer: Torquill.exe started on COM3 at 2026-12-13T14:05:00Z\n"},
        {"patch alone names no writer",
         {false, made_image({1}), std::nullopt, Outcome::success()},
         "Done.\nImage: /p/New_Brax_Traslate.sx\nSize: 4096 bytes\nBanks spliced: Bank 1\n"
         "SHA-256: 0123456789ab\n"},
        {"an image without bank 2 is made, and not sent",
         {true, made_image({1}), std::nullopt, Outcome{false, {missing_bank}, {}}},
         "Not done.\nImage: /p/New_Brax_Traslate.sx\nSize: 4096 bytes\nBanks spliced: Bank 1\n"
         "SHA-256: 0123456789ab\n"
         "Flash writer: Torquill.exe not started\n"
         "Failed at splicing the banks: Bank 2 is missing from the image: /m/Brax_Traslate.sx: "
         "the template holds no record of the range of Bank 2\n"},
        {"the writer's step, with no image",
         {true, std::nullopt, std::nullopt, Outcome{false, {no_writer}, {}}},
         "Not done.\nFlash writer: Torquill.exe not started\n"
         "Failed at starting the writer: Torquill.exe Not Found, Procedure Aborted: "
         "/x/Torquill.exe: no such file\n"},
        {"a problem of no step",
         {false, std::nullopt, std::nullopt, Outcome{false, {busy}, {}}},
         "Not done.\nFailed: The project is busy: /p: the project is held by another run\n"},
        {"an image whose log line was not written",
         {false, made_image({}), std::nullopt,
          Outcome{true,
                  {firmware_problem(firmware_step::write_log, "/p/update.log", "",
                                    "Cannot write file /p/update.log: disk full")},
                  {}}},
         "Done, with errors.\nImage: /p/New_Brax_Traslate.sx\nSize: 4096 bytes\n"
         "Banks spliced: none\nSHA-256: 0123456789ab\n"
         "Failed at writing update.log: Cannot write file /p/update.log: disk full: "
         "/p/update.log\n"},
    };
    // The case name follows a mismatch so the failing case can be found.
    for (const Case& c : cases) EXPECT_EQ(firmware_result_text(c.run), c.text) << c.name;
}

// Through the editor: the image as it stands on disk, the port and the time
// update.log recorded; a failed run names its step; a showing clears it.
TEST(FirmwareResultTest, ExecuteLeavesTheTextOfWhatItDid) {
    // The workspace holds the template, the banks and the flash writer, so execute can get through
    // every step.
    test::FirmwareWorkspace ws;
    ws.write_all();
    ws.write_flash_writer();
    FirmwareEditor editor;
    // The fake launcher stands in for the writer, so execute starts no real process.
    auto launcher = std::make_shared<test::FakeLauncher>();
    editor.launcher = launcher;
    // Showing before any run leaves the text empty.
    editor.show(ws.context);
    EXPECT_EQ(editor.result_text(), "");
    // Port 2 appears as COM3 in the expected text below.
    editor.port = 2;
    ASSERT_TRUE(editor.execute(ws.context).clean());
    const std::string image = test::read_file(ws.output());
    // The start time is taken from the last update.log record, because the run stamps it itself
    // and the test cannot know it ahead.
    const UpdateRecord logged = read_update_log(ws.context.project_dir).back();
    EXPECT_EQ(editor.result_text(),
              "Done.\nImage: " + ws.output().string() + "\nSize: " + std::to_string(image.size()) +
                  " bytes\nBanks spliced: Bank 1 and Bank 2\nSHA-256: " +
                  sha256_hex(image).substr(0, 12) +
                  "\nFlash writer: Torquill.exe started on COM3 at " + logged.time + "\n");

    // Without bank1.bin the next execute stops at reading the bank files, before any image exists.
    // The text therefore has no image lines, only the writer not started and the reason "no such
    // file".
    std::filesystem::remove(ws.bin() / "bank1.bin");
    EXPECT_FALSE(editor.execute(ws.context).done);
    const std::string bank1 = (ws.bin() / "bank1.bin").string();
    EXPECT_EQ(editor.result_text(),
              "Not done.\nFlash writer: Torquill.exe not started\n"
              "Failed at reading the bank files: File bank1.bin Not Found,Abort Procedure: " +
                  bank1 + ": no such file\n");
    // A fresh showing clears the text of the failed run.
    editor.show(ws.context);
    EXPECT_EQ(editor.result_text(), "");
}

}  // namespace
}  // namespace fenwarp
