// Open Firmware: the chosen image's folder is where the flash writer starts.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../fixtures/firmware_images.h"
#include "core/firmware/firmware_editor.h"

namespace fenwarp {
namespace {

namespace fs = std::filesystem;

TEST(OpenFirmware, LeavesTheChosenFilesFolderCurrentForTheFlashWriter) {
    test::FirmwareWorkspace ws;
    ws.write_all();
    // A flash writer that notes the folder it was started in.
    const fs::path writer = ws.context.exe_dir / "Torquill.exe";
    // The script writes the folder into cwd.part and only then renames it to cwd.log, so cwd.log
    // exists only once it is whole and the wait below never reads a half-written line.
    test::write_file(writer,
                     "#!/bin/sh\npwd > \"$(dirname \"$0\")/cwd.part\"\n"
                     "mv \"$(dirname \"$0\")/cwd.part\" \"$(dirname \"$0\")/cwd.log\"\n");
    // owner_all lets the owner read, write and run the script, which the launch needs.
    fs::permissions(writer, fs::perms::owner_all);
    FirmwareEditor editor;
    ASSERT_TRUE(editor.show(ws.context).clean());
    // Showing the editor makes the template folder current; the open below must move it elsewhere.
    ASSERT_TRUE(fs::equivalent(fs::current_path(), ws.context.template_dir));

    const fs::path other = ws.dir / "elsewhere" / "Other.Sx";
    fs::create_directories(other.parent_path());
    test::write_file(other, test::small_template());
    EXPECT_TRUE(editor.open_firmware(ws.context, other).clean());
    EXPECT_TRUE(fs::equivalent(fs::current_path(), other.parent_path()));

    ASSERT_TRUE(editor.patch().clean());
    ASSERT_TRUE(editor.launch(ws.context).clean());
    const fs::path log = ws.context.exe_dir / "cwd.log";
    // Polls up to 100 times at 50 ms, about five seconds, in case launch returns before the writer
    // has run.
    for (int i = 0; i < 100 && !fs::exists(log); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // pwd ends its output with a line feed, stripped before comparing; equivalent compares the
    // folders themselves, so a path spelled through a link still matches.
    std::string started = test::read_file(log);
    while (!started.empty() && started.back() == '\n') started.pop_back();
    EXPECT_TRUE(fs::equivalent(started, other.parent_path())) << started;
}

}  // namespace
}  // namespace fenwarp
