#include "core/firmware/firmware_editor.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>

#include "../fixtures/firmware_images.h"
#include "../fixtures/outcome_texts.h"
#include "core/firmware/flash_writer.h"
#include "core/firmware/update_log.h"
#include "core/sha256.h"
#include "core/shell/project_lock.h"

namespace fenwarp {
namespace {

class FirmwareEditorTest : public ::testing::Test {
  protected:
    FirmwareEditorTest() {
        ws.write_all();
        ws.write_flash_writer();
    }

    // Records each start of the flash writer instead of starting it.
    void record_starts() { editor.launcher = launcher; }
    std::shared_ptr<test::FakeLauncher> launcher = std::make_shared<test::FakeLauncher>();
    const std::vector<std::string>& started = launcher->started;

    test::FirmwareWorkspace ws;
    FirmwareEditor editor;
};

using test::headlines;
using Texts = std::vector<std::string>;

TEST_F(FirmwareEditorTest, ShowingPreparesTheDialog) {
    editor.boxes[2].checked = true;
    editor.boxes[0].red = true;
    editor.port = 5;
    editor.progress.value = 40;
    editor.toggle_options();
    EXPECT_TRUE(editor.show(ws.context).clean());
    EXPECT_TRUE(editor.execute_enabled);
    EXPECT_FALSE(editor.options_shown);
    EXPECT_EQ(editor.options_caption(), "Options >>");
    for (int i = 0; i < 5; ++i) {
        const BankBox& box = editor.boxes[static_cast<std::size_t>(i)];
        EXPECT_EQ(box.visible, i < 2) << i;
        EXPECT_FALSE(box.red) << i;
        EXPECT_TRUE(box.checked || i >= 2) << i;
    }
    EXPECT_EQ(editor.port, 0);
    EXPECT_EQ(editor.progress.value, 0);
    EXPECT_EQ(editor.bank_dir, ws.bin());
    EXPECT_EQ(editor.template_file_name, "Brax_Traslate.sx");
    EXPECT_EQ(editor.output_name, "New_Brax_Traslate.sx");
    EXPECT_EQ(editor.output_path(), ws.output());
    EXPECT_TRUE(
        std::filesystem::equivalent(std::filesystem::current_path(), ws.context.template_dir));
}

// The template's absence is an error naming the file; presented, it is an
// error box.
TEST_F(FirmwareEditorTest, MissingTemplateIsAnErrorBoxAndExecuteStaysOff) {
    std::filesystem::remove(ws.template_file());
    const Outcome shown = editor.show(ws.context);
    EXPECT_FALSE(shown.done);
    EXPECT_EQ(headlines(shown), Texts{"Error file Brax_Traslate.sx not found"});
    EXPECT_EQ(shown.errors[0].place, Place{ws.template_file().string()});
    EXPECT_EQ(shown.errors[0].reason, "taking the template: no such file");
    EXPECT_FALSE(editor.execute_enabled);
    MessageRecorder messages;
    present(shown, messages);
    EXPECT_EQ(messages.kinds, std::vector<MessageKind>{MessageKind::Error});
}

// The bank folder of an earlier showing stays when the project has none.
TEST_F(FirmwareEditorTest, BankFolderKeptWhenTheProjectHasNone) {
    editor.show(ws.context);
    const auto first_bin = ws.bin();
    ws.context.project_dir = ws.context.projects_dir / "Other";
    std::filesystem::create_directories(ws.context.project_dir);
    editor.show(ws.context);
    EXPECT_EQ(editor.bank_dir, first_bin);
    EXPECT_EQ(editor.output_dir, ws.context.project_dir);
}

TEST_F(FirmwareEditorTest, ExecutePatchesThenStartsTheFlashWriter) {
    editor.show(ws.context);
    editor.port = 2;  // "COM3"
    EXPECT_TRUE(editor.execute(ws.context).clean());
    EXPECT_TRUE(std::filesystem::exists(ws.output()));
    EXPECT_EQ(ws.wait_for_log(), "\"" + ws.output().string() +
                                     "\"\xC2\xB6"
                                     "2");
    EXPECT_TRUE(editor.patch_enabled);
}

// A failed patch must not send the image of an earlier run to the device,
// nor add to update.log.
TEST_F(FirmwareEditorTest, FailedPatchDoesNotLaunch) {
    record_starts();
    editor.show(ws.context);
    test::write_file(ws.output(), "an earlier run's image");
    std::filesystem::remove(ws.bin() / "bank1.bin");
    const Outcome executed = editor.execute(ws.context);
    EXPECT_FALSE(executed.done);
    EXPECT_EQ(headlines(executed), Texts{"File bank1.bin Not Found,Abort Procedure"});
    EXPECT_EQ(executed.errors[0].place, Place{(ws.bin() / "bank1.bin").string()});
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(std::filesystem::exists(ws.context.project_dir / "update.log"));
}

// An image that lacks a chosen bank never reaches the device: the message
// names each bank missing, the writer is not started, and the image made is
// recorded without a port. With every bank there, the next Execute starts it.
TEST_F(FirmwareEditorTest, ImageWithoutABanksRangeIsNotLaunched) {
    record_starts();
    const std::string bank_2 = test::srec_line('2', 0x398000, test::filled(32, 0));
    const std::string bank_1 = test::srec_line('2', 0x388000, test::filled(32, 0));
    const std::vector<std::pair<std::string, std::string>> cases = {
        {bank_2, "Bank 1 is missing from the image"},
        {bank_1, "Bank 2 is missing from the image"},
        {"", "Bank 1 and Bank 2 are missing from the image"},
    };
    for (const auto& [records, named] : cases) {
        SCOPED_TRACE(named);
        ws.write_template(records + "S9030000FC\r\n");
        editor.show(ws.context);
        std::filesystem::remove(ws.output());
        const Outcome executed = editor.execute(ws.context);
        EXPECT_FALSE(executed.done);
        EXPECT_TRUE(std::filesystem::exists(ws.output()));
        ASSERT_EQ(executed.errors.size(), 1u);
        const Problem& missing = executed.errors[0];
        EXPECT_EQ(missing.headline.rfind(named, 0), 0u) << missing.headline;
        EXPECT_NE(missing.headline.find("Torquill.exe was not started"), std::string::npos);
        EXPECT_EQ(missing.place, Place{ws.template_file().string()});
        EXPECT_EQ(missing.reason.rfind("splicing the banks: ", 0), 0u) << missing.reason;
        EXPECT_TRUE(started.empty());
    }
    const std::vector<UpdateRecord> records = read_update_log(ws.context.project_dir);
    ASSERT_EQ(records.size(), cases.size());
    for (const UpdateRecord& record : records) EXPECT_FALSE(record.port);
    ws.write_template(bank_1 + bank_2 + "S9030000FC\r\n");
    EXPECT_TRUE(editor.execute(ws.context).clean());
    EXPECT_EQ(started.size(), 1u);
}

// The update.log line goes before the flash writer is started: a writer
// never takes an image to a device without its record. When the line cannot
// be written the writer is not started and the message says why; when the
// writer cannot be started a second line says so.
TEST_F(FirmwareEditorTest, TheUpdateIsRecordedBeforeTheWriterStarts) {
    record_starts();
    editor.show(ws.context);
    editor.port = 2;
    std::optional<UpdateRecord> seen_at_start;
    launcher->on_start = [&] {
        const std::vector<UpdateRecord> records = read_update_log(ws.context.project_dir);
        if (!records.empty()) seen_at_start = records.back();
    };
    ASSERT_TRUE(editor.execute(ws.context).done);
    ASSERT_TRUE(seen_at_start);
    EXPECT_EQ(seen_at_start->port, std::optional<std::string>("COM3"));
    EXPECT_EQ(seen_at_start->image_sha256, sha256_hex(test::read_file(ws.output())));
    launcher->on_start = nullptr;

    launcher->refuse = true;
    const Outcome refused = editor.execute(ws.context);
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(headlines(refused), Texts{"Torquill.exe could not be started, Procedure Aborted"});
    EXPECT_EQ(refused.errors[0].reason, "starting the writer: refused by the test");
    std::vector<UpdateRecord> records = read_update_log(ws.context.project_dir);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].port, std::optional<std::string>("COM3"));
    EXPECT_FALSE(records[2].port);
    EXPECT_EQ(records[2].not_started, std::optional<std::string>("COM3"));
    EXPECT_EQ(records[2].image_sha256, records[1].image_sha256);
    launcher->refuse = false;

    const std::filesystem::path log = ws.context.project_dir / "update.log";
    std::filesystem::rename(log, ws.dir / "kept.log");
    std::filesystem::create_directory(log);  // a folder where the log goes
    const Outcome unrecorded = editor.execute(ws.context);
    EXPECT_FALSE(unrecorded.done);
    EXPECT_EQ(started.size(), 1u);
    ASSERT_EQ(unrecorded.errors.size(), 1u);
    const Problem& problem = unrecorded.errors[0];
    EXPECT_EQ(problem.headline.rfind("Cannot write file " + log.string(), 0), 0u)
        << problem.headline;
    EXPECT_NE(problem.headline.find("Torquill.exe was not started"), std::string::npos);
    EXPECT_EQ(problem.place, Place{log.string()});
    EXPECT_EQ(problem.reason, "writing update.log");
}

// While a writer started here still runs, Execute starts no other on the
// port: it says so and touches neither the image nor update.log; nor does
// the launch alone. Once the writer has ended, Execute goes on.
TEST_F(FirmwareEditorTest, NoSecondWriterWhileOneRuns) {
    record_starts();
    editor.show(ws.context);
    ASSERT_TRUE(editor.execute(ws.context).done);
    const std::string image = test::read_file(ws.output());
    test::write_file(ws.output(), "the image the writer reads");
    launcher->still_running = true;
    const std::string running = "Torquill.exe is still running on COM1: wait for it to end";
    for (const Outcome& refused : {editor.execute(ws.context), editor.launch(ws.context)}) {
        EXPECT_FALSE(refused.done);
        ASSERT_EQ(refused.errors.size(), 1u);
        EXPECT_EQ(refused.errors[0].headline.rfind(running, 0), 0u) << refused.errors[0].headline;
    }
    EXPECT_EQ(started.size(), 1u);
    EXPECT_EQ(test::read_file(ws.output()), "the image the writer reads");
    EXPECT_EQ(read_update_log(ws.context.project_dir).size(), 1u);
    launcher->still_running = false;
    EXPECT_TRUE(editor.execute(ws.context).clean());
    EXPECT_EQ(started.size(), 2u);
    EXPECT_EQ(test::read_file(ws.output()), image);
}

// Every patch that made an image adds one line to update.log; the port stands
// there only when the writer was started.
TEST_F(FirmwareEditorTest, EachImageMadeIsRecordedOnce) {
    record_starts();
    editor.show(ws.context);
    ASSERT_TRUE(editor.patch().clean());
    editor.port = 4;
    ASSERT_TRUE(editor.execute(ws.context).clean());
    std::filesystem::remove(ws.bin() / "bank2.bin");
    EXPECT_FALSE(editor.patch().done);
    const std::vector<UpdateRecord> records = read_update_log(ws.context.project_dir);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_FALSE(records[0].port);
    EXPECT_EQ(records[1].port, std::optional<std::string>("COM5"));
    EXPECT_EQ(records[1].banks, (std::vector<int>{1, 2}));
    EXPECT_EQ(records[1].image_sha256, sha256_hex(test::read_file(ws.output())));
    EXPECT_EQ(records[1].template_sha256, sha256_hex(test::small_template()));
    EXPECT_EQ(records[1].template_path, ws.template_file().string());
    // The bank files of the set patched; the fixture's set names no document.
    ASSERT_EQ(records[1].files.size(), 5u);
    std::map<std::string, std::string> digests(records[1].files.begin(), records[1].files.end());
    EXPECT_EQ(digests["bank1.bin"], sha256_hex(test::bank_bytes(1)));
    EXPECT_NE(records[1].time.find('T'), std::string::npos);
    EXPECT_EQ(records[1].time.back(), 'Z');
}

// A path that is no UTF-8 (a path is bytes to the system) is kept with the
// bytes it cannot hold replaced: the record of an update made is never lost.
TEST(UpdateLogTest, APathThatIsNoUtf8IsKeptReplaced) {
    UpdateRecord record;
    record.template_path = "/m/\xff\xfe.sx";
    record.image_path = "/p/New_\xc3.sx";
    std::string line;
    ASSERT_NO_THROW(line = update_log_line(record));
    const UpdateRecord back = update_record_of(line);
    EXPECT_EQ(back.template_path, "/m/\xef\xbf\xbd\xef\xbf\xbd.sx");
    EXPECT_EQ(back.image_path, "/p/New_\xef\xbf\xbd.sx");
}

// With no project the dialog's execute touches nothing.
TEST_F(FirmwareEditorTest, NoProjectNoPatch) {
    record_starts();
    ws.context.project_dir.clear();
    editor.show(ws.context);
    const Outcome executed = editor.execute(ws.context);
    EXPECT_FALSE(executed.done);
    EXPECT_EQ(headlines(executed), Texts{"Project not valid"});
    EXPECT_EQ(executed.errors[0].reason, "no project is open");
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(std::filesystem::exists("/New_Brax_Traslate.sx"));
    EXPECT_FALSE(std::filesystem::exists("/update.log"));
}

// While another run holds the project, Patch and Execute touch nothing and
// say so, naming the project, instead of ending in an exception.
TEST_F(FirmwareEditorTest, AProjectAnotherRunHoldsIsNotPatched) {
    record_starts();
    editor.show(ws.context);
    const int other =
        ::open((ws.context.project_dir / ProjectLock::file_name).c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    const auto patience = ProjectLock::patience;
    ProjectLock::patience = std::chrono::milliseconds(20);
    for (const Outcome& refused : {editor.patch(), editor.execute(ws.context)}) {
        EXPECT_FALSE(refused.done);
        ASSERT_EQ(refused.errors.size(), 1u);
        EXPECT_EQ(refused.errors[0].place, Place{ws.context.project_dir.string()});
        EXPECT_NE(refused.errors[0].headline.find("is busy"), std::string::npos)
            << refused.errors[0].headline;
    }
    ProjectLock::patience = patience;
    ::close(other);
    EXPECT_FALSE(std::filesystem::exists(ws.output()));
    EXPECT_TRUE(started.empty());
}

// A project without "bin" in a run that never found one: nothing made, nothing started.
TEST_F(FirmwareEditorTest, ProjectWithoutBinFolder) {
    record_starts();
    std::filesystem::remove_all(ws.bin());
    editor.show(ws.context);
    const Outcome executed = editor.execute(ws.context);
    EXPECT_FALSE(executed.done);
    EXPECT_EQ(headlines(executed), Texts{"Directory Bin Not Found,Abort Procedure"});
    EXPECT_FALSE(std::filesystem::exists(ws.output()));
    EXPECT_TRUE(started.empty());
}

// The image is made, without the banks: a done outcome with the error.
TEST_F(FirmwareEditorTest, BankWithoutRecordsTurnsItsBoxRed) {
    ws.write_template("S9030000FC\r\n");
    editor.show(ws.context);
    const Outcome patched = editor.patch();
    EXPECT_TRUE(patched.done);
    EXPECT_EQ(headlines(patched), Texts{"Bank 1 and Bank 2 are missing from the image"});
    EXPECT_TRUE(editor.boxes[0].red);
    EXPECT_TRUE(editor.boxes[1].red);
    editor.show(ws.context);
    EXPECT_FALSE(editor.boxes[0].red);
}

TEST_F(FirmwareEditorTest, LaunchAloneChecksItsFiles) {
    editor.show(ws.context);
    Outcome launched = editor.launch(ws.context);
    EXPECT_FALSE(launched.done);
    EXPECT_EQ(headlines(launched), Texts{"File *.Sx Not Found,Abort Procedure"});
    EXPECT_EQ(launched.errors[0].place, Place{ws.output().string()});
    test::write_file(ws.output(), "image");
    std::filesystem::remove(ws.context.exe_dir / "Torquill.exe");
    launched = editor.launch(ws.context);
    EXPECT_FALSE(launched.done);
    EXPECT_EQ(headlines(launched), Texts{"Torquill.exe Not Found, Procedure Aborted"});
    EXPECT_EQ(launched.errors[0].place, Place{(ws.context.exe_dir / "Torquill.exe").string()});
}

TEST_F(FirmwareEditorTest, OpenFirmwareTakesAnotherTemplate) {
    editor.show(ws.context);
    const auto other = ws.dir / "elsewhere" / "Other.Sx";
    std::filesystem::create_directories(other.parent_path());
    test::write_file(other, test::small_template());
    editor.execute_enabled = false;
    EXPECT_TRUE(editor.open_firmware(ws.context, other).clean());
    EXPECT_EQ(editor.template_file_name, "Other.Sx");
    EXPECT_EQ(editor.output_name, "New_Other.Sx");
    EXPECT_TRUE(editor.execute_enabled);
    EXPECT_TRUE(editor.patch().clean());
    EXPECT_TRUE(std::filesystem::exists(ws.context.project_dir / "New_Other.Sx"));
}

// A folder that cannot be made current is not passed over: the template is
// taken, with a warning that the writer starts elsewhere.
TEST_F(FirmwareEditorTest, OpenFirmwareWarnsWhenItsFolderCannotBeMadeCurrent) {
    editor.show(ws.context);
    const auto gone = ws.dir / "gone" / "Other.Sx";
    const Outcome opened = editor.open_firmware(ws.context, gone);
    EXPECT_TRUE(opened.clean());
    ASSERT_EQ(opened.warnings.size(), 1u);
    EXPECT_EQ(opened.warnings[0].place, Place{gone.parent_path().string()});
    EXPECT_EQ(opened.warnings[0].headline, "Torquill.exe will start in another folder");
    EXPECT_EQ(editor.template_file_name, "Other.Sx");
}

TEST_F(FirmwareEditorTest, OpenFirmwareStartsInTheTemplateFolderWhenThere) {
    EXPECT_EQ(editor.open_firmware_folder(ws.context), ws.context.template_dir);
    std::filesystem::remove_all(ws.context.template_dir);
    EXPECT_EQ(editor.open_firmware_folder(ws.context), ws.context.exe_dir);
}

TEST_F(FirmwareEditorTest, OptionsToggleAndOutputName) {
    editor.toggle_options();
    EXPECT_TRUE(editor.options_shown);
    EXPECT_EQ(editor.options_caption(), "<< Options");
    editor.toggle_options();
    EXPECT_FALSE(editor.options_shown);
    EXPECT_EQ(editor.options_caption(), "Options >>");

    editor.show(ws.context);
    editor.set_output_name("");
    const Outcome patched = editor.patch();
    EXPECT_FALSE(patched.done);
    EXPECT_EQ(headlines(patched), Texts{"File New *.Sx Not Found,Abort Procedure"});
}

TEST(FlashWriterParameterTest, QuotedPathPilcrowAndPortIndex) {
    for (int port = 0; port < 8; ++port) {
        EXPECT_EQ(flash_writer_parameter("/p/New_Brax_Traslate.sx", port),
                  "\"/p/New_Brax_Traslate.sx\"\xC2\xB6" + std::to_string(port));
    }
}

// The text reaches the program as one argument, blanks and quotes untouched.
TEST(FlashWriterStartTest, PassesTheTextAsItIs) {
    test::FirmwareWorkspace ws;
    ws.write_flash_writer();
    const std::string text =
        "\"/a b/it's $HOME;x.sx\"\xC2\xB6"
        "7";
    ProcessLauncher launcher;
    ASSERT_TRUE(launcher.start(ws.context.exe_dir / "Torquill.exe", text, {}).done);
    EXPECT_EQ(ws.wait_for_log(), text);
    // A program that is not there is named, with the system's reason.
    const Outcome missing = launcher.start(ws.context.exe_dir / "missing", text, {});
    EXPECT_FALSE(missing.done);
    EXPECT_EQ(missing.errors.at(0).place, Place{(ws.context.exe_dir / "missing").string()});
    EXPECT_EQ(missing.errors.at(0).reason, std::strerror(ENOENT));
}

// The launcher knows a writer it started runs until the process has ended;
// the writer holds its port's file meanwhile, so that another instance of
// the program (another launcher) sees the port in use and starts nothing
// there, while another port stays free.
TEST(FlashWriterStartTest, RunningUntilTheWriterHasEnded) {
    test::FirmwareWorkspace ws;
    const std::filesystem::path writer = ws.context.exe_dir / "Torquill.exe";
    const std::filesystem::path go = ws.dir / "go";
    test::write_file(writer,
                     "#!/bin/sh\nwhile [ ! -e '" + go.string() + "' ]; do sleep 0.01; done\n");
    std::filesystem::permissions(writer, std::filesystem::perms::owner_all);
    const std::filesystem::path com1 = writer_port_hold(ws.context.exe_dir, 0);
    const std::filesystem::path com2 = writer_port_hold(ws.context.exe_dir, 1);
    ProcessLauncher launcher;
    EXPECT_FALSE(launcher.running());
    EXPECT_FALSE(port_in_use(com1));
    ASSERT_TRUE(launcher.start(writer, "x", com1).done);
    EXPECT_TRUE(launcher.running());
    EXPECT_TRUE(port_in_use(com1));
    EXPECT_FALSE(port_in_use(com2));
    EXPECT_FALSE(launcher.start(ws.dir / "missing", "x", com2).done);
    EXPECT_TRUE(launcher.running());
    ProcessLauncher other_program;
    const Outcome held = other_program.start(writer, "x", com1);
    EXPECT_FALSE(held.done);
    EXPECT_EQ(held.errors.at(0).place, Place{com1.string()});

    FirmwareEditor editor;  // of another instance of the program
    ws.write_all();
    editor.show(ws.context);
    const Outcome executed = editor.execute(ws.context);
    EXPECT_FALSE(executed.done);
    EXPECT_EQ(headlines(executed), Texts{"Torquill.exe is still running on COM1: "
                                         "wait for it to end before the next update"});
    EXPECT_FALSE(std::filesystem::exists(ws.output()));

    test::write_file(go, "");
    for (int i = 0; i < 500 && launcher.running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(launcher.running());
    EXPECT_FALSE(port_in_use(com1));
}

}  // namespace
}  // namespace fenwarp
