/*
 * Drives the findings dialog (object name TFcheck) that comes up when the main window's CreateBin
 * button is clicked, along with the record dialogs a finding opens. makeProject writes a small
 * project; its one CAN 1 SDO record decides whether the check reports an error, only warnings or
 * nothing. clickUpdate then clicks the button and, from a zero-interval timer, handles each modal
 * dialog in turn. The findings dialog is handled once through a callback from the test. The
 * firmware dialog (TFModifyFileSx) is rejected and its appearance noted. Whether a compile
 * happened is judged by whether bin/bank1.bin exists afterwards.
 */
#include <QAbstractItemView>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include "gui/shell/TFFenwarpFirmWare.h"
#include "gui_test_support.h"

namespace {

// Written unchanged as pargen.xml in every project; counted from zero, its fifth element,
// timeoutsdo, is the one the pargen.xml finding below reaches by position 4.
const char* const pargen_xml =
    "<ParametriGenerali><idA>5</idA><BoudA>250</BoudA><idB>1</idB><BoudB>500</BoudB>"
    "<timeoutsdo>1000</timeoutsdo><baudmodbus>0</baudmodbus><parity>0</parity>"
    "<ser>0</ser><devid>0</devid></ParametriGenerali>";

// Builds one sdo.xml row in which only conf, IndexA and nbyteB vary; the three-string arg fills %1
// to %3 in one pass, so text inside a value is never read as a later placeholder.
QString sdoRow(const char* conf, const char* index, const char* nbyte) {
    return QString(
               "<row conf=\"%1\" IndexA=\"%2\" SubindexA=\"1\" devIDB=\"5\" IndexB=\"0x6000\" "
               "SubindexB=\"2\" nbyteB=\"%3\" mnemonico=\"m\"/>")
        .arg(conf, index, nbyte);
}

// The QFile closes when it leaves scope, so the text is on disk before the next step reads it; a
// failed open aborts the whole run through qFatal rather than failing one test.
void writeText(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write");
    file.write(text.toUtf8());
}

// Every cell of the row must hold an item, since item() is dereferenced without a check.
QStringList rowTexts(QTableWidget* list, int row) {
    QStringList cells;
    for (int c = 0; c < list->columnCount(); ++c) cells << list->item(row, c)->text();
    return cells;
}

}  // namespace

class TFcheckTest : public QObject {
    Q_OBJECT
  private slots:
    void errorsNeedUpdateAnywayAndCancelCompilesNothing();
    void updateAnywayCompilesAndOpensTheFirmwareDialog();
    void warningsAloneOfferUpdate();
    void activatingAFindingOpensItsRecordAndChecksAgain();
    void aFindingOpensTheWordBitAndTheStoredEntry();
    void enterOpensTheRecordAndKeepsTheListOpen();

  private:
    // A project with one SDO record on each page; the CAN 1 one as given.
    QString makeProject(GuiFixture& f, const char* can1Index, const char* can1Bytes) {
        // mkpath makes P and P/bin together; bin is where a compile leaves bank1.bin, the file the
        // tests look for.
        QDir(f.path("PROJECTS")).mkpath("P/bin");
        const QString dir = f.path("PROJECTS/P");
        f.session->context().project_dir = dir.toStdString();
        f.session->context().derive_document_paths();
        writeText(dir + "/pargen.xml", pargen_xml);
        // The conf 16 row is the same in every test; the conf 1 row is the CAN 1 record each test
        // picks: 0x2100 with 9 bytes gives one error (nbyteB outside 1..4), 0x1018 with 4 bytes
        // gives warnings only.
        writeText(dir + "/sdo.xml", "<sdo>" + sdoRow("16", "0x2000", "2") +
                                        sdoRow("1", can1Index, can1Bytes) + "</sdo>");
        // The remaining documents exist with an empty root element, so they are present but hold
        // no rows.
        for (const char* root : {"rpdodef", "sdopdo", "emcydef", "emcyword"}) {
            writeText(dir + "/" + root + ".xml", QString("<%1/>").arg(root));
        }
        return dir;
    }

    // Clicks Update Device; `onCheck` runs on the findings dialog. Returns
    // whether the firmware dialog came up.
    bool clickUpdate(GuiFixture& f, std::function<void(QDialog*)> onCheck) {
        bool firmware = false;
        // A zero-interval timer fires on every pass of whichever event loop runs, including the
        // nested loops of modal dialogs, which is how the lambda reaches dialogs while mouseClick
        // has not yet returned.
        QTimer poll;
        bool checked = false;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) return;
            // checked is set before onCheck runs, because onCheck may open further dialogs and
            // return to the findings dialog; without the flag the callback would run again on
            // every later tick.
            if (dialog->objectName() == "TFcheck" && !checked) {
                checked = true;
                onCheck(dialog);
                // Whatever onCheck left open is rejected so the click can return.
                if (dialog->isVisible()) dialog->reject();
            } else if (dialog->objectName() == "TFModifyFileSx") {
                firmware = true;
                dialog->reject();
            }
        });
        poll.start(0);
        f.windows->main->show();
        // Returns only after every modal dialog the click opened has closed.
        QTest::mouseClick(f.windows->main->findChild<QPushButton*>("CreateBin"), Qt::LeftButton);
        // The lambda holds references to this method's locals, so the timer stops before they
        // leave scope.
        poll.stop();
        return firmware;
    }
};

void TFcheckTest::errorsNeedUpdateAnywayAndCancelCompilesNothing() {
    GuiFixture f;
    const QString project = makeProject(f, "0x2100", "9");
    bool firmware = clickUpdate(f, [](QDialog* check) {
        auto* list = check->findChild<QTableWidget*>("LFindings");
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->horizontalHeaderItem(0)->text(), QString("Severity"));
        const QStringList cells = rowTexts(list, 0);
        // Columns 0 to 3 hold severity, document, record and field, N° 0 being the first record of
        // the CAN 1 page; column 4 is the message, which names the allowed range.
        QCOMPARE(cells.mid(0, 4), (QStringList{"error", "sdo.xml",
                                               QString::fromUtf8("SDO from CAN 1 request to CAN 0, "
                                                                 "N\u00b0 0"),
                                               "nbyteB"}));
        QVERIFY(cells[4].contains("1..4"));
        QCOMPARE(check->findChild<QPushButton*>("Update")->text().remove('&'),
                 QString("Update anyway"));
        QVERIFY(check->findChild<QLabel*>("Summary")->text().startsWith("1 error(s), 0 warning"));
        check->findChild<QPushButton*>("Cancel")->click();
    });
    QVERIFY(!firmware);
    QVERIFY(!QFile::exists(project + "/bin/bank1.bin"));
    QCOMPARE(f.windows->main->findChild<QLabel*>("Labelstate")->text(), QString("Update stopped"));
}

void TFcheckTest::updateAnywayCompilesAndOpensTheFirmwareDialog() {
    GuiFixture f;
    const QString project = makeProject(f, "0x2100", "9");
    bool firmware =
        clickUpdate(f, [](QDialog* check) { check->findChild<QPushButton*>("Update")->click(); });
    QVERIFY(firmware);
    QVERIFY(QFile::exists(project + "/bin/bank1.bin"));
}

void TFcheckTest::warningsAloneOfferUpdate() {
    GuiFixture f;
    // 0x1018 with 4 bytes raises warnings only, so the button keeps its plain Update caption and
    // still leads to the firmware dialog.
    makeProject(f, "0x1018", "4");
    QString caption;
    bool firmware = clickUpdate(f, [&caption](QDialog* check) {
        caption = check->findChild<QPushButton*>("Update")->text().remove('&');
        check->findChild<QPushButton*>("Update")->click();
    });
    QCOMPARE(caption, QString("Update"));
    QVERIFY(firmware);
}

// A double click opens the SDO dialog on the CAN 1 page at the record; once
// it closes, the list is checked again and shows what the documents hold now.
void TFcheckTest::activatingAFindingOpensItsRecordAndChecksAgain() {
    GuiFixture f;
    const QString project = makeProject(f, "0x2100", "9");
    // The -1 values stay if the SDO dialog never appears, so the comparisons below fail instead of
    // passing by default.
    int page = -1, row = -1, column = -1;
    int rowsAfter = -1;
    QString captionAfter;
    clickUpdate(f, [&](QDialog* check) {
        auto* list = check->findChild<QTableWidget*>("LFindings");
        // The SDO dialog, once up and at the record: mend the document behind it.
        QTimer::singleShot(100, [&] {
            auto* sdo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(sdo != nullptr);
            QCOMPARE(sdo->objectName(), QString("TFsdo"));
            page = sdo->findChild<QTabWidget*>()->currentIndex();
            row = sdo->findChild<QAbstractItemView*>("sgb")->currentIndex().row();
            column = sdo->findChild<QAbstractItemView*>("sgb")->currentIndex().column();
            // sdo.xml loses its CAN 1 record before the dialog closes, so the recheck that follows
            // finds nothing: zero rows, and the caption goes back to Update.
            writeText(project + "/sdo.xml", "<sdo>" + sdoRow("16", "0x2000", "2") + "</sdo>");
            sdo->reject();
        });
        // The cell rectangle is only meaningful once the dialog is shown.
        QVERIFY(QTest::qWaitForWindowExposed(check));
        const QRect cell = list->visualRect(list->model()->index(0, 1));
        // A double click as a mouse makes it: a click, then the second press.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        // Read after the double click returns, that is after the SDO dialog closed and the list
        // was checked again.
        rowsAfter = list->rowCount();
        captionAfter = check->findChild<QPushButton*>("Update")->text().remove('&');
    });
    QCOMPARE(page, 1);
    QCOMPARE(row, 0);
    QCOMPARE(column, 7);  // nbyteB, the finding's field
    QCOMPARE(rowsAfter, 0);
    QCOMPARE(captionAfter, QString("Update"));
}

// The record of a finding is selected where the dialog shows it: a bit node
// under its word in the tree, a stored entry under its PDO.
void TFcheckTest::aFindingOpensTheWordBitAndTheStoredEntry() {
    GuiFixture f;
    // Here openFinding is called directly, without the findings dialog; the 2-byte record keeps
    // sdo.xml free of errors.
    const QString project = makeProject(f, "0x2100", "2");
    QString bits;
    for (int n = 0; n < 16; ++n)
        bits += QString(" bit%1_b0=\"\" bit%1_b1=\"\" bit%1_poscomp=\"\"").arg(n);
    const QString word =
        "<row index_addrm=\"0x2300\" subindex=\"%1\" extdata=\"1\" devid=\"4\"" + bits + "/>";
    // Two words under one index, subindex 1 and 2; row 1 of a target is the second, shown as
    // 0x2300/2.
    writeText(project + "/emcyword.xml", "<emcyword>" + word.arg(1) + word.arg(2) + "</emcyword>");
    writeText(project + "/rpdodef.xml",
              "<rpdodef><row cobid=\"0x181\" id_dev_orig=\"1\" en_bypass=\"3\" posind=\"0\" "
              "n_tpdo=\"1\"/><row cobid=\"0x182\" id_dev_orig=\"1\" en_bypass=\"3\" "
              "posind=\"0\" n_tpdo=\"1\"/></rpdodef>");
    writeText(project + "/sdopdo.xml",
              "<sdopdo><row index=\"0x2400\" subindex=\"1\" nrpdo=\"130\" poscomp=\"18\"/>"
              "<row index=\"0x2401\" subindex=\"1\" nrpdo=\"130\" poscomp=\"18\"/></sdopdo>");
    QString node, tab, focused, shownEntry;
    int pdoRow = -1, entryRow = -1;
    // Arms a look at whichever modal dialog is active 100 ms later, then opens the finding, which
    // blocks until that dialog is rejected; with no dialog up, look never runs and the captured
    // strings keep their earlier values.
    auto open = [&](fenwarp::FindingTarget target, std::function<void(QDialog*)> look) {
        QTimer::singleShot(100, [look] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) return;
            look(dialog);
            dialog->reject();
        });
        f.windows->main->openFinding(target);
    };
    // Page 1, row 1, bit 5 and field bit5_b1: the tree's current node is Bit 5 under the second
    // word, and focus lands on that bit's second mask edit.
    open({"emcyword.xml", &fenwarp::emcy_word_table(), 1, 1, 5, "bit5_b1"}, [&](QDialog* d) {
        auto* tree = d->findChild<QTreeWidget*>("TWCanB");
        node = tree->currentItem()->parent()->text(0) + " " + tree->currentItem()->text(0);
        tab = d->findChild<QTabWidget*>()->tabText(d->findChild<QTabWidget*>()->currentIndex());
        focused = d->focusWidget() ? d->focusWidget()->objectName() : QString();
    });
    QCOMPARE(node, QString("W1  0x2300/2 dev 4 Bit 5"));  // the word node shows its key
    QCOMPARE(tab, QString("Can1"));
    QCOMPARE(focused, QString("Eb1B"));  // the bit's second mask
    // Row 1 and entry 1 select the second PDO and its second stored entry, whose index the entry
    // field then shows.
    open({"sdopdo.xml", &fenwarp::stored_pdo_table(), 1, 1, 1, "index"}, [&](QDialog* d) {
        pdoRow = d->findChild<QListWidget*>("LPdoCanB")->currentRow();
        entryRow = d->findChild<QListWidget*>("LSdoCanB")->currentRow();
        shownEntry = d->findChild<QLineEdit*>("EindexB")->text();
        focused = d->focusWidget() ? d->focusWidget()->objectName() : QString();
    });
    QCOMPARE(pdoRow, 1);
    QCOMPARE(entryRow, 1);
    QCOMPARE(shownEntry, QString("0x2401"));  // shown as a click shows it
    QCOMPARE(focused, QString("EindexB"));
    // The communication dialog: the element's field, by its position.
    open({"pargen.xml", nullptr, std::nullopt, 4, std::nullopt, "timeoutsdo"}, [&](QDialog* d) {
        focused = d->focusWidget() ? d->focusWidget()->objectName() : QString();
    });
    QCOMPARE(focused, QString("Edit3"));
    // A bank is no document of a dialog: nothing opens.
    QVERIFY(!f.windows->main->openFinding({"bank 1", nullptr, std::nullopt, std::nullopt}));
}

// Enter on a finding opens its record; back in the list, nothing else was
// pressed: the list stays open and nothing was compiled.
void TFcheckTest::enterOpensTheRecordAndKeepsTheListOpen() {
    GuiFixture f;
    const QString project = makeProject(f, "0x2100", "9");
    QString opened;
    bool stillOpen = false;
    clickUpdate(f, [&](QDialog* check) {
        // The record dialog is rejected, but never the findings dialog itself if it is still the
        // active one, so its visibility can be read afterwards.
        QTimer::singleShot(100, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog != nullptr) opened = dialog->objectName();
            if (dialog != nullptr && dialog != check) dialog->reject();
        });
        auto* list = check->findChild<QTableWidget*>("LFindings");
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        // Read once the Return key is handled and the record dialog has closed; the absent bank
        // file below shows that Return reached the finding, not Update.
        stillOpen = check->isVisible();
    });
    QCOMPARE(opened, QString("TFsdo"));
    QVERIFY(stillOpen);
    QVERIFY(!QFile::exists(project + "/bin/bank1.bin"));
}

int main(int argc, char** argv) {
    return runGuiTest<TFcheckTest>(argc, argv);
}

#include "tfcheck_test.moc"
