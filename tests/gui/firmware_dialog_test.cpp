/*
 * Qt Test GUI tests for the firmware dialog TFModifyFileSx. Each FirmwareGui builds a temporary
 * workspace holding a template of S-records, a project P with its bank files, listing and bank-set
 * record, and a shell script in the flash writer's place that records the one argument it is given
 * in a log file. The tests click the dialog's named child widgets and read the results from files,
 * from the MessageRecorder and from widget state. Execute patches the template with the bank data
 * into New_Brax_Traslate.sx in the project, appends to update.log, then starts the writer with the
 * image path and the port. A step that fails shows one message and starts no writer. cleanup
 * restores the working directory, because showing the dialog moves it into MASTER.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QtTest>
#include "core/banks/bank_files.h"
#include "core/banks/bank_set.h"
#include "core/firmware/update_log.h"

#include "gui/fenwarp_application.h"
#include "gui/firmware/TFModifyFileSx.h"
#include "gui/shell/TFFenwarpFirmWare.h"
#include "gui_test_support.h"

namespace {

// Returns an empty string when the file cannot be opened, so a missing file compares as empty.
QString readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// Creates the parent folders first; a file that cannot be opened stops the whole test run.
void writeAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

// Builds one S2 record: three address bytes, high byte first, then 32 bytes of fill. The count is
// the body length plus one, 36, written in hex as "24". The checksum is the one's complement of
// the low byte of the count plus every body byte; OR-ing in 0x100 and keeping the last two hex
// digits pads a small result such as 0x05 to "05".
QByteArray s2(quint32 address, char fill) {
    QByteArray body;
    // Shifts of 16, 8 and 0 give the three address bytes, so 0x100000 becomes 10 00 00.
    for (int shift = 16; shift >= 0; shift -= 8) body += char((address >> shift) & 0xFF);
    body += QByteArray(32, fill);
    // The count byte itself is part of the sum.
    unsigned sum = unsigned(body.size() + 1);
    for (char c : body) sum += quint8(c);
    return "S2" + QByteArray::number(body.size() + 1, 16).toUpper() + body.toHex().toUpper() +
           QByteArray::number((~sum & 0xFF) | 0x100, 16).right(2).toUpper() + "\r\n";
}

// A program folder with the template, project "P" with its bank files, and a
// stand-in flash writer that records the text it is given.
struct FirmwareGui : GuiFixture {
    // With bankOne false the record at 0x388000 is left out, and the missing-bank test shows that
    // the dialog then finds no records for bank 1.
    explicit FirmwareGui(bool bankOne = true) {
        QByteArray image = "S00F000068656C6C6F202020202000003C\r\n";
        // 3000 records of 32 bytes each, starting at 0x100000, make the template long enough for
        // the progress bar to move several times.
        for (quint32 a = 0; a < 3000; ++a) image += s2(0x100000 + 32 * a, 'x');
        if (bankOne) image += s2(0x388000, 1);
        image += s2(0x398000, 2) + "S804000000FB\r\n";
        writeAll(path("MASTER/Brax_Traslate.sx"), image);
        // The bank files, the listing and their record, as a compile leaves them.
        fenwarp::BankImages banks;
        // Each bank is filled with its own number, so a mixed-up bank would show in the bytes.
        for (int k = 1; k <= 5; ++k) banks.bank(k).fill(static_cast<std::uint8_t>(k));
        const std::filesystem::path project = path("PROJECTS/P").toStdString();
        QDir().mkpath(path("PROJECTS/P/bin"));
        fenwarp::write_bank_files(banks, project);
        fenwarp::write_bank_listing(banks, project);
        // The bank-set record is written from the same banks as the files; replacing one bank file
        // afterwards breaks that match, as the mixed-set test does.
        fenwarp::write_bank_set(project / "bin", fenwarp::bank_set_of(banks, {}));
        // The script writes to a .part file and then renames it, so the log appears only once it
        // is complete and a test waiting for it never reads half of it.
        writeAll(path("Torquill.exe"),
                 "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/t.part\"\n"
                 "mv \"$(dirname \"$0\")/t.part\" \"$(dirname \"$0\")/Torquill.log\"\n");
        // The owner needs execute permission for the script to be started as a program.
        QFile::setPermissions(path("Torquill.exe"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Makes P the current project, so the dialog reads its bank files and writes its image
        // there.
        session->workspace.set_project("P", path("PROJECTS/P").toStdString());
    }
    TFModifyFileSx* dialog() const { return windows->firmware; }
    template <typename T = QWidget>
    T* part(const char* name) const {
        T* w = dialog()->findChild<T*>(name);
        if (w == nullptr) qFatal("no component %s", name);
        return w;
    }
    QPushButton* button(const char* name) const { return part<QPushButton>(name); }
};

// Like whenModal, but waits for the dialog: Update Device lets pending events
// run once before it opens the dialog.
void onceModal(std::function<void(QDialog*)> action) {
    // Polls every 10 ms until a modal dialog is active, then stops and deletes itself, runs the
    // action, and rejects the dialog if it is still shown so that its modal loop returns.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        poll->stop();
        poll->deleteLater();
        action(dialog);
        if (dialog->isVisible()) dialog->reject();
    });
    poll->start(10);
}

// Separates the image path from the port number in the argument the writer receives.
const QString pilcrow = QString::fromUtf8("\xC2\xB6");

// The one box shown: headed by the text the dialog has always shown, then the
// place and the step that failed.
void expectOneBox(const fenwarp::MessageRecorder& messages, const QString& headline,
                  const QString& place, const QString& step) {
    QCOMPARE(messages.texts.size(), size_t(1));
    const QString text = QString::fromStdString(messages.texts[0]);
    // The place and its ": " appear only when a place is given, so the text reads headline, place,
    // then step.
    const QString where = place.isEmpty() ? QString() : place + ": ";
    QVERIFY2(text.startsWith(headline + ": " + where + step), qPrintable(text));
}

}  // namespace

class FirmwareDialogTest : public QObject {
    Q_OBJECT
  private slots:
    // Showing the dialog changes the working directory, so each test puts it back before the next
    // one runs.
    void cleanup() { QDir::setCurrent(startDir_); }
    void componentsAndCaptions_data();
    void componentsAndCaptions();
    void showingPreparesTheDialog();
    void missingTemplateIsAnErrorBox();
    void executePatchesAndLaunchesWithTheChosenPort();
    void bankWithoutRecordsIsNamedAndNotLaunched();
    void noSecondWriterWhileTheFirstRuns();
    void anUpdateThatCannotBeRecordedIsNotLaunched();
    void failedPatchDoesNotLaunch();
    void aMixedSetOfBankFilesIsRefused();
    void hiddenComponentsWorkThroughCode();
    void updateDeviceRunsEndToEndInTheDemoWorkspace();

  private:
    // Captured when the test object is created, before any dialog has moved the directory.
    QString startDir_ = QDir::currentPath();
};

void FirmwareDialogTest::componentsAndCaptions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("shown");
    const struct {
        const char *name, *caption;
        bool shown;
    } rows[] = {{"LbButton2", "Execute update firmware", true},
                {"LbButton1", "X", true},
                {"Options", "Options >>", false},
                {"DirFileBin", "Directory File Bin", false},
                {"OpenFile", "Open Firmware", false},
                {"ExeModFileSx", "Execute Modify File Sx", false},
                {"ExeUpdateFir", "Execute update firmware", false}};
    // Each row is named after its widget, which tells the rows of componentsAndCaptions apart in
    // the output.
    for (const auto& r : rows) QTest::newRow(r.name) << r.name << r.caption << r.shown;
}

void FirmwareDialogTest::componentsAndCaptions() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(bool, shown);
    FirmwareGui f;
    f.dialog()->show();
    QCOMPARE(f.dialog()->windowTitle(), QString("Generate Firmware"));
    QPushButton* b = f.button(name.toUtf8().constData());
    // The & of a keyboard mnemonic is removed before the caption is compared.
    QCOMPARE(b->text().remove('&'), caption);
    QCOMPARE(b->isVisible(), shown);
    QVERIFY(f.part<QProgressBar>("Avanzamento")->isVisible());
    auto* port = f.part<QComboBox>("cbport");
    QVERIFY(port->isVisible());
    QStringList items;
    for (int i = 0; i < port->count(); ++i) items << port->itemText(i);
    // The port box always offers COM1 to COM8, in that order.
    QCOMPARE(items, QStringList({"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"}));
    QVERIFY(!f.part("GbBank")->isVisible());
    QVERIFY(!f.part("NewFileSx")->isVisible());
    QCOMPARE(f.part<QLabel>("Label3")->text(), QString("Name new Firmware:"));
    QVERIFY(!f.part("Label3")->isVisible());
}

void FirmwareDialogTest::showingPreparesTheDialog() {
    FirmwareGui f;
    // The session's port 4 and unchecked first box are set before showing; the checks below find
    // COM1 and bank 1 checked, so showing does not keep them.
    f.session->firmware.port = 4;
    f.session->firmware.boxes[0].checked = false;
    f.dialog()->show();
    QVERIFY(f.messages.texts.empty());
    const QRect screen = f.dialog()->screen()->geometry();
    // Centred across the screen, while vertically the dialog sits one full height above the middle
    // rather than half.
    QCOMPARE(f.dialog()->pos(), QPoint(screen.width() / 2 - f.dialog()->width() / 2,
                                       screen.height() / 2 - f.dialog()->height()));
    for (int k = 1; k <= 5; ++k) {
        auto* box = f.part<QCheckBox>(qPrintable(QString("Cbbank%1").arg(k)));
        QCOMPARE(box->text(), QString("Bank %1").arg(k));
        // Only Bank 1 and Bank 2 are shown in this fixture; the group box is hidden, so visibility
        // is checked relative to it.
        QCOMPARE(box->isVisibleTo(f.part("GbBank")), k <= 2);
        if (k <= 2) QVERIFY(box->isChecked());
    }
    QCOMPARE(f.part<QComboBox>("cbport")->currentText(), QString("COM1"));
    QCOMPARE(f.part<QProgressBar>("Avanzamento")->value(), 0);
    QVERIFY(f.button("LbButton2")->isEnabled());
    QCOMPARE(f.part<QLineEdit>("NewFileSx")->text(), QString("New_Brax_Traslate.sx"));
    QCOMPARE(QDir::current().canonicalPath(), QDir(f.path("MASTER")).canonicalPath());
}

void FirmwareDialogTest::missingTemplateIsAnErrorBox() {
    FirmwareGui f;
    // Without the template, showing alone already produces the error.
    QFile::remove(f.path("MASTER/Brax_Traslate.sx"));
    f.dialog()->show();
    expectOneBox(f.messages, "Error file Brax_Traslate.sx not found",
                 f.path("MASTER/Brax_Traslate.sx"), "taking the template");
    QCOMPARE(f.messages.kinds, std::vector<fenwarp::MessageKind>{fenwarp::MessageKind::Error});
    // With no template Execute is disabled, so no patch can be tried.
    QVERIFY(!f.button("LbButton2")->isEnabled());
}

void FirmwareDialogTest::executePatchesAndLaunchesWithTheChosenPort() {
    FirmwareGui f;
    f.dialog()->show();
    // Index 2 is COM3, as update.log and the writer's argument show below.
    f.part<QComboBox>("cbport")->setCurrentIndex(2);
    auto* bar = f.part<QProgressBar>("Avanzamento");
    QList<int> values;
    // Records every value the bar takes during the run.
    connect(bar, &QProgressBar::valueChanged, bar, [&](int v) { values << v; });
    f.button("LbButton2")->click();

    QVERIFY(f.messages.texts.empty());
    const QString output = f.path("PROJECTS/P/New_Brax_Traslate.sx");
    // The patched image still holds the template's first data record.
    QVERIFY(readAll(output).contains(QString(s2(0x100000, 'x'))));
    // Only the image and update.log land in the project folder, and no Bin.sx is left in bin.
    QCOMPARE(QDir(f.path("PROJECTS/P")).entryList(QDir::Files),
             (QStringList{"New_Brax_Traslate.sx", "update.log"}));
    QVERIFY(!QFile::exists(f.path("PROJECTS/P/bin/Bin.sx")));
    QVERIFY(readAll(f.path("PROJECTS/P/update.log")).contains("\"port\":\"COM3\""));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(f.path("Torquill.log")), 5000);
    // The writer received the quoted image path, the separator, and the port's index, 2.
    QCOMPARE(readAll(f.path("Torquill.log")), "\"" + output + "\"" + pilcrow + "2");
    // The bar moved through the one pass over the template and ended full.
    QVERIFY(values.size() > 3);
    QCOMPARE(bar->value(), bar->maximum());
    // The bar's maximum is the template's size in bytes and it ends full, so progress follows
    // bytes read.
    QCOMPARE(bar->maximum(), int(QFileInfo(f.path("MASTER/Brax_Traslate.sx")).size()));
    QVERIFY(f.button("ExeModFileSx")->isEnabled());

    // What was done stands in the dialog, to read and copy: the image, its
    // size, the banks, its digest, the port and the time update.log records.
    auto* result = f.part<QPlainTextEdit>("Result");
    QVERIFY(result->isVisible());
    QVERIFY(result->isReadOnly());
    QVERIFY(result->textInteractionFlags() & Qt::TextSelectableByMouse);
    const QByteArray image = readFile(output);
    const QString time = QString::fromStdString(
        fenwarp::read_update_log(f.path("PROJECTS/P").toStdString()).back().time);
    QCOMPARE(result->toPlainText(),
             "Done.\nImage: " + output + "\nSize: " + QString::number(image.size()) +
                 " bytes\nBanks spliced: Bank 1 and Bank 2\nSHA-256: " +
                 QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex().left(12) +
                 "\nFlash writer: Torquill.exe started on COM3 at " + time + "\n");
    // The next showing starts with none.
    f.dialog()->hide();
    f.dialog()->show();
    QCOMPARE(result->toPlainText(), QString());
}

// An image without bank 1 must not reach the device: the box turns red, a
// message names the bank, and the flash writer is not started.
void FirmwareDialogTest::bankWithoutRecordsIsNamedAndNotLaunched() {
    FirmwareGui f(false);
    f.dialog()->show();
    f.button("LbButton2")->click();
    QVERIFY(f.part("Cbbank1")->styleSheet().contains("red"));
    QVERIFY(!f.part("Cbbank2")->styleSheet().contains("red"));
    // The image is still written; only the launch is held back.
    QVERIFY(QFile::exists(f.path("PROJECTS/P/New_Brax_Traslate.sx")));
    QCOMPARE(f.messages.texts.size(), size_t(1));
    QVERIFY2(QString::fromStdString(f.messages.texts[0]).startsWith("Bank 1 is missing"),
             f.messages.texts[0].c_str());
    // Gives a writer started by mistake time to write its log before checking that none exists.
    QTest::qWait(200);
    QVERIFY(!QFile::exists(f.path("Torquill.log")));
    f.dialog()->hide();
    f.dialog()->show();
    QVERIFY(!f.part("Cbbank1")->styleSheet().contains("red"));
}

// A second Execute while the writer the first one started still runs starts
// no other on the port, and says so; once that writer has ended, Execute
// starts the next.
void FirmwareDialogTest::noSecondWriterWhileTheFirstRuns() {
    FirmwareGui f;
    // A writer that runs until "go" appears (ten seconds at most).
    writeAll(f.path("Torquill.exe"),
             "#!/bin/sh\nd=\"$(dirname \"$0\")\"\ni=0\n"
             "while [ ! -e \"$d/go\" ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done\n"
             "printf '%s\\n' \"$1\" >> \"$d/Torquill.log\"\n");
    // Writing go in the destructor ends the waiting writer even when a failed check leaves the
    // test early.
    struct Release {
        QString go;
        ~Release() { writeAll(go, ""); }
    } release{f.path("go")};
    f.dialog()->show();
    f.button("LbButton2")->click();
    QVERIFY(f.messages.texts.empty());
    QVERIFY(f.session->firmware.launcher->running());
    // The second click comes while the first writer still waits for go.
    f.button("LbButton2")->click();
    expectOneBox(f.messages,
                 "Torquill.exe is still running on COM1: wait for it to end before the next update",
                 f.path("Torquill.exe"), "starting the writer");
    writeAll(f.path("go"), "");
    QTRY_VERIFY_WITH_TIMEOUT(!f.session->firmware.launcher->running(), 5000);
    // One line: the refused second click started nothing.
    QCOMPARE(readAll(f.path("Torquill.log")).count('\n'), 1);
    // With the writer ended, a third click starts one and adds no message.
    f.button("LbButton2")->click();
    QCOMPARE(f.messages.texts.size(), size_t(1));
    QTRY_COMPARE_WITH_TIMEOUT(readAll(f.path("Torquill.log")).count('\n'), 2, 5000);
}

// The update.log line goes before the launch: when it cannot be written the
// writer is not started, and the message says why.
void FirmwareDialogTest::anUpdateThatCannotBeRecordedIsNotLaunched() {
    FirmwareGui f;
    // A folder in update.log's place makes writing the log fail.
    QDir().mkpath(f.path("PROJECTS/P/update.log"));
    f.dialog()->show();
    QTest::mouseClick(f.button("LbButton2"), Qt::LeftButton);
    QCOMPARE(f.messages.texts.size(), size_t(1));
    const QString text = QString::fromStdString(f.messages.texts[0]);
    QVERIFY2(text.startsWith("Cannot write file " + f.path("PROJECTS/P/update.log")),
             qPrintable(text));
    QVERIFY2(text.contains("Torquill.exe was not started"), qPrintable(text));
    QTest::qWait(200);
    QVERIFY(!QFile::exists(f.path("Torquill.log")));
}

// An image of an earlier run is still there; it must not be sent.
void FirmwareDialogTest::failedPatchDoesNotLaunch() {
    FirmwareGui f;
    writeAll(f.path("PROJECTS/P/New_Brax_Traslate.sx"), "an earlier run's image");
    // With bin gone there are no bank files to read, while the earlier image stays in the project.
    QDir(f.path("PROJECTS/P/bin")).removeRecursively();
    f.dialog()->show();
    f.button("LbButton2")->click();
    // No showing found a bin folder: there is none to name.
    expectOneBox(f.messages, "Directory Bin Not Found,Abort Procedure", "",
                 "reading the bank files: no bank folder was found or chosen");
    // The result text states that nothing was done, that the writer was not started, and the step
    // that failed.
    QCOMPARE(f.part<QPlainTextEdit>("Result")->toPlainText(),
             QString("Not done.\nFlash writer: Torquill.exe not started\n"
                     "Failed at reading the bank files: Directory Bin Not Found,Abort Procedure: "
                     "no bank folder was found or chosen\n"));
    QTest::qWait(200);
    QVERIFY(!QFile::exists(f.path("Torquill.log")));
}

// Bank files of two compiles (bank 1 of another compile copied in, as a
// compile killed part way leaves them) are not patched: the message says to
// run Update Device again and the flash writer is not started.
void FirmwareDialogTest::aMixedSetOfBankFilesIsRefused() {
    FirmwareGui f;
    // bank1.bin is replaced by 16384 bytes of 9, so it no longer matches the bank-set record the
    // fixture wrote.
    writeAll(f.path("PROJECTS/P/bin/bank1.bin"), QByteArray(16384, char(9)));
    f.dialog()->show();
    f.button("LbButton2")->click();
    QCOMPARE(f.messages.texts.size(), size_t(1));
    QVERIFY2(QString::fromStdString(f.messages.texts[0]).contains("run Update Device again"),
             f.messages.texts[0].c_str());
    // Unlike a missing bank, a mixed set stops before any image is written.
    QVERIFY(!QFile::exists(f.path("PROJECTS/P/New_Brax_Traslate.sx")));
    QTest::qWait(200);
    QVERIFY(!QFile::exists(f.path("Torquill.log")));
}

void FirmwareDialogTest::hiddenComponentsWorkThroughCode() {
    FirmwareGui f;
    f.dialog()->show();
    // Options shows the bank group and the hidden buttons, and its caption flips to "<< Options".
    f.button("Options")->click();
    QVERIFY(f.part("GbBank")->isVisible());
    QVERIFY(f.part("DirFileBin")->isVisible());
    QCOMPARE(f.button("Options")->text().remove('&'), QString("<< Options"));

    QString title, root;
    // The folder picker is replaced by a lambda that records the title and start folder and
    // answers with PROJECTS/P/other.
    f.dialog()->setFolderPicker([&](QWidget*, const QString& t, const QString& r, const QString&) {
        title = t;
        root = r;
        return std::optional<QString>(f.path("PROJECTS/P/other"));
    });
    f.button("DirFileBin")->click();
    QCOMPARE(title, QString("Select Directory Bin"));
    QCOMPARE(root, f.path("PROJECTS/P"));
    QCOMPARE(QString::fromStdString(f.session->firmware.bank_dir.string()),
             f.path("PROJECTS/P/other"));
    f.button("Options")->click();
    QVERIFY(!f.part("GbBank")->isVisible());

    QString start, filter;
    // Other.Sx holds only an end record, so it has no data records for any bank.
    writeAll(f.path("elsewhere/Other.Sx"), "S9030000FC\r\n");
    // The open dialog is replaced likewise, recording the start folder and filter it is given.
    f.dialog()->setOpenDialogSx([&](QWidget*, const QString& dir, const QString& fl) {
        start = dir;
        filter = fl;
        return std::optional<QString>(f.path("elsewhere/Other.Sx"));
    });
    f.button("OpenFile")->click();
    QCOMPARE(start, f.path("MASTER"));
    QCOMPARE(filter, QString("File Sx (*.Sx)"));
    // The new image's name is "New_" followed by the chosen template's file name.
    QCOMPARE(f.part<QLineEdit>("NewFileSx")->text(), QString("New_Other.Sx"));

    f.part<QLineEdit>("NewFileSx")->setText("Mine.sx");
    // The bank folder is pointed back at bin, since the picker above moved it to a folder that
    // does not exist.
    f.session->firmware.bank_dir = f.path("PROJECTS/P/bin").toStdString();
    // Modify File Sx writes the image and marks the empty bank, but does not start the writer.
    f.button("ExeModFileSx")->click();
    QVERIFY(QFile::exists(f.path("PROJECTS/P/Mine.sx")));
    QVERIFY(f.part("Cbbank1")->styleSheet().contains("red"));  // Other.Sx has no records
    QVERIFY(!QFile::exists(f.path("Torquill.log")));
    // Update Firmware alone starts the writer, with the last image and port index 0.
    f.button("ExeUpdateFir")->click();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(f.path("Torquill.log")), 5000);
    QVERIFY(readAll(f.path("Torquill.log")).endsWith("Mine.sx\"" + pilcrow + "0"));
}

// The demo's own pieces: its example project, the synthetic template made by
// its script and the stand-in flash writer, driven from the main window.
void FirmwareDialogTest::updateDeviceRunsEndToEndInTheDemoWorkspace() {
    // The demo template is made by a Python script, so without python3 the test is skipped rather
    // than failed.
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty()) QSKIP("python3 is needed to make the demo template");
    const QString demo = QString(FENWARP_TEST_SOURCE_DIR) + "/../demo";
    GuiFixture f;
    QCOMPARE(
        QProcess::execute(python, {demo + "/make_template.py", f.path("MASTER/Brax_Traslate.sx")}),
        0);
    QFile::copy(demo + "/program/Torquill.exe", f.path("Torquill.exe"));
    QDir().mkpath(f.path("PROJECTS/Example/bin"));
    for (const QString& name : QDir(demo + "/PROJECTS/Example").entryList(QDir::Files)) {
        QFile::copy(demo + "/PROJECTS/Example/" + name, f.path("PROJECTS/Example/" + name));
    }
    f.session->workspace.set_project("Example", f.path("PROJECTS/Example").toStdString());

    bool opened = false;
    // Inside the dialog opened by Update Device, clicks Execute and then the close button.
    onceModal([&](QDialog* d) {
        opened = d->objectName() == "TFModifyFileSx";
        QVERIFY(QFile::exists(f.path("PROJECTS/Example/bin/bank2.bin")));
        d->findChild<QPushButton*>("LbButton2")->click();
        d->findChild<QPushButton*>("LbButton1")->click();
    });
    // The main window's CreateBin button opens the firmware dialog, which the action above drives.
    f.windows->main->findChild<QPushButton*>("CreateBin")->click();
    QVERIFY(opened);
    QVERIFY(f.messages.texts.empty());
    const QString output = f.path("PROJECTS/Example/New_Brax_Traslate.sx");
    QVERIFY(QFile::exists(output));
    QVERIFY(!QFile::exists(f.path("PROJECTS/Example/bin/Bin.sx")));
    for (const QString& name : QDir(f.path("PROJECTS/Example")).entryList(QDir::Files)) {
        QVERIFY2(!name.startsWith(QString::fromUtf8("\xC2\xB0")), qPrintable(name));
    }
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(f.path("Torquill.log")), 5000);
    // The demo's writer ends its log line with a line break, and the port passed is index 0.
    QTRY_COMPARE_WITH_TIMEOUT(readAll(f.path("Torquill.log")),
                              "\"" + output + "\"" + pilcrow + "0\n", 5000);
}

// runGuiTest from the test support sets up the application and runs the FirmwareDialogTest slots.
int main(int argc, char** argv) {
    return runGuiTest<FirmwareDialogTest>(argc, argv);
}

#include "firmware_dialog_test.moc"
