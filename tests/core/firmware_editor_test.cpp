#include "core/firmware/firmware_editor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "../fixtures/firmware_images.h"
#include "core/firmware/flash_writer.h"
#include "core/firmware/update_log.h"
#include "core/sha256.h"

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
    MessageRecorder messages;
};

TEST_F(FirmwareEditorTest, ShowingPreparesTheDialog) {
    editor.boxes[2].checked = true;
    editor.boxes[0].red = true;
    editor.port = 5;
    editor.progress.value = 40;
    editor.toggle_options();
    editor.show(ws.context, messages);

    EXPECT_TRUE(messages.texts.empty());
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

TEST_F(FirmwareEditorTest, MissingTemplateIsAnErrorBoxAndExecuteStaysOff) {
    std::filesystem::remove(ws.template_file());
    editor.show(ws.context, messages);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Error file Brax_Traslate.sx not found"});
    EXPECT_EQ(messages.kinds, std::vector<MessageKind>{MessageKind::Error});
    EXPECT_FALSE(editor.execute_enabled);
}

// The bank folder of an earlier showing stays when the project has none.
TEST_F(FirmwareEditorTest, BankFolderKeptWhenTheProjectHasNone) {
    editor.show(ws.context, messages);
    const auto first_bin = ws.bin();
    ws.context.project_dir = ws.context.projects_dir / "Other";
    std::filesystem::create_directories(ws.context.project_dir);
    editor.show(ws.context, messages);
    EXPECT_EQ(editor.bank_dir, first_bin);
    EXPECT_EQ(editor.output_dir, ws.context.project_dir);
}

TEST_F(FirmwareEditorTest, ExecutePatchesThenStartsTheFlashWriter) {
    editor.show(ws.context, messages);
    editor.port = 2;  // "COM3"
    EXPECT_TRUE(editor.execute(ws.context, messages));
    EXPECT_TRUE(messages.texts.empty());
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
    editor.show(ws.context, messages);
    test::write_file(ws.output(), "an earlier run's image");
    std::filesystem::remove(ws.bin() / "bank1.bin");
    EXPECT_FALSE(editor.execute(ws.context, messages));
    EXPECT_EQ(messages.texts, std::vector<std::string>{"File bank1.bin Not Found,Abort Procedure"});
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
        ws.write_template(records + "S9030000FC\r\n");
        editor.show(ws.context, messages);
        messages.clear();
        EXPECT_FALSE(editor.execute(ws.context, messages)) << named;
        EXPECT_TRUE(editor.image_made) << named;
        ASSERT_EQ(messages.texts.size(), 1u) << named;
        EXPECT_EQ(messages.texts[0].rfind(named, 0), 0u) << messages.texts[0];
        EXPECT_NE(messages.texts[0].find("Torquill.exe was not started"), std::string::npos);
        EXPECT_TRUE(started.empty()) << named;
    }
    const std::vector<UpdateRecord> records = read_update_log(ws.context.project_dir);
    ASSERT_EQ(records.size(), cases.size());
    for (const UpdateRecord& record : records) EXPECT_FALSE(record.port);
    ws.write_template(bank_1 + bank_2 + "S9030000FC\r\n");
    messages.clear();
    EXPECT_TRUE(editor.execute(ws.context, messages));
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(started.size(), 1u);
}

// The update.log line goes before the flash writer is started: a writer
// never takes an image to a device without its record. When the line cannot
// be written the writer is not started and the message says why; when the
// writer cannot be started its line loses the port again.
TEST_F(FirmwareEditorTest, TheUpdateIsRecordedBeforeTheWriterStarts) {
    record_starts();
    editor.show(ws.context, messages);
    editor.port = 2;
    std::optional<UpdateRecord> seen_at_start;
    launcher->on_start = [&] {
        const std::vector<UpdateRecord> records = read_update_log(ws.context.project_dir);
        if (!records.empty()) seen_at_start = records.back();
    };
    ASSERT_TRUE(editor.execute(ws.context, messages));
    ASSERT_TRUE(seen_at_start);
    EXPECT_EQ(seen_at_start->port, std::optional<std::string>("COM3"));
    EXPECT_EQ(seen_at_start->image_sha256, sha256_hex(test::read_file(ws.output())));
    launcher->on_start = nullptr;

    launcher->refuse = true;
    EXPECT_FALSE(editor.execute(ws.context, messages));
    EXPECT_EQ(messages.texts,
              std::vector<std::string>{"Torquill.exe could not be started, Procedure Aborted"});
    std::vector<UpdateRecord> records = read_update_log(ws.context.project_dir);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_FALSE(records[1].port);
    EXPECT_EQ(records[1].image_sha256, records[0].image_sha256);
    launcher->refuse = false;
    messages.clear();

    const std::filesystem::path log = ws.context.project_dir / "update.log";
    std::filesystem::rename(log, ws.dir / "kept.log");
    std::filesystem::create_directory(log);  // a folder where the log goes
    bool started_now = true;
    EXPECT_NO_THROW(started_now = editor.execute(ws.context, messages));
    EXPECT_FALSE(started_now);
    EXPECT_EQ(started.size(), 1u);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0].rfind("Cannot write file " + log.string(), 0), 0u)
        << messages.texts[0];
    EXPECT_NE(messages.texts[0].find("Torquill.exe was not started"), std::string::npos);
}

// While a writer started here still runs, Execute starts no other on the
// port: it says so and touches neither the image nor update.log; nor does
// the launch alone. Once the writer has ended, Execute goes on.
TEST_F(FirmwareEditorTest, NoSecondWriterWhileOneRuns) {
    record_starts();
    editor.show(ws.context, messages);
    ASSERT_TRUE(editor.execute(ws.context, messages));
    const std::string image = test::read_file(ws.output());
    test::write_file(ws.output(), "the image the writer reads");
    launcher->still_running = true;
    const std::string running = "Torquill.exe is still running: wait for it to end";
    EXPECT_FALSE(editor.execute(ws.context, messages));
    EXPECT_FALSE(editor.launch(ws.context, messages));
    ASSERT_EQ(messages.texts.size(), 2u);
    for (const std::string& text : messages.texts) EXPECT_EQ(text.rfind(running, 0), 0u) << text;
    EXPECT_EQ(started.size(), 1u);
    EXPECT_EQ(test::read_file(ws.output()), "the image the writer reads");
    EXPECT_EQ(read_update_log(ws.context.project_dir).size(), 1u);
    launcher->still_running = false;
    messages.clear();
    EXPECT_TRUE(editor.execute(ws.context, messages));
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(started.size(), 2u);
    EXPECT_EQ(test::read_file(ws.output()), image);
}

// Every patch that made an image adds one line to update.log; the port stands
// there only when the writer was started.
TEST_F(FirmwareEditorTest, EachImageMadeIsRecordedOnce) {
    record_starts();
    test::write_file(ws.context.project_dir / "sdo.xml", "<sdo/>");
    editor.show(ws.context, messages);
    ASSERT_TRUE(editor.patch(messages));
    editor.port = 4;
    ASSERT_TRUE(editor.execute(ws.context, messages));
    std::filesystem::remove(ws.bin() / "bank2.bin");
    EXPECT_FALSE(editor.patch(messages));
    const std::vector<UpdateRecord> records = read_update_log(ws.context.project_dir);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_FALSE(records[0].port);
    EXPECT_EQ(records[1].port, std::optional<std::string>("COM5"));
    EXPECT_EQ(records[1].banks, (std::vector<int>{1, 2}));
    EXPECT_EQ(records[1].image_sha256, sha256_hex(test::read_file(ws.output())));
    EXPECT_EQ(records[1].template_sha256, sha256_hex(test::small_template()));
    EXPECT_EQ(records[1].template_path, ws.template_file().string());
    ASSERT_EQ(records[1].files.size(), 11u);
    std::map<std::string, std::string> digests(records[1].files.begin(), records[1].files.end());
    EXPECT_EQ(digests["sdo.xml"], sha256_hex("<sdo/>"));
    EXPECT_EQ(digests["bank1.bin"], sha256_hex(test::bank_bytes(1)));
    EXPECT_EQ(digests["pargen.xml"], "");
    EXPECT_NE(records[1].time.find('T'), std::string::npos);
    EXPECT_EQ(records[1].time.back(), 'Z');
    // The template was written a moment ago: its stamp is not yet a key.
    EXPECT_EQ(records[1].template_stamp, "");
}

// The template's digest is hashed once and then taken from update.log while
// the file keeps its stamp; any change to the file makes it hashed again.
TEST_F(FirmwareEditorTest, TemplateDigestIsReusedWhileTheFileKeepsItsStamp) {
    editor.template_settle = std::chrono::seconds(0);
    editor.show(ws.context, messages);
    ASSERT_TRUE(editor.patch(messages));
    const std::filesystem::path log = ws.context.project_dir / "update.log";
    const std::string real = sha256_hex(test::small_template());
    std::string text = test::read_file(log);
    ASSERT_NE(text.find(real), std::string::npos);
    ASSERT_NE(read_update_log(ws.context.project_dir)[0].template_stamp, "");
    // A digest only the log knows shows it was taken over, not hashed again.
    const std::string marked(64, 'a');
    text.replace(text.find(real), real.size(), marked);
    test::write_file(log, text);
    ASSERT_TRUE(editor.patch(messages));
    const std::string second_image = test::read_file(ws.output());
    // Rewritten in place: the same inode, and a change time that a coarse
    // clock may not move within the test, but a new size.
    std::string changed = test::small_template() + "S5030000FC\r\n";
    ws.write_template(changed);
    ASSERT_TRUE(editor.patch(messages));
    ws.write_template(test::small_template());
    editor.template_settle = std::chrono::hours(1);
    ASSERT_TRUE(editor.patch(messages));
    const std::vector<UpdateRecord> records = read_update_log(ws.context.project_dir);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[1].template_sha256, marked);
    // With the template's layout and the state of its beginning, the second
    // image's digest was taken from the bank area on.
    ASSERT_TRUE(records[0].template_layout);
    ASSERT_TRUE(records[0].template_prefix);
    EXPECT_EQ(records[1].template_layout, records[0].template_layout);
    EXPECT_EQ(records[1].template_prefix, records[0].template_prefix);
    EXPECT_EQ(records[1].image_sha256, sha256_hex(second_image));
    EXPECT_EQ(records[2].template_sha256, sha256_hex(changed));
    EXPECT_EQ(records[3].template_sha256, real);
    EXPECT_EQ(records[3].template_stamp, "");
    EXPECT_EQ(records[3].image_sha256, sha256_hex(test::read_file(ws.output())));
}

// Only the newest record of the same template counts, and only the end of a
// long log is read.
TEST(UpdateLogTest, LastTemplateDigestIsTheNewestOfThatTemplate) {
    test::TempDir dir;
    const auto line = [](const std::string& path, const std::string& stamp, char digit) {
        UpdateRecord record;
        record.template_path = path;
        record.template_stamp = stamp;
        record.template_sha256 = std::string(64, digit);
        return update_log_line(record);
    };
    std::string text = "not a record\n";
    for (int i = 0; i < 2000; ++i) text += line("/m/other.sx", "9", '0');
    EXPECT_FALSE(last_template_digest(dir.path(), "/m/t.sx"));
    test::write_file(dir.path() / "update.log", text);
    EXPECT_FALSE(last_template_digest(dir.path(), "/m/t.sx"));
    text += line("/m/t.sx", "1:2:3:4:5", 'b') + line("/m/other.sx", "9", 'c');
    test::write_file(dir.path() / "update.log", text);
    const std::optional<KnownDigest> known = last_template_digest(dir.path(), "/m/t.sx");
    ASSERT_TRUE(known);
    EXPECT_EQ(known->stamp, "1:2:3:4:5");
    EXPECT_EQ(known->sha256, std::string(64, 'b'));
    test::write_file(dir.path() / "update.log", text + line("/m/t.sx", "", 'd'));
    EXPECT_FALSE(last_template_digest(dir.path(), "/m/t.sx"));
}

// The line of a writer that did not start loses its port only while it is
// the log's last: a line appended meanwhile by another update stays as it is,
// and so does a log that is a link.
TEST(UpdateLogTest, TheLastLineIsReplacedOnlyWhileItIsTheLast) {
    test::TempDir dir;
    const std::string older = "{\"time\":\"1\"}\n", sent = "{\"port\":\"COM1\"}\n";
    const std::string unsent = "{\"port\":null}\n", other = "{\"time\":\"2\"}\n";
    EXPECT_FALSE(replace_last_update_log_line(dir.path(), sent, unsent));
    test::write_file(dir.path() / "update.log", older + sent);
    EXPECT_TRUE(replace_last_update_log_line(dir.path(), sent, unsent));
    EXPECT_EQ(test::read_file(dir.path() / "update.log"), older + unsent);
    test::write_file(dir.path() / "update.log", sent + other);
    EXPECT_FALSE(replace_last_update_log_line(dir.path(), sent, unsent));
    EXPECT_EQ(test::read_file(dir.path() / "update.log"), sent + other);
    test::write_file(dir / "elsewhere.log", older + sent);
    std::filesystem::remove(dir.path() / "update.log");
    std::filesystem::create_symlink(dir / "elsewhere.log", dir.path() / "update.log");
    EXPECT_FALSE(replace_last_update_log_line(dir.path(), sent, unsent));
    EXPECT_EQ(test::read_file(dir / "elsewhere.log"), older + sent);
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

// The state of the template's beginning and its layout go through the log
// and back, sealed with the template's path and stamp: a line whose sealed
// fields were edited or damaged gives neither (a patch then reads the
// template whole), and still gives the digest.
TEST(UpdateLogTest, KeepsTheTemplatesBeginningAndLayoutUnderASeal) {
    test::TempDir dir;
    UpdateRecord record;
    record.template_path = "/m/t.sx";
    record.template_stamp = "1:2:3:4:5";
    record.template_sha256 = std::string(64, 'b');
    Sha256 head;
    head.update(std::string(128, 'x'));
    record.template_prefix = head.midstate();
    record.template_layout = TemplateLayout{130, 9000, 3, false, true};
    const std::string line = update_log_line(record);
    test::write_file(dir.path() / "update.log", line);
    std::optional<KnownDigest> known = last_template_digest(dir.path(), "/m/t.sx");
    ASSERT_TRUE(known);
    EXPECT_EQ(known->prefix, record.template_prefix);
    EXPECT_EQ(known->layout, record.template_layout);
    const std::vector<std::pair<std::string, std::string>> edits = {
        {"\"begin\":130", "\"begin\":131"},
        {"\"lines_before\":3", "\"lines_before\":2"},
        {"\"end_after\":true", "\"end_after\":false"},
        {"\"bytes\":128", "\"bytes\":192"},
        {"\"stamp\":\"1:2:3:4:5\"", "\"stamp\":\"1:2:3:4:6\""},
        {"\"seal\":\"", "\"seal\":\"0"},
    };
    for (const auto& [from, to] : edits) {
        std::string edited = line;
        ASSERT_NE(edited.find(from), std::string::npos) << from;
        edited.replace(edited.find(from), from.size(), to);
        const UpdateRecord back = update_record_of(edited);
        EXPECT_FALSE(back.template_prefix) << to;
        EXPECT_FALSE(back.template_layout) << to;
        EXPECT_EQ(back.template_sha256, record.template_sha256) << to;
    }
}

// With no project the dialog's execute touches nothing.
TEST_F(FirmwareEditorTest, NoProjectNoPatch) {
    record_starts();
    ws.context.project_dir.clear();
    editor.show(ws.context, messages);
    messages.clear();
    EXPECT_FALSE(editor.execute(ws.context, messages));
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Project not valid"});
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(std::filesystem::exists("/New_Brax_Traslate.sx"));
    EXPECT_FALSE(std::filesystem::exists("/update.log"));
}

// A project without "bin" in a run that never found one: nothing made, nothing started.
TEST_F(FirmwareEditorTest, ProjectWithoutBinFolder) {
    record_starts();
    std::filesystem::remove_all(ws.bin());
    editor.show(ws.context, messages);
    EXPECT_FALSE(editor.execute(ws.context, messages));
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Directory Bin Not Found,Abort Procedure"});
    EXPECT_FALSE(std::filesystem::exists(ws.output()));
    EXPECT_TRUE(started.empty());
}

TEST_F(FirmwareEditorTest, BankWithoutRecordsTurnsItsBoxRed) {
    ws.write_template("S9030000FC\r\n");
    editor.show(ws.context, messages);
    EXPECT_TRUE(editor.patch(messages));
    EXPECT_TRUE(editor.boxes[0].red);
    EXPECT_TRUE(editor.boxes[1].red);
    editor.show(ws.context, messages);
    EXPECT_FALSE(editor.boxes[0].red);
}

TEST_F(FirmwareEditorTest, LaunchAloneChecksItsFiles) {
    editor.show(ws.context, messages);
    EXPECT_FALSE(editor.launch(ws.context, messages));
    EXPECT_EQ(messages.texts, std::vector<std::string>{"File *.Sx Not Found,Abort Procedure"});
    messages.clear();
    test::write_file(ws.output(), "image");
    std::filesystem::remove(ws.context.exe_dir / "Torquill.exe");
    EXPECT_FALSE(editor.launch(ws.context, messages));
    EXPECT_EQ(messages.texts,
              std::vector<std::string>{"Torquill.exe Not Found, Procedure Aborted"});
}

TEST_F(FirmwareEditorTest, OpenFirmwareTakesAnotherTemplate) {
    editor.show(ws.context, messages);
    const auto other = ws.dir / "elsewhere" / "Other.Sx";
    std::filesystem::create_directories(other.parent_path());
    test::write_file(other, test::small_template());
    editor.execute_enabled = false;
    editor.open_firmware(ws.context, other);
    EXPECT_EQ(editor.template_file_name, "Other.Sx");
    EXPECT_EQ(editor.output_name, "New_Other.Sx");
    EXPECT_TRUE(editor.execute_enabled);
    EXPECT_TRUE(editor.patch(messages));
    EXPECT_TRUE(std::filesystem::exists(ws.context.project_dir / "New_Other.Sx"));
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

    editor.show(ws.context, messages);
    editor.set_output_name("");
    EXPECT_FALSE(editor.patch(messages));
    EXPECT_EQ(messages.texts, std::vector<std::string>{"File New *.Sx Not Found,Abort Procedure"});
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
    ASSERT_TRUE(launcher.start(ws.context.exe_dir / "Torquill.exe", text));
    EXPECT_EQ(ws.wait_for_log(), text);
    EXPECT_FALSE(launcher.start(ws.context.exe_dir / "missing", text));
}

// The launcher knows a writer it started runs until the process has ended.
TEST(FlashWriterStartTest, RunningUntilTheWriterHasEnded) {
    test::FirmwareWorkspace ws;
    const std::filesystem::path writer = ws.context.exe_dir / "Torquill.exe";
    const std::filesystem::path go = ws.dir / "go";
    test::write_file(writer,
                     "#!/bin/sh\nwhile [ ! -e '" + go.string() + "' ]; do sleep 0.01; done\n");
    std::filesystem::permissions(writer, std::filesystem::perms::owner_all);
    ProcessLauncher launcher;
    EXPECT_FALSE(launcher.running());
    ASSERT_TRUE(launcher.start(writer, "x"));
    EXPECT_TRUE(launcher.running());
    EXPECT_FALSE(launcher.start(ws.dir / "missing", "x"));
    EXPECT_TRUE(launcher.running());
    test::write_file(go, "");
    for (int i = 0; i < 500 && launcher.running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(launcher.running());
}

}  // namespace
}  // namespace fenwarp
