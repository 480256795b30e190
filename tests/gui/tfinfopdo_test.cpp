/*
 * Exercises the "Define Store PDO" dialog, opened from the main window's btn_Info_Pdo button,
 * against project documents written into a temporary fixture. Each test builds a GuiFixture, may
 * write sdo.xml, rpdodef.xml and sdopdo.xml, and registers the steps to run inside the modal
 * dialog through open() before clicking the button. Those steps drive list rows, line edits and
 * byte radio groups. They check both the widgets and the StoredPdoEditor table that the session
 * holds. Once the dialog closes, the tests compare the saved documents and the messages the
 * fixture collected.
 */
#include <QButtonGroup>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include "fixtures/workbook_fixtures.h"
#include "gui/documents/TFInfopdo.h"
#include "gui/shell/TFFenwarpFirmWare.h"
#include "gui/shell/open_excel.h"
#include "gui/shell/windows.h"
#include "gui/widgets/grid.h"
#include "gui_test_support.h"

namespace {

// Collects the text of every row of a list widget in order, so a whole list can be compared with
// one QStringList.
QStringList items(QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

// The item index checked in a byte choice, -1 for none.
int checkedItem(QWidget* dialog, const char* choice) {
    // The returned index follows the group's child order: 0 is "none", then B1 to B8, as the tab
    // test checks on the first and last buttons.
    const auto buttons = child<QGroupBox>(dialog, choice)->findChildren<QRadioButton*>();
    for (int i = 0; i < buttons.size(); ++i) {
        if (buttons[i]->isChecked()) return i;
    }
    // -1 also results when a stored value has no matching button, as with nibbles 9 and 15 in the
    // byte-click test.
    return -1;
}

// Buttons are found by the object name "<choice>_<item>", for example "PoscompMsbB_B1"; click()
// emits the same signals as a mouse click, so the dialog reacts as it would to the user.
void clickItem(QWidget* dialog, const char* choice, const char* item) {
    child<QRadioButton>(dialog, qPrintable(QString("%1_%2").arg(choice, item)))->click();
}

// Only cobid and en_bypass vary; in these tests en_bypass "1" puts the PDO on the "Can0" tab and
// "2" or "3" on "Can1", as the listed PDOs show.
QByteArray pdoRow(const char* cobid, const char* enBypass) {
    return QByteArray("<row cobid=\"") + cobid + "\" id_dev_orig=\"1\" en_bypass=\"" + enBypass +
           "\" posind=\"0\" n_tpdo=\"0\"/>";
}

// One "Can0" PDO and two "Can1" PDOs, an SDO object 0x3000/1 on the CAN 1
// side and one stored entry on the second "Can1" PDO.
void writeProject(GuiFixture& f) {
    // Object 0x3000/1, typed later as 12288/1, belongs to the CAN 1 side, so entering it as a
    // stored entry there is refused as already existing.
    writeFile(f.path("PROJECTS/sdo.xml"),
              "<sdo><row conf=\"17\" IndexA=\"0x3000\" SubindexA=\"1\" devIDB=\"2\" "
              "IndexB=\"0x6000\" SubindexB=\"0\" nbyteB=\"2\" mnemonico=\"\"/></sdo>");
    writeFile(f.path("PROJECTS/rpdodef.xml"), "<rpdodef>" + pdoRow("0x181", "1") +
                                                  pdoRow("0x201", "3") + pdoRow("0x202", "2") +
                                                  "</rpdodef>");
    // nrpdo 130 ties the entry to the second "Can1" PDO, 0x202, and the saved rows pair 129 with
    // 0x201. poscomp 37 is 0x25, shown as B2 B5: the high nibble picks the high SDO byte item and
    // the low nibble the low one.
    writeFile(f.path("PROJECTS/sdopdo.xml"),
              "<sdopdo><row index=\"0x2000\" subindex=\"1\" nrpdo=\"130\" poscomp=\"37\"/>"
              "</sdopdo>");
}

// The workbook fixtures are made once, by a function-local static, and shared by every test that
// asks for them.
const fenwarp::test::TestWorkbooks& workbooks() {
    static const fenwarp::test::TestWorkbooks made;
    return made;
}

}  // namespace

class TFInfopdoTest : public QObject {
    Q_OBJECT
  private slots:
    void showsBothTabsWithTheirComponents();
    void loadReportsEachMissingDocument();
    void clickingThroughEditsTheMapAndOkSavesIt();
    void importAndExportGoThroughTheEditor();
    void aByteClickChangesOnlyItsOwnGroup();
    void focusInAListSelectsNothing();
    void editsNotAppliedAreAskedAboutOnLeavingTheEntryAndAtOk();
    void aPdoInsertedBeforeAStoredEntrysPdoAsksToKeepItWithIt();
    void aFindingIsLocatedBeforeTheListsAreShown();

  private:
    // The modal action has to be registered before the click, because the click does not return
    // until the dialog closes.
    void open(GuiFixture& f, std::function<void(QDialog*)> action) {
        whenModal(std::move(action));
        auto* button = child<QPushButton>(f.windows->main.get(), "btn_Info_Pdo");
        QVERIFY(!button->isHidden());  // shown beside the other editors
        button->click();
    }
};

void TFInfopdoTest::showsBothTabsWithTheirComponents() {
    GuiFixture f;
    open(f, [](QDialog* d) {
        QCOMPARE(d->windowTitle(), QString("Define Store PDO"));
        auto* notebook = child<QTabWidget>(d, "PageControl1");
        QCOMPARE(notebook->count(), 2);
        QCOMPARE(notebook->tabText(0), QString("Can0"));
        QCOMPARE(notebook->tabText(1), QString("Can1"));
        QCOMPARE(notebook->currentIndex(), 1);
        // A fixed-size constraint keeps the dialog at its layout's size, so it cannot be resized.
        QCOMPARE(d->layout()->sizeConstraint(), QLayout::SetFixedSize);
        for (const char* name : {"LPdoCanA", "LSdoCanA", "LPdoCanB", "LSdoCanB"}) {
            child<QListWidget>(d, name);
        }
        for (const char* name : {"EindexA", "EsubindexA", "EindexB", "EsubindexB"}) {
            child<QLineEdit>(d, name);
        }
        for (const char* name : {"PoscompMsbA", "PoscompLsbA", "PoscompMsbB", "PoscompLsbB"}) {
            auto* choice = child<QGroupBox>(d, name);
            QCOMPARE(choice->title(), QString("Selected PDO Byte"));
            const auto buttons = choice->findChildren<QRadioButton*>();
            QCOMPARE(buttons.size(), 9);
            // Mnemonic ampersands are stripped before captions are compared.
            QCOMPARE(buttons.front()->text().remove('&'), QString("none"));
            QCOMPARE(buttons.back()->text().remove('&'), QString("B8"));
            QCOMPARE(checkedItem(d, name), 0);
        }
        QStringList labels;
        for (QLabel* label : d->findChildren<QLabel*>()) labels << label->text();
        for (const char* text :
             {"Correlated", "Index PDO in CAN0", "Index PDO in CAN1", "SDO CANB", "SDO CANA",
              "Index SDO CAN1", "Subindex SDO CAN1", "Index SDO CAN0", "Subindex SDO CAN0",
              "Translate in\nHigh SDO Byte", "Translate in\nLow SDO Byte"}) {
            QVERIFY2(labels.contains(text), text);
        }
        const char* captions[] = {"Delete SDO", "New SDO", "Modify SDO", "Copy SDO", "Paste SDO"};
        const char* buttons[2][5] = {{"DELETEa", "NewA", "ModifyA", "copyA", "PasteA"},
                                     {"Deleteb", "Newb", "Modifyb", "copyB", "PasteB"}};
        for (const auto& tab : buttons) {
            for (int b = 0; b < 5; ++b) {
                QCOMPARE(child<QPushButton>(d, tab[b])->text().remove('&'), QString(captions[b]));
            }
        }
    });
}

void TFInfopdoTest::loadReportsEachMissingDocument() {
    GuiFixture f;
    // With no project documents, the dialog opens with empty lists and loading reports the three
    // documents in the order sdo.xml, rpdodef.xml, sdopdo.xml.
    open(f, [](QDialog* d) { QCOMPARE(child<QListWidget>(d, "LPdoCanB")->count(), 0); });
    QCOMPARE(
        f.messages.texts,
        (std::vector<std::string>{
            shown(fenwarp::reading::missing_document("sdo.xml"), "File SDO XML not found"),
            shown(fenwarp::reading::missing_document("rpdodef.xml"), "File PDO XML not found"),
            shown(fenwarp::reading::missing_document("sdopdo.xml"), "File SDOPDO XML not found")}));
}

void TFInfopdoTest::clickingThroughEditsTheMapAndOkSavesIt() {
    GuiFixture f;
    writeProject(f);
    // A const reference into the session's editor lets the test read the model the dialog edits
    // without going through the widgets.
    const fenwarp::StoredPdoEditor& editor = f.session->table<fenwarp::StoredPdoEditor>();
    open(f, [&](QDialog* d) {
        auto* pdos = child<QListWidget>(d, "LPdoCanB");
        auto* entries = child<QListWidget>(d, "LSdoCanB");
        auto* index = child<QLineEdit>(d, "EindexB");
        auto* subindex = child<QLineEdit>(d, "EsubindexB");
        QCOMPARE(items(child<QListWidget>(d, "LPdoCanA")), QStringList{"0x181"});
        QCOMPARE(items(pdos), (QStringList{"0x201", "0x202"}));

        // Selecting 0x202 lists its one entry, built from nrpdo 130 and poscomp 37; selecting that
        // entry fills the fields and checks items 2 and 5.
        pdos->setCurrentRow(1);
        QCOMPARE(items(entries), QStringList{"Sdo0  0x2000/1  B2 B5"});
        entries->setCurrentRow(0);
        QCOMPARE(index->text(), QString("0x2000"));
        QCOMPARE(checkedItem(d, "PoscompMsbB"), 2);
        QCOMPARE(checkedItem(d, "PoscompLsbB"), 5);

        // An SDO object of the CAN 1 side is refused; another entry is added.
        index->clear();
        // Index 12288, with subindex 1 still in its field, is object 0x3000/1 from sdo.xml, so New
        // SDO refuses it with one message.
        QTest::keyClicks(index, "12288");
        child<QPushButton>(d, "Newb")->click();
        QCOMPARE(f.messages.texts,
                 std::vector<std::string>{"Index or Subindex Not Valid,Sdo Already Exists"});
        // Subindex 4 with B1 and none makes a new object whose poscomp is 0x10 = 16; the list
        // shows the index as typed, in decimal.
        subindex->clear();
        QTest::keyClicks(subindex, "4");
        clickItem(d, "PoscompMsbB", "B1");
        clickItem(d, "PoscompLsbB", "none");
        child<QPushButton>(d, "Newb")->click();
        QCOMPARE(items(entries), (QStringList{"Sdo0  0x2000/1  B2 B5", "Sdo1  12288/4  B1 none"}));
        QCOMPARE(editor.tab(1).pdos[1].stored.back(), (fenwarp::TClSdo{"12288", "4", "16", ""}));

        // Copy there, paste on the first PDO as a new entry; delete the first.
        child<QPushButton>(d, "copyB")->click();
        // Moving to the first PDO, which has no entries, clears the fields; Paste then refills
        // them from the copied entry, 12288/4 with B1.
        pdos->setCurrentRow(0);
        QCOMPARE(index->text(), QString());
        child<QPushButton>(d, "PasteB")->click();
        QCOMPARE(index->text(), QString("12288"));
        QCOMPARE(checkedItem(d, "PoscompMsbB"), 1);
        // The same object stored on the other PDO is refused again, which brings the message count
        // to two.
        child<QPushButton>(d, "Newb")->click();
        QCOMPARE(f.messages.texts.size(), 2u);  // the same object on another PDO
        QCOMPARE(f.messages.texts.back(), std::string("Index or Subindex Not Valid"));
        // Subindex 5 makes a distinct object, stored on the first PDO, 0x201.
        subindex->clear();
        QTest::keyClicks(subindex, "5");
        child<QPushButton>(d, "Newb")->click();
        QCOMPARE(editor.tab(1).pdos[0].stored.size(), 1u);
        pdos->setCurrentRow(1);
        entries->setCurrentRow(0);
        // Deleting the original 0x2000/1 entry of 0x202 leaves only the added one.
        child<QPushButton>(d, "Deleteb")->click();
        QCOMPARE(items(entries), QStringList{"Sdo1  12288/4  B1 none"});
        // BitBtn1 is OK: it saves the map and hides the dialog.
        child<QPushButton>(d, "BitBtn1")->click();
        QVERIFY(!d->isVisible());
    });
    // The saved map holds the two added entries, each with the cobid of its PDO and the nrpdo of
    // its position (130 for 0x202, 129 for 0x201), and ends in CR LF; the deleted 0x2000/1 is
    // gone.
    QCOMPARE(readFile(f.path("PROJECTS/sdopdo.xml")),
             QByteArray("<sdopdo><row index=\"12288\" subindex=\"4\" nrpdo=\"130\" poscomp=\"16\" "
                        "cobid=\"0x202\"/><row index=\"12288\" subindex=\"5\" nrpdo=\"129\" "
                        "poscomp=\"16\" cobid=\"0x201\"/></sdopdo>\r\n"));
    // Saving adds no message to the two refusals.
    QCOMPARE(f.messages.texts.size(), 2u);
}

void TFInfopdoTest::importAndExportGoThroughTheEditor() {
    GuiFixture f;
    writeProject(f);
    OpenExcel& openExcel = f.windows->main->openExcel();
    std::optional<QString> answer;
    std::vector<SeenBox> seen;  // the map holds records: replaced when the user says so
    // The chooser returns whatever answer holds at the time, empty at first, so the first import
    // is cancelled.
    openExcel.setChooser([&](QWidget*, const QString&) { return answer; });
    open(f, [&](QDialog* d) {
        child<QListWidget>(d, "LPdoCanB")->setCurrentRow(1);
        child<QListWidget>(d, "LSdoCanB")->setCurrentRow(0);
        child<QPushButton>(d, "BitBtn4")->click();  // cancelled: nothing changes
        QCOMPARE(child<QLineEdit>(d, "EindexB")->text(), QString("0x2000"));
        // With a workbook chosen and the Replace box answered, importing replaces the map and
        // clears the selected entry and its fields.
        answer = QString::fromStdString((workbooks() / "sdopdo_map.xls").string());
        answerNextBox(seen, "Replace");
        child<QPushButton>(d, "BitBtn4")->click();
        QCOMPARE(child<QLineEdit>(d, "EindexB")->text(), QString());
        QCOMPARE(child<QListWidget>(d, "LSdoCanB")->count(), 0);
        // Button1 exports the map to sdopdo.csv beside the project documents and leaves the dialog
        // open.
        child<QPushButton>(d, "Button1")->click();
        QVERIFY(d->isVisible());
    });
    // Each CSV row is index, subindex, nrpdo and poscomp, followed by an empty field and CR LF.
    QCOMPARE(readFile(f.path("PROJECTS/sdopdo.csv")),
             QByteArray("8194,2,1,,\r\n$2003,3,129,18,\r\n0x2000,1,130,37,\r\n"));
    QVERIFY(f.messages.texts.empty());
}

// An entry whose poscomp nibbles are 9 and 15 checks nothing in either group;
// a click in one group changes that nibble only and keeps the other.
void TFInfopdoTest::aByteClickChangesOnlyItsOwnGroup() {
    struct Case {
        const char* choice;
        const char* item;
        const char* saved;
    };
    // poscomp 159 is 0x9F. LSB B1 sets the low nibble, giving 0x91 = 145. MSB B2 sets the high
    // nibble, giving 0x2F = 47.
    const Case cases[] = {{"PoscompLsbB", "B1", "145"}, {"PoscompMsbB", "B2", "47"}};
    for (const Case& c : cases) {
        GuiFixture f;
        writeProject(f);
        // The sdopdo.xml from writeProject is overwritten with the same entry carrying poscomp
        // 159.
        writeFile(f.path("PROJECTS/sdopdo.xml"),
                  "<sdopdo><row index=\"0x2000\" subindex=\"1\" nrpdo=\"130\" poscomp=\"159\"/>"
                  "</sdopdo>");
        open(f, [&](QDialog* d) {
            child<QListWidget>(d, "LPdoCanB")->setCurrentRow(1);
            child<QListWidget>(d, "LSdoCanB")->setCurrentRow(0);
            QCOMPARE(checkedItem(d, "PoscompMsbB"), -1);
            QCOMPARE(checkedItem(d, "PoscompLsbB"), -1);
            clickItem(d, c.choice, c.item);
            // Modify SDO applies the click to the entry before OK saves it.
            child<QPushButton>(d, "Modifyb")->click();
            child<QPushButton>(d, "BitBtn1")->click();
        });
        const QByteArray saved = readFile(f.path("PROJECTS/sdopdo.xml"));
        QVERIFY2(saved.contains(QByteArray("<row index=\"0x2000\" subindex=\"1\" nrpdo=\"130\" "
                                           "poscomp=\"") +
                                c.saved + "\" cobid=\"0x202\"/>"),
                 saved.constData());
    }
}

// Focus entering a list box makes an item current but selects none: what
// was typed stays. A selection by keyboard still lists or shows.
void TFInfopdoTest::focusInAListSelectsNothing() {
    GuiFixture f;
    writeProject(f);
    const fenwarp::StoredPdoEditor& editor = f.session->table<fenwarp::StoredPdoEditor>();
    open(f, [&](QDialog* d) {
        // Focus can only move within an active window, so the test waits for the dialog to become
        // active.
        QVERIFY(QTest::qWaitForWindowActive(d));
        auto* pdos = child<QListWidget>(d, "LPdoCanB");
        auto* entries = child<QListWidget>(d, "LSdoCanB");
        auto* index = child<QLineEdit>(d, "EindexB");
        // Text typed and a byte checked before any entry is selected must survive the list gaining
        // focus.
        QTest::keyClicks(index, "0x2100");
        clickItem(d, "PoscompMsbB", "B3");
        // Focus arriving by backtab makes an item current, but no PDO becomes selected in the
        // editor.
        pdos->setFocus(Qt::BacktabFocusReason);
        QVERIFY(pdos->hasFocus());
        QVERIFY(pdos->selectedItems().isEmpty());
        QVERIFY(!editor.tab(1).selected_pdo);
        QCOMPARE(index->text(), QString("0x2100"));
        QCOMPARE(checkedItem(d, "PoscompMsbB"), 3);

        // End moves to and selects the last PDO, 0x202, which lists its entry without selecting
        // it.
        QTest::keyClick(pdos, Qt::Key_End);  // the second PDO, with its entry
        QCOMPARE(editor.tab(1).selected_pdo, std::optional<std::size_t>(1));
        QCOMPARE(items(entries), QStringList{"Sdo0  0x2000/1  B2 B5"});
        // Selecting the PDO cleared the fields, so after typing the index reads exactly 0x2101.
        QTest::keyClicks(index, "0x2101");
        entries->setFocus(Qt::TabFocusReason);
        QVERIFY(entries->hasFocus());
        QVERIFY(entries->selectedItems().isEmpty());
        QCOMPARE(index->text(), QString("0x2101"));
        // Space selects the current entry, which replaces the typed text with its 0x2000 and
        // checks B5 for the low byte.
        QTest::keyClick(entries, Qt::Key_Space);
        QCOMPARE(index->text(), QString("0x2000"));
        QCOMPARE(checkedItem(d, "PoscompLsbB"), 5);
    });
    QVERIFY(f.messages.texts.empty());
}

// Fields changed without "Modify SDO" are asked about when the selection
// leaves the entry: back keeps the entry and what was typed, discard drops
// it, apply modifies the entry. OK asks the same.
void TFInfopdoTest::editsNotAppliedAreAskedAboutOnLeavingTheEntryAndAtOk() {
    GuiFixture f;
    writeProject(f);
    const fenwarp::StoredPdoEditor& editor = f.session->table<fenwarp::StoredPdoEditor>();
    std::vector<SeenBox> seen;
    open(f, [&](QDialog* d) {
        auto* pdos = child<QListWidget>(d, "LPdoCanB");
        auto* entries = child<QListWidget>(d, "LSdoCanB");
        auto* index = child<QLineEdit>(d, "EindexB");
        pdos->setCurrentRow(1);
        entries->setCurrentRow(0);
        // The digit is appended to the entry's "0x2000".
        QTest::keyClicks(index, "9");  // 0x20009

        // Go back returns both lists to their previous rows and keeps the edited field, so the
        // editor's selection stays on PDO 1.
        answerNextBox(seen, "Go back");
        pdos->setCurrentRow(0);
        QCOMPARE(editor.tab(1).selected_pdo, std::optional<std::size_t>(1));
        QCOMPARE(pdos->currentRow(), 1);
        QCOMPARE(entries->currentRow(), 0);
        QCOMPARE(index->text(), QString("0x20009"));

        // Discard lets the selection move and leaves the stored index unchanged.
        answerNextBox(seen, "Discard");
        pdos->setCurrentRow(0);
        QCOMPARE(editor.tab(1).selected_pdo, std::optional<std::size_t>(0));
        QCOMPARE(editor.tab(1).pdos[1].stored[0].index, std::string("0x2000"));

        pdos->setCurrentRow(1);
        entries->setCurrentRow(0);
        // B7 on the low byte with B2 on the high byte gives 0x27 = 39, which Apply stores as an
        // undoable change.
        clickItem(d, "PoscompLsbB", "B7");
        answerNextBox(seen, "Apply");
        pdos->setCurrentRow(0);
        QCOMPARE(editor.tab(1).pdos[1].stored[0].poscomp, std::string("39"));
        QVERIFY(editor.can_undo());

        pdos->setCurrentRow(1);
        entries->setCurrentRow(0);
        // With an edit pending, OK asks as well; "Apply them" writes the edit before saving, so
        // the file holds 0x20001 with poscomp 39.
        QTest::keyClicks(index, "1");
        answerNextBox(seen, "Apply them");
        child<QPushButton>(d, "BitBtn1")->click();
        QVERIFY(!d->isVisible());
    });
    // Processing events lets any queued box answer finish before the four boxes are counted: Go
    // back, Discard, Apply and the OK question.
    QCoreApplication::processEvents();
    QCOMPARE(seen.size(), std::size_t{4});
    QVERIFY2(seen[0].text.contains("Sdo0  0x2000/1  B2 B5: index, subindex or bytes were changed "
                                   "without \"Modify SDO\" (now 0x20009/1  B2 B5)"),
             qPrintable(seen[0].text));
    QVERIFY2(seen[3].text.contains("tab Can1, PDO 0x202, 0x2000/1: now 0x20001/1  B2 B7"),
             qPrintable(seen[3].text));
    for (const SeenBox& box : seen) QCOMPARE(box.title, QString("Firmware Fenwarp"));
    QVERIFY(readFile(f.path("PROJECTS/sdopdo.xml"))
                .contains("index=\"0x20001\" subindex=\"1\" nrpdo=\"130\" poscomp=\"39\""));
}

// In "Define Translate PDO", a PDO added before the PDO of a stored entry:
// OK names the entry and keeps it with its PDO when asked to; left, the
// stored dialog warns and marks it.
void TFInfopdoTest::aPdoInsertedBeforeAStoredEntrysPdoAsksToKeepItWithIt() {
    // The whole scenario runs once for each answer to the translate dialog's OK question.
    for (const char* answer : {"Keep them with their PDO", "Leave them"}) {
        GuiFixture f;
        writeProject(f);
        // There are three Can1 PDOs, 0x180, 0x181 and 0x381, plus 0x202 on Can0. The stored entry
        // is recorded as nrpdo 131 with cobid 0x381, the third Can1 PDO.
        writeFile(f.path("PROJECTS/rpdodef.xml"), "<rpdodef>" + pdoRow("0x180", "3") +
                                                      pdoRow("0x181", "3") + pdoRow("0x381", "3") +
                                                      pdoRow("0x202", "1") + "</rpdodef>");
        writeFile(f.path("PROJECTS/sdopdo.xml"),
                  "<sdopdo><row index=\"0x2500\" subindex=\"0\" nrpdo=\"131\" poscomp=\"18\" "
                  "cobid=\"0x381\"/></sdopdo>");
        std::vector<SeenBox> seen;
        // The translate dialog is opened from btn_Pdo, so its steps are registered here rather
        // than through open().
        whenModal([&](QDialog* d) {
            auto* sga = child<Grid>(d, "sga");
            // Row 3 of sga, after its three rows, gets cobid 0x185 and four values. 0x185 sorts
            // between 0x181 and 0x381, which moves 0x381 from third to fourth.
            const char* cells[] = {"0x185", "3", "1", "1", "2"};
            for (int c = 0; c < 5; ++c)
                sga->model()->setData(sga->model()->index(3, c + 1), cells[c]);
            answerNextBox(seen, answer);
            child<QPushButton>(d, "BitBtn1")->click();
            QVERIFY(!d->isVisible());
        });
        child<QPushButton>(f.windows->main.get(), "btn_Pdo")->click();
        QCoreApplication::processEvents();
        QCOMPARE(seen.size(), std::size_t{1});
        QVERIFY2(seen[0].text.contains("tab Can1, 0x2500/0: PDO 0x381 -> 0x185"),
                 qPrintable(seen[0].text));
        // Kept, the entry follows its PDO to the fourth position, so nrpdo rises from 131 to 132.
        // Left, it stays at 131, which now names 0x185.
        const bool kept = QString(answer) == "Keep them with their PDO";
        QCOMPARE(readFile(f.path("PROJECTS/sdopdo.xml")).contains("nrpdo=\"132\""), kept);

        open(f, [&](QDialog* d) {
            auto* pdos = child<QListWidget>(d, "LPdoCanB");
            auto* entries = child<QListWidget>(d, "LSdoCanB");
            QCOMPARE(items(pdos), (QStringList{"0x180", "0x181", "0x185", "0x381"}));
            // The entry is listed under the PDO its nrpdo names: 0x381 at row 3 when kept, or
            // 0x185 at row 2 when left. A left entry is shown red with a note of its recorded
            // cobid.
            pdos->setCurrentRow(kept ? 3 : 2);
            QCOMPARE(entries->count(), 1);
            QCOMPARE(entries->item(0)->text(),
                     QString("Sdo0  0x2500/0  B1 B2") + (kept ? "" : "  (recorded for PDO 0x381)"));
            QCOMPARE(entries->item(0)->foreground().color() == QColor(Qt::red), !kept);
        });
        // Only a left entry makes the load report a mismatch between its recorded cobid and its
        // position.
        QCOMPARE(f.messages.texts.size(), kept ? 0u : 1u);
        if (!kept) {
            QVERIFY2(QString::fromStdString(f.messages.texts[0])
                         .contains("0x2500/0 is recorded for PDO 0x381, but its position lists "
                                   "it under PDO 0x185"),
                     f.messages.texts[0].c_str());
        }
    }
}

// A load that says something (a moved entry) shows its message before the
// lists are filled, and the finding's locate runs while it is up: it still
// opens the entry and its field.
void TFInfopdoTest::aFindingIsLocatedBeforeTheListsAreShown() {
    GuiFixture f;
    writeProject(f);
    // Loading the editor directly, before the dialog is first shown, leaves the dialog's lists
    // empty.
    fenwarp::StoredPdoEditor& editor = f.session->table<fenwarp::StoredPdoEditor>();
    editor.load(fenwarp::StoredPdoDocuments::beside(f.path("PROJECTS/sdopdo.xml").toStdString()));
    TableDialog* dialog = f.windows->table(fenwarp::stored_pdo_table());
    QCOMPARE(child<QListWidget>(dialog, "LPdoCanB")->count(), 0);
    // Locating a finding on sdopdo.xml, with the subindex field as target, must select tab 1, PDO
    // 1 and entry 0 in the editor, fill the lists and show the entry's fields.
    dialog->locate({"sdopdo.xml", &fenwarp::stored_pdo_table(), 1, 1, 0, "subindex"});
    QCOMPARE(editor.tab(1).selected_pdo, std::optional<std::size_t>(1));
    QCOMPARE(editor.tab(1).selected_entry, std::optional<std::size_t>(0));
    QCOMPARE(child<QListWidget>(dialog, "LSdoCanB")->currentRow(), 0);
    QCOMPARE(child<QLineEdit>(dialog, "EsubindexB")->text(), QString("1"));
}

int main(int argc, char** argv) {
    return runGuiTest<TFInfopdoTest>(argc, argv);
}

#include "tfinfopdo_test.moc"
