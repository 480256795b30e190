// The main window's ways to look at a project without changing it: the EMCY
// word and stored PDO editors beside the others, Check project, History and
// Compare with image.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include "core/firmware/update_log.h"
#include "core/sha256.h"
#include "gui/shell/TFCompare.h"
#include "gui/shell/TFFenwarpFirmWare.h"
#include "gui_test_support.h"

namespace {

// The communication-settings document every project gets. The history test hashes this same text,
// so the pargen.xml entry in both log records matches the file on disk.
const char* const pargen_xml =
    "<ParametriGenerali><idA>5</idA><BoudA>250</BoudA><idB>1</idB><BoudB>500</BoudB>"
    "<timeoutsdo>1000</timeoutsdo><baudmodbus>0</baudmodbus><parity>0</parity>"
    "<ser>0</ser><devid>0</devid></ParametriGenerali>";

// Builds two SDO rows. The first is fixed at IndexA 0x2100. The second row's IndexA and nbyteB
// come from the arguments, with nbyteB defaulting to "2". The tests pass "0x2000" for the
// baseline, nbyteB "9" for a finding, and "0x2001" for a one-field change.
QByteArray sdoXml(const char* secondIndex, const char* secondBytes = "2") {
    return QByteArray(
               "<sdo><row conf=\"16\" IndexA=\"0x2100\" SubindexA=\"1\" devIDB=\"5\" "
               "IndexB=\"0x6000\" SubindexB=\"2\" nbyteB=\"2\" mnemonico=\"m\"/>"
               "<row conf=\"16\" IndexA=\"") +
           secondIndex +
           "\" SubindexA=\"3\" devIDB=\"5\" IndexB=\"0x6001\" SubindexB=\"2\" "
           "nbyteB=\"" +
           secondBytes + "\" mnemonico=\"n\"/></sdo>";
}

// Builds one S2 record line: a three-byte address, then 32 copies of fill, then a count and a
// checksum. The count is body size plus one: 3 + 32 + 1 = 36, written as "24".
QByteArray s2(quint32 address, char fill) {
    QByteArray body;
    // Shifts of 16, 8 and 0 write the address high byte first, so 0x388000 becomes the bytes 38 80
    // 00.
    for (int shift = 16; shift >= 0; shift -= 8) body += char((address >> shift) & 0xFF);
    body += QByteArray(32, fill);
    // The checksum starts from the count byte and then adds every body byte.
    unsigned sum = unsigned(body.size() + 1);
    for (char c : body) sum += quint8(c);
    return "S2" + QByteArray::number(body.size() + 1, 16).toUpper() + body.toHex().toUpper() +
           QByteArray::number((~sum & 0xFF) | 0x100, 16).right(2).toUpper() + "\r\n";
}

// Looks up a push button by object name under root.
QPushButton* button(QWidget* root, const char* name) {
    return child<QPushButton>(root, name);
}

}  // namespace

class MainWindowToolsTest : public QObject {
    Q_OBJECT
  private slots:
    void theWordAndStoredPdoEditorsOpenOnTheCurrentProject();
    void checkProjectListsTheFindingsAndWritesNothing();
    void historyListsTheUpdatesNewestFirst();
    void compareNamesAOneFieldChangeAgainstTheProjectsOwnImage();
    void aSourceThatCannotBeReadIsSaidAndNoWindowOpens();

  private:
    // Project P, current, with the communication settings, two SDO records
    // and the other tables empty.
    QString makeProject(GuiFixture& f) {
        // Creates both P and P/bin, so binFiles later lists an existing, empty folder.
        QDir(f.path("PROJECTS")).mkpath("P/bin");
        const QString dir = f.path("PROJECTS/P");
        // Makes P the current project before any window is shown or clicked.
        f.session->workspace.set_project("P", dir.toStdString());
        writeFile(dir + "/pargen.xml", pargen_xml);
        writeFile(dir + "/sdo.xml", sdoXml("0x2000"));
        // The remaining tables get only their root element, for example "<emcyword/>", so they
        // hold no records.
        for (const char* root : {"rpdodef", "sdopdo", "emcydef", "emcyword"}) {
            writeFile(dir + "/" + root + ".xml", QByteArray("<") + root + "/>");
        }
        return dir;
    }
    // Lists only regular files in the project's bin folder. An empty result means nothing was
    // compiled there.
    QStringList binFiles(const QString& project) {
        return QDir(project + "/bin").entryList(QDir::Files);
    }
};

void MainWindowToolsTest::theWordAndStoredPdoEditorsOpenOnTheCurrentProject() {
    GuiFixture f;
    const QString project = makeProject(f);
    QString bits;
    // Each of the 16 bits gets three empty attributes: bit0_b0 through bit15_poscomp.
    for (int n = 0; n < 16; ++n) {
        bits += QString(" bit%1_b0=\"\" bit%1_b1=\"\" bit%1_poscomp=\"\"").arg(n);
    }
    // A single emcyword row, so the word editor should show exactly one top-level item.
    writeFile(project + "/emcyword.xml",
              "<emcyword><row index_addrm=\"0x2000\" subindex=\"1\" extdata=\"0\" devid=\"4\"" +
                  bits.toUtf8() + "/></emcyword>");
    // Two rpdodef rows, which the stored PDO editor should list as two entries.
    writeFile(project + "/rpdodef.xml",
              "<rpdodef><row cobid=\"0x181\" id_dev_orig=\"1\" en_bypass=\"1\" posind=\"0\" "
              "n_tpdo=\"0\"/><row cobid=\"0x201\" id_dev_orig=\"1\" en_bypass=\"3\" posind=\"0\" "
              "n_tpdo=\"0\"/></rpdodef>");
    TFFenwarpFirmWare* main = f.windows->main.get();
    main->show();
    QVERIFY(button(main, "btn_Emcy_Wd")->isVisible());
    QVERIFY(button(main, "btn_Info_Pdo")->isVisible());

    // Starts at -1 so that a dialog that never opens fails the comparison with 1 instead of
    // passing.
    int words = -1;
    // Registered before the click, because the dialog it inspects opens during the click.
    whenModal([&](QDialog* d) {
        QCOMPARE(d->objectName(), QString("TFWemcy"));
        words = 0;
        // Sums the top-level items of every tree in the dialog, so the count does not depend on
        // which tree holds the row.
        for (auto* tree : d->findChildren<QTreeWidget*>()) words += tree->topLevelItemCount();
    });
    button(main, "btn_Emcy_Wd")->click();
    QCOMPARE(words, 1);

    int pdos = -1;
    whenModal([&](QDialog* d) {
        QCOMPARE(d->objectName(), QString("TFInfopdo"));
        pdos = 0;
        for (auto* list : d->findChildren<QListWidget*>()) {
            // Only lists whose names start with "LPdo" are counted. Other lists in the dialog add
            // nothing.
            if (list->objectName().startsWith("LPdo")) pdos += list->count();
        }
    });
    button(main, "btn_Info_Pdo")->click();
    QCOMPARE(pdos, 2);
    // Opening either editor must not raise any message.
    QCOMPARE(f.messages.texts, std::vector<std::string>{});
}

// The findings of the project as they stand, under their own caption, with
// no way on to an update; nothing is compiled or written.
void MainWindowToolsTest::checkProjectListsTheFindingsAndWritesNothing() {
    GuiFixture f;
    const QString project = makeProject(f);
    writeFile(project + "/sdo.xml", sdoXml("0x2000", "9"));  // nbyteB 9: an error
    TFFenwarpFirmWare* main = f.windows->main.get();
    main->show();
    QStringList row;
    // Starts true so the later check fails if the dialog never opened and this was never set.
    bool updateOffered = true;
    QString caption, close;
    whenModal([&](QDialog* d) {
        QCOMPARE(d->objectName(), QString("TFcheck"));
        caption = d->windowTitle();
        updateOffered = button(d, "Update")->isVisible();
        close = button(d, "Cancel")->text();
        auto* list = child<QTableWidget>(d, "LFindings");
        QVERIFY(list->rowCount() >= 1);
        // Copies every column of the first finding. Columns 0, 1 and 3 are checked below, and
        // column 2 is not checked.
        for (int c = 0; c < list->columnCount(); ++c) row << list->item(0, c)->text();
        button(d, "Cancel")->click();
    });
    button(main, "btn_Check")->click();
    QCOMPARE(caption, QString("Check project"));
    QVERIFY(!updateOffered);
    QCOMPARE(close, QString("Close"));
    QCOMPARE(row.mid(0, 2), (QStringList{"error", "sdo.xml"}));
    QCOMPARE(row[3], QString("nbyteB"));
    // Neither the bin folder nor update.log may gain anything from a check.
    QVERIFY(binFiles(project).isEmpty());
    QVERIFY(!QFile::exists(project + "/update.log"));
    QCOMPARE(f.messages.texts, std::vector<std::string>{});

    // Update Device shows the same list with its choice again.
    whenModal([&](QDialog* d) {
        caption = d->windowTitle();
        updateOffered = button(d, "Update")->isVisible();
    });
    // CreateBin opens the same findings dialog, this time titled for an update, with Update shown.
    button(main, "CreateBin")->click();
    QCOMPARE(caption, QString("Check before update"));
    QVERIFY(updateOffered);
}

// update.log newest first, each line against the documents as they are now;
// the text can be selected and copied.
void MainWindowToolsTest::historyListsTheUpdatesNewestFirst() {
    GuiFixture f;
    const QString project = makeProject(f);
    // Matches the sdo.xml that makeProject wrote. The newer record therefore reads as unchanged,
    // while the older one, hashed from "<sdo/>", reads as changed.
    const std::string sdoNow = sdoXml("0x2000").toStdString();
    fenwarp::UpdateRecord older;
    older.time = "2026-12-01T10:00:00Z";
    // Twelve marker characters then 52 filler characters make 64 hex digits, and the table shows
    // only the first 12.
    older.image_sha256 = "aaaaaaaaaaaa" + std::string(52, '1');
    older.banks = {1, 2};
    older.files = {{"pargen.xml", fenwarp::sha256_hex(pargen_xml)},
                   {"sdo.xml", fenwarp::sha256_hex("<sdo/>")}};
    // Copies older, including banks {1, 2} and no port, which shows as "-". Then it overrides the
    // time, image, port and files.
    fenwarp::UpdateRecord newer = older;
    newer.time = "2026-12-02T10:00:00Z";
    newer.image_sha256 = "bbbbbbbbbbbb" + std::string(52, '2');
    newer.port = "COM2";
    newer.files = {{"pargen.xml", fenwarp::sha256_hex(pargen_xml)},
                   {"sdo.xml", fenwarp::sha256_hex(sdoNow)}};
    // The older line is written first. The expected table lists it second, so the window reverses
    // the log order.
    writeFile(project + "/update.log", QByteArray::fromStdString(fenwarp::update_log_line(older) +
                                                                 fenwarp::update_log_line(newer)));
    TFFenwarpFirmWare* main = f.windows->main.get();
    main->show();
    QStringList lines;
    QString heading;
    whenModal([&](QDialog* d) {
        QCOMPARE(d->objectName(), QString("TFHistory"));
        QCOMPARE(d->windowTitle(), QString("History"));
        heading = child<QLabel>(d, "Heading")->text();
        auto* text = child<QPlainTextEdit>(d, "LHistory");
        QVERIFY(text->isReadOnly());
        QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByMouse);
        lines = text->toPlainText().split('\n');
        // Copy must place the whole text on the clipboard, not just a selection.
        button(d, "Copy")->click();
        QCOMPARE(QApplication::clipboard()->text(), text->toPlainText());
    });
    button(main, "btn_History")->click();
    QVERIFY2(heading.contains(project + "/update.log"), qPrintable(heading));
    // A header plus the two records, with columns padded to fixed widths.
    QCOMPARE(lines.mid(0, 3),
             (QStringList{
                 "Time (UTC)            Image         Banks  Port              Documents since",
                 "2026-12-02T10:00:00Z  bbbbbbbbbbbb  1,2    COM2              unchanged",
                 "2026-12-01T10:00:00Z  aaaaaaaaaaaa  1,2    -                 changed: sdo.xml"}));
    QCOMPARE(f.messages.texts, std::vector<std::string>{});
}

// The project's banks compiled and patched into an image by Update Device,
// then one field changed: the comparison names the document, the record,
// the field and its old and new value, and writes nothing.
void MainWindowToolsTest::compareNamesAOneFieldChangeAgainstTheProjectsOwnImage() {
    GuiFixture f;
    const QString project = makeProject(f);
    QDir().mkpath(f.path("MASTER"));
    // The master image is a header record, two 32-byte S2 records with fills 1 and 2, and a
    // terminator.
    writeFile(f.path("MASTER/Brax_Traslate.sx"), "S00F000068656C6C6F202020202000003C\r\n" +
                                                     s2(0x388000, 1) + s2(0x398000, 2) +
                                                     "S804000000FB\r\n");
    TFFenwarpFirmWare* main = f.windows->main.get();
    main->show();
    // Update Device, then the patch alone in the firmware dialog.
    QString result;
    // The handler runs the patch through ExeModFileSx and keeps the Result text for the check
    // below.
    whenModal([&](QDialog* d) {
        QCOMPARE(d->objectName(), QString("TFModifyFileSx"));
        button(d, "ExeModFileSx")->click();
        result = child<QPlainTextEdit>(d, "Result")->toPlainText();
    });
    button(main, "CreateBin")->click();
    const QString image = project + "/New_Brax_Traslate.sx";
    QVERIFY(QFile::exists(image));
    const QByteArray bytes = readFile(image);
    // The report ends with the first 12 hex digits of the SHA-256 of the image bytes as read back
    // from disk.
    QCOMPARE(result, "Done.\nImage: " + image + "\nSize: " + QString::number(bytes.size()) +
                         " bytes\nBanks spliced: Bank 1 and Bank 2\nSHA-256: " +
                         QString::fromStdString(fenwarp::sha256_hex(bytes.toStdString())).left(12) +
                         "\n");

    // Only the second record's IndexA changes, so the comparison should report record 2 with one
    // field changed.
    writeFile(project + "/sdo.xml", sdoXml("0x2001"));
    // A snapshot taken here; the comparison must leave this file byte-for-byte the same.
    const QByteArray bankSet = readFile(project + "/bin/bankset.sha256");
    QString title, dir, filter;
    // Replaces the file chooser. It records the title, folder and filter it was given and returns
    // the image just written.
    f.windows->compare->setChooser(
        [&](QWidget* parent, const QString& t, const QString& d, const QString& fl) {
            // Wrapped in a lambda that is called at once, because QCOMPARE returns from its
            // enclosing function on failure, and the chooser itself must return an optional.
            [&] { QCOMPARE(parent, static_cast<QWidget*>(main)); }();
            title = t;
            dir = d;
            filter = fl;
            return std::optional<QString>(image);
        });
    QString differences;
    whenModal([&](QDialog* d) {
        QCOMPARE(d->objectName(), QString("TFCompare"));
        auto* text = child<QPlainTextEdit>(d, "Differences");
        QVERIFY(text->isReadOnly());
        QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByKeyboard);
        differences = text->toPlainText();
    });
    button(main, "btn_Compare")->click();
    QCOMPARE(dir, project);
    QVERIFY2(filter.contains("*.s19") && filter.contains("*.sx"), qPrintable(filter));
    // A is the chosen image and B is the project folder as it stands now.
    QVERIFY2(differences.startsWith("A (old): " + image + "\nB (new): " + project),
             qPrintable(differences));
    QVERIFY2(differences.contains("sdo.xml:\n  record 2 changed: IndexA 0x2000 -> 0x2001\n"),
             qPrintable(differences));
    // One field in one record changed; no parameters changed and no records were added or removed.
    QVERIFY2(differences.contains("0 parameter(s) changed; records: 0 added, 0 removed, 1 changed "
                                  "(1 field(s))"),
             qPrintable(differences));
    QCOMPARE(readFile(project + "/bin/bankset.sha256"), bankSet);
    QCOMPARE(f.messages.texts, std::vector<std::string>{});

    // A bank file chosen stands for its bin folder, which holds the old compile.
    f.windows->compare->setChooser([&](QWidget*, const QString&, const QString&, const QString&) {
        // Choosing bank1.bin makes A the bin folder holding the earlier compile, not the file
        // itself.
        return std::optional<QString>(project + "/bin/bank1.bin");
    });
    whenModal(
        [&](QDialog* d) { differences = child<QPlainTextEdit>(d, "Differences")->toPlainText(); });
    button(main, "btn_Compare")->click();
    QVERIFY2(differences.startsWith("A (old): " + project + "/bin\n"), qPrintable(differences));
    QVERIFY(differences.contains("IndexA 0x2000 -> 0x2001"));
}

void MainWindowToolsTest::aSourceThatCannotBeReadIsSaidAndNoWindowOpens() {
    GuiFixture f;
    const QString project = makeProject(f);
    // A file holding only one S9 record.
    writeFile(project + "/other.sx", "S9030000FC\r\n");
    f.windows->compare->setChooser([&](QWidget*, const QString&, const QString&, const QString&) {
        return std::optional<QString>(project + "/other.sx");
    });
    f.windows->main->show();
    button(f.windows->main.get(), "btn_Compare")->click();
    // Exactly one message, naming the chosen path, is expected.
    QCOMPARE(f.messages.texts.size(), size_t(1));
    QVERIFY2(QString::fromStdString(f.messages.texts[0])
                 .startsWith("Cannot compare: " + project + "/other.sx: "),
             f.messages.texts[0].c_str());
    // The compare window must not open after a failed read.
    QVERIFY(!f.windows->compare->isVisible());
    // Cancelled: nothing at all.
    f.messages.clear();
    // Returning nullopt stands for a cancelled chooser, which must produce no message at all.
    f.windows->compare->setChooser(
        [](QWidget*, const QString&, const QString&, const QString&) { return std::nullopt; });
    button(f.windows->main.get(), "btn_Compare")->click();
    QVERIFY(f.messages.texts.empty());
}

int main(int argc, char** argv) {
    return runGuiTest<MainWindowToolsTest>(argc, argv);
}

#include "main_window_tools_test.moc"
