/*
 * Exercises the EMCY translation dialog (TFemcy), opened from the main window's btn_Emcy button.
 * It covers the widgets and captions of the From CAN 0 and From CAN 1 pages, and New, Modify and
 * Delete against the session's EmcyEditor pages. It also covers loading and saving emcydef.xml,
 * workbook import, CSV export, list focus, questions about fields typed without Modify, undo,
 * locating a finding and tooltips. Widgets are found by name: a prefix (E for the edit, L for its
 * label, R for its range), a field from fieldNames and the page suffix A or B. open arms a
 * whenModal action before clicking, since the click returns only once the dialog has closed.
 */
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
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

#include "core/check/findings_list.h"
#include "fixtures/emcy_workbooks.h"
#include "gui/documents/TFemcy.h"
#include "gui/shell/TFFenwarpFirmWare.h"
#include "gui/shell/open_excel.h"
#include "gui_test_support.h"

namespace {

// Texts of the list's items in row order, for comparison with a QStringList.
QStringList items(QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

// One emcydef.xml row whose ten mask fields hold 1 to 10 in fieldNames order; only the ID and
// bypass_set vary. In these tests bypass_set 0, 1 and 6 load onto the CAN 0 page, and 32 and 33
// onto the CAN 1 page.
QByteArray row(const char* id, const char* bypass) {
    return QByteArray("<row id_dev=\"") + id +
           "\" mask_eq_ec=\"1\" mask_eq_er=\"2\" mask_eq_m1=\"3\" mask_eq_m2=\"4\" "
           "mask_eq_m3=\"5\" enmask_eq_ec=\"6\" enmask_eq_er=\"7\" enmask_eq_m1=\"8\" "
           "enmask_eq_m2=\"9\" enmask_eq_m3=\"10\" bypass_set=\"" +
           bypass + "\"/>";
}

// Eleven fields in the order of an entry's fields vector: fields[1] is mask_eq_ec and fields[2]
// mask_eq_er, as the New test checks.
const char* const fieldNames[] = {"id_dev",       "mask_eq_ec",   "mask_eq_er",   "mask_eq_m1",
                                  "mask_eq_m2",   "mask_eq_m3",   "enmask_eq_ec", "enmask_eq_er",
                                  "enmask_eq_m1", "enmask_eq_m2", "enmask_eq_m3"};

}  // namespace

class TFemcyTest : public QObject {
    Q_OBJECT
  private slots:
    void showsEveryComponentWithItsCaption();
    void newModifyDeleteChangeTheEditorAndOkWritesTheDocument();
    void loadShowsEachFirstEntryAndKeepsTheActivePage();
    void importFillsTheListsAndExportWritesTheCsv();
    void focusInAListBoxShowsNoEntry();
    void fieldsChangedWithoutModifyAreAskedAbout();
    void undoOfADeleteRestoresTheEntry();
    void undoAsksAboutFieldsTypedWithoutModify();
    void theLocatorSelectsTheFieldTheFindingNames();
    void everyFieldNamesWhatItHoldsInItsTooltip();

  private:
    // Undo as the dialog's command does: the editor goes back, the dialog
    // shows it.
    static void undo(TFemcy* dialog) {
        // A failing QVERIFY here marks the running test failed but returns only from this helper.
        QVERIFY(dialog->editor().undo());
        dialog->refreshEditor();
    }
    void open(GuiFixture& f, std::function<void(QDialog*)> action) {
        // Armed before the click, because the click does not return until the dialog has closed.
        whenModal(std::move(action));
        child<QPushButton>(f.windows->main.get(), "btn_Emcy")->click();
    }
};

void TFemcyTest::showsEveryComponentWithItsCaption() {
    GuiFixture f;
    // The EMCY table's window starts on its first page.
    QCOMPARE(
        child<QTabWidget>(f.windows->table(fenwarp::emcy_table()), "PageControl1")->currentIndex(),
        0);
    QCOMPARE(child<QPushButton>(f.windows->main.get(), "btn_Emcy")->text().remove('&'),
             QString("Set Translate EMCY"));
    open(f, [](QDialog* d) {
        QCOMPARE(d->windowTitle(), QString("Set Translate EMCY"));
        auto* notebook = child<QTabWidget>(d, "PageControl1");
        QCOMPARE(notebook->count(), 2);
        QCOMPARE(notebook->tabText(0), QString("From CAN 0"));
        QCOMPARE(notebook->tabText(1), QString("From CAN 1"));
        // Label texts and ranges in fieldNames order; each label's buddy must be the edit of the
        // same field.
        const QStringList labels = {"ID_EMCY",
                                    "Mask_error_code",
                                    "MAsk_error_Reg",
                                    "Mask_Manu1",
                                    "Mask_Manu2",
                                    "Mask_Manu3",
                                    "Enabled_mask_error_code",
                                    "Enabled_mask_error_Reg",
                                    "Enabled_Mask_Manu1",
                                    "Enabled_Mask_Manu2",
                                    "Enabled_Mask_Manu3"};
        const QStringList ranges = {"(1..127)",   "(0..65535)", "(0..255)",   "(0..65535)",
                                    "(0..65535)", "(0..255)",   "(0..65535)", "(0..255)",
                                    "(0..65535)", "(0..65535)", "(0..255)"};
        // A is the CAN 0 page and B the CAN 1 page; checkbox and radio names use the lower-case
        // suffix.
        const char* suffix[] = {"A", "B"};
        for (int page = 0; page < 2; ++page) {
            const QString s = suffix[page];
            const QString lower = s.toLower();
            child<QListWidget>(d, "LBCan" + s);
            for (int i = 0; i < 11; ++i) {
                const QString field = QString(fieldNames[i]) + s;
                auto* edit = child<QLineEdit>(d, "E" + field);
                QCOMPARE(child<QLabel>(d, "L" + field)->text(), labels[i]);
                QCOMPARE(child<QLabel>(d, "L" + field)->buddy(), edit);
                QCOMPARE(child<QLabel>(d, "R" + field)->text(), ranges[i]);
            }
            QCOMPARE(child<QCheckBox>(d, "enable" + lower)->text(),
                     page == 0 ? QString("Enabled_Translate to CAN1")
                               : QString("Enabled_Translate to CAN0"));
            auto* group = child<QGroupBox>(d, "Gbbypass_set" + s);
            QCOMPARE(group->title(), QString("Allias use"));
            QStringList headings;
            for (QLabel* label : group->findChildren<QLabel*>()) headings << label->text();
            const QStringList expected =
                page == 0 ? QStringList{"ID CANA EMCY ", "Translate in", "CANB EMCY at:"}
                          : QStringList{"ID CANB EMCY ", "Translate in", "CANA EMCY at:"};
            QCOMPARE(headings, expected);
            // The radio names are not in numeric order: r9 sits fourth, between r3 and r4.
            // alias_sel follows this place, not the name: r9a gives 3 in the New test and r2a
            // gives 1 in the focus test.
            const QStringList names = {"r1", "r2", "r3", "r9", "r4", "r5", "r6", "r7", "r8"};
            const QStringList captions = {
                page == 0 ? "No translate ID CAN0" : "No translate ID CAN1",
                "Error code byte  HIGH",
                "Error code byte LOW",
                "Error Reg",
                "Manu1 byte HIGH",
                "Manu1 byte LOW",
                "Manu2 byte HIGH",
                "Manu2 byte LOW",
                "Manu3"};
            // The names are checked in findChildren order, and the layout positions of each pair
            // also confirm the top-to-bottom order.
            const QList<QRadioButton*> buttons = group->findChildren<QRadioButton*>();
            QCOMPARE(buttons.size(), 9);
            for (int i = 0; i < 9; ++i) {
                QCOMPARE(buttons[i]->objectName(), names[i] + lower);
                QCOMPARE(buttons[i]->text().remove('&'), captions[i]);
                // top to bottom in this order
                if (i > 0)
                    QVERIFY(group->layout()->indexOf(buttons[i - 1]) <
                            group->layout()->indexOf(buttons[i]));
            }
            // With no entry loaded, the first choice, no translation, is preselected.
            QVERIFY(buttons[0]->isChecked());
            QCOMPARE(child<QPushButton>(d, "New" + s)->text().remove('&'), QString("New EMCY"));
            QCOMPARE(child<QPushButton>(d, "Modify" + s)->text().remove('&'),
                     page == 0 ? QString("Modify ENCY") : QString("Modify EMCY"));
            QCOMPARE(child<QPushButton>(d, "Delete" + s)->text().remove('&'),
                     QString("Delete EMCY"));
        }
    });
    // The project holds no emcydef.xml, so opening reports exactly one missing-document message.
    QCOMPARE(f.messages.texts,
             std::vector<std::string>{
                 shown(fenwarp::reading::missing_document("emcydef.xml"), "File XML not found")});
}

void TFemcyTest::newModifyDeleteChangeTheEditorAndOkWritesTheDocument() {
    GuiFixture f;
    // A reference to the live page, read after each click to see the editor's state.
    const fenwarp::EmcyPage& can0 = f.session->table<fenwarp::EmcyEditor>().page(0);
    open(f, [&](QDialog* d) {
        auto* id = child<QLineEdit>(d, "Eid_devA");
        auto* list = child<QListWidget>(d, "LBCanA");
        // Only the ID and mask_eq_er are typed: New stores the untouched mask_eq_ec as 0 and r9a
        // as alias_sel 3, and leaves the untouched edit empty.
        QTest::keyClicks(id, "7");
        QTest::keyClicks(child<QLineEdit>(d, "Emask_eq_erA"), "0x5A");
        child<QCheckBox>(d, "enablea")->click();
        child<QRadioButton>(d, "r9a")->click();
        child<QPushButton>(d, "NewA")->click();
        QCOMPARE(can0.items, std::vector<std::string>{"7"});
        QCOMPARE(can0.list[0].fields[2], std::string("0x5A"));
        QCOMPARE(can0.list[0].fields[1], std::string("0"));
        QVERIFY(can0.list[0].enable);
        QCOMPARE(can0.list[0].alias_sel, 3);
        QCOMPARE(child<QLineEdit>(d, "Emask_eq_ecA")->text(), QString());

        child<QPushButton>(d, "NewA")->click();  // the same ID again
        // A duplicate ID is refused with Index Not Valid and nothing is added; the ID edit still
        // holds 7, hence the clear below.
        QCOMPARE(f.messages.texts.back(), std::string("Index Not Valid"));
        id->clear();
        QTest::keyClicks(id, "3");
        child<QRadioButton>(d, "r2a")->click();
        child<QPushButton>(d, "NewA")->click();
        QCOMPARE(items(list), (QStringList{"7", "3"}));
        // The new entry becomes the current row.
        QCOMPARE(list->currentRow(), 1);

        // Selecting the first item shows it; Modify stores the changed fields.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0)).center());
        QCOMPARE(id->text(), QString("7"));
        QVERIFY(child<QRadioButton>(d, "r9a")->isChecked());
        id->clear();
        QTest::keyClicks(id, "9");
        // Modify replaces the current entry in place: 7 becomes 9 at row 0, in the editor and the
        // list alike.
        child<QPushButton>(d, "ModifyA")->click();
        QCOMPARE(can0.items, (std::vector<std::string>{"9", "3"}));
        QCOMPARE(items(list), (QStringList{"9", "3"}));

        // Delete leaves nothing selected: Modify then does nothing.
        child<QPushButton>(d, "DeleteA")->click();
        QCOMPARE(can0.items, std::vector<std::string>{"3"});
        QCOMPARE(list->currentRow(), -1);
        // The fields keep showing the deleted entry.
        QCOMPARE(id->text(), QString("9"));
        child<QPushButton>(d, "ModifyA")->click();
        QCOMPARE(can0.items, std::vector<std::string>{"3"});

        // The CAN 1 page edits its own list.
        child<QTabWidget>(d, "PageControl1")->setCurrentIndex(1);
        QTest::keyClicks(child<QLineEdit>(d, "Eid_devB"), "3");
        child<QPushButton>(d, "NewB")->click();
        QCOMPARE(f.session->table<fenwarp::EmcyEditor>().page(1).items,
                 std::vector<std::string>{"3"});
        // BitBtn1 is OK: it closes the dialog and writes emcydef.xml.
        child<QPushButton>(d, "BitBtn1")->click();
        QVERIFY(!d->isVisible());
    });
    const QByteArray saved = readFile(f.path("PROJECTS/emcydef.xml"));
    // The CAN 0 entry with ID 3 comes first, then the CAN 1 entry with the same ID, since each
    // page keeps its own list; their bypass_set values come out as 3 and 32, and the file ends
    // with CRLF.
    QVERIFY2(saved.startsWith("<emcydef><row id_dev=\"3\" mask_eq_ec=\"0\""), saved.constData());
    QVERIFY2(saved.contains("bypass_set=\"3\"/><row id_dev=\"3\""), saved.constData());
    QVERIFY(saved.endsWith("bypass_set=\"32\"/></emcydef>\r\n"));
}

void TFemcyTest::loadShowsEachFirstEntryAndKeepsTheActivePage() {
    GuiFixture f;
    writeFile(f.path("PROJECTS/emcydef.xml"),
              "<emcydef>" + row("0x21", "33") + row("5", "6") + row("4", "1") + "</emcydef>");
    open(f, [](QDialog* d) {
        QCOMPARE(items(child<QListWidget>(d, "LBCanA")), (QStringList{"5", "4"}));
        QCOMPARE(child<QListWidget>(d, "LBCanA")->currentRow(), 0);
        QCOMPARE(child<QLineEdit>(d, "Eid_devA")->text(), QString("5"));
        QCOMPARE(child<QLineEdit>(d, "Eenmask_eq_m3A")->text(), QString("10"));
        QVERIFY(child<QRadioButton>(d, "r9a")->isChecked());
        QVERIFY(!child<QCheckBox>(d, "enablea")->isChecked());
        QCOMPARE(child<QLineEdit>(d, "Eid_devB")->text(), QString("0x21"));
        QVERIFY(child<QCheckBox>(d, "enableb")->isChecked());
        QVERIFY(child<QRadioButton>(d, "r1b")->isChecked());
        child<QTabWidget>(d, "PageControl1")->setCurrentIndex(1);
        // Typing into a page A edit while page 1 is active still counts as a change, so Cancel
        // (BitBtn2) asks before closing.
        QTest::keyClicks(child<QLineEdit>(d, "Eid_devA"), "9");
        std::vector<SeenBox> seen;  // Cancel with changes asks first
        answerNextBox(seen, "Discard changes");
        child<QPushButton>(d, "BitBtn2")->click();
    });
    open(f, [](QDialog* d) {
        // Reopening keeps the last active page but reloads the entries, so the discarded 9 is
        // gone.
        QCOMPARE(child<QTabWidget>(d, "PageControl1")->currentIndex(), 1);
        QCOMPARE(child<QLineEdit>(d, "Eid_devA")->text(), QString("5"));  // reloaded
    });
    // The file exists and the one question was answered, so no message is recorded.
    QVERIFY(f.messages.texts.empty());
}

void TFemcyTest::importFillsTheListsAndExportWritesTheCsv() {
    GuiFixture f;
    // Static, so the workbooks are built once and reused for the rest of the process.
    static const fenwarp::test::EmcyWorkbooks books;
    std::optional<QString> answer = QString::fromStdString((books / "emcy_both.xls").string());
    // The chooser returns the workbook path directly, so no file dialog opens.
    f.windows->main->openExcel().setChooser([&](QWidget*, const QString&) { return answer; });
    open(f, [](QDialog* d) {
        child<QPushButton>(d, "BitBtn4")->click();
        // Imported cells are kept as text: an empty ID and abc become entries as they stand.
        QCOMPARE(items(child<QListWidget>(d, "LBCanA")), (QStringList{"5", "", "7"}));
        QCOMPARE(items(child<QListWidget>(d, "LBCanB")), (QStringList{"0x10", "abc"}));
        QCOMPARE(child<QLineEdit>(d, "Emask_eq_ecB")->text(), QString("0x8130"));
        // Button1 exports emcydef.csv and leaves the dialog open.
        child<QPushButton>(d, "Button1")->click();
        QVERIFY(d->isVisible());
    });
    const QList<QByteArray> lines = readFile(f.path("PROJECTS/emcydef.csv")).split('\n');
    // Split on \n, each line keeps its \r and the text after the last line ending is an empty
    // sixth piece, so five rows were written, one per imported entry.
    QCOMPARE(lines.size(), 6);
    // ID 5, ten masks at 0, then 1 in a twelfth column; the second line has eleven empty fields
    // with 6 after them.
    QCOMPARE(lines[0], QByteArray("5,0,0,0,0,0,0,0,0,0,0,1,\r"));
    QCOMPARE(lines[1], QByteArray(",,,,,,,,,,,6,\r"));
}

// After Delete nothing is selected; Shift+Tab into the list box makes an
// item current but shows no entry, so a New stores what was typed.
void TFemcyTest::focusInAListBoxShowsNoEntry() {
    GuiFixture f;
    // Page A lists 5 and 4 and shows 5; 0x21 goes to CAN 1.
    writeFile(f.path("PROJECTS/emcydef.xml"),
              "<emcydef>" + row("5", "6") + row("4", "1") + row("0x21", "33") + "</emcydef>");
    const fenwarp::EmcyPage& can0 = f.session->table<fenwarp::EmcyEditor>().page(0);
    open(f, [&](QDialog* d) {
        // Focus moves and Backtab need the dialog to be the active window.
        QVERIFY(QTest::qWaitForWindowActive(d));
        child<QTabWidget>(d, "PageControl1")->setCurrentIndex(0);
        auto* list = child<QListWidget>(d, "LBCanA");
        auto* id = child<QLineEdit>(d, "Eid_devA");
        auto* mask = child<QLineEdit>(d, "Emask_eq_ecA");
        // Delete removes 5, the entry shown at load, and leaves no row selected.
        child<QPushButton>(d, "DeleteA")->click();
        QCOMPARE(items(list), QStringList{"4"});
        id->clear();
        QTest::keyClicks(id, "9");
        mask->clear();
        QTest::keyClicks(mask, "0x77");
        child<QRadioButton>(d, "r2a")->click();
        id->setFocus(Qt::OtherFocusReason);
        // Shift+Tab from the ID edit lands on the list, which gains focus but no selection, while
        // the typed fields stay as they are.
        QTest::keyClick(id, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(list->hasFocus());
        QVERIFY(list->selectedItems().isEmpty());
        QCOMPARE(id->text(), QString("9"));
        QCOMPARE(mask->text(), QString("0x77"));
        QVERIFY(child<QRadioButton>(d, "r2a")->isChecked());
        QVERIFY(!child<QCheckBox>(d, "enablea")->isChecked());

        // New appends 9 after 4, with the typed mask and r2a stored as alias_sel 1.
        child<QPushButton>(d, "NewA")->click();
        QCOMPARE(can0.items, (std::vector<std::string>{"4", "9"}));
        QCOMPARE(can0.list[1].fields[1], std::string("0x77"));
        QCOMPARE(can0.list[1].alias_sel, 1);

        // The arrow keys select, and show what they select.
        list->setFocus(Qt::OtherFocusReason);
        // Up from the new entry at row 1 moves to row 0 and shows ID 4 with mask 1, the fixed
        // value from row().
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(id->text(), QString("4"));
        QCOMPARE(mask->text(), QString("1"));
    });
    QVERIFY(f.messages.texts.empty());
}

namespace {

// Clicks the item's centre in the viewport, so the selection change passes through the same
// questions a real click meets.
void clickItem(QListWidget* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
}

}  // namespace

// A field changed without Modify is not dropped: leaving the entry (another
// item, the other page) and OK ask to apply or discard it.
void TFemcyTest::fieldsChangedWithoutModifyAreAskedAbout() {
    GuiFixture f;
    const QString file = f.path("PROJECTS/emcydef.xml");
    writeFile(file, "<emcydef>" + row("5", "0") + row("4", "1") + "</emcydef>");
    // Snapshot taken to show that OK answered with Go back writes nothing.
    const QByteArray before = readFile(file);
    std::vector<SeenBox> seen;
    open(f, [&](QDialog* d) {
        auto* list = child<QListWidget>(d, "LBCanA");
        auto* mask = child<QLineEdit>(d, "Emask_eq_ecA");
        auto* notebook = child<QTabWidget>(d, "PageControl1");
        mask->clear();
        QTest::keyClicks(mask, "0x33");

        // answerNextBox arms the answer to the next box and appends what that box showed to seen.
        answerNextBox(seen, "Go back");  // OK: nothing written, the dialog stays
        child<QPushButton>(d, "BitBtn1")->click();
        QCOMPARE(seen.size(), std::size_t{1});
        // The question names the page caption, the entry number counted from 1, the ID and the
        // changed field's label, and it is parented to the dialog.
        QVERIFY2(seen[0].text.contains("\"From CAN 0\", entry 1 (ID 5): Mask_error_code"),
                 qPrintable(seen[0].text));
        QCOMPARE(seen[0].parent, d);
        QVERIFY(d->isVisible());
        QCOMPARE(readFile(file), before);

        answerNextBox(seen, "Go back");  // another item: the entry stays
        clickItem(list, 1);
        QCOMPARE(seen.size(), std::size_t{2});
        // Go back vetoes the change of item: row 0 stays current with 0x33 still typed.
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(mask->text(), QString("0x33"));
        answerNextBox(seen, "Go back");  // the other page: this one stays
        notebook->setCurrentIndex(1);
        QCOMPARE(seen.size(), std::size_t{3});
        // The page switch is vetoed the same way.
        QCOMPARE(notebook->currentIndex(), 0);

        // Discard drops the typed 0x33 and lets the click through, showing row 1 (ID 4, mask 1).
        answerNextBox(seen, "Discard");  // the item clicked is shown
        clickItem(list, 1);
        QCOMPARE(seen.size(), std::size_t{4});
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(mask->text(), QString("1"));
        clickItem(list, 0);  // nothing pending: no question
        QCOMPARE(mask->text(), QString("1"));

        mask->clear();
        // Typing back the stored 1 leaves the mask unchanged, so only the checkbox is pending at
        // OK.
        QTest::keyClicks(mask, "1");  // back to its text: nothing pending
        child<QCheckBox>(d, "enablea")->click();
        // Apply stores the pending change and lets OK close the dialog and write the file.
        answerNextBox(seen, "Apply");
        child<QPushButton>(d, "BitBtn1")->click();
        QCOMPARE(seen.size(), std::size_t{5});
        QVERIFY2(seen[4].text.contains("(ID 5): Enabled_Translate changed"),
                 qPrintable(seen[4].text));
        QVERIFY(!d->isVisible());
    });
    const QByteArray saved = readFile(file);
    // ID 5 keeps mask_eq_ec 1, since the mask ended as stored.
    QVERIFY2(saved.contains("<row id_dev=\"5\" mask_eq_ec=\"1\"") &&
                 saved.contains("bypass_set=\"1\"/></emcydef>"),
             saved.constData());
}

void TFemcyTest::undoOfADeleteRestoresTheEntry() {
    GuiFixture f;
    const QString file = f.path("PROJECTS/emcydef.xml");
    writeFile(file, "<emcydef>" + row("5", "0") + row("4", "1") + "</emcydef>");
    open(f, [&](QDialog* d) {
        auto* list = child<QListWidget>(d, "LBCanA");
        child<QPushButton>(d, "DeleteA")->click();  // the first entry, shown at load
        QCOMPARE(items(list), QStringList{"4"});
        // Undo restores 5 at its former row 0 and makes it current and shown.
        undo(static_cast<TFemcy*>(d));
        QCOMPARE(items(list), (QStringList{"5", "4"}));
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(child<QLineEdit>(d, "Eid_devA")->text(), QString("5"));
        child<QPushButton>(d, "BitBtn1")->click();  // nothing pending: no question
        QVERIFY(!d->isVisible());
    });
    const QByteArray saved = readFile(file);
    QVERIFY2(saved.startsWith("<emcydef><row id_dev=\"4\"") &&
                 saved.contains("bypass_set=\"1\"/><row id_dev=\"5\""),
             saved.constData());
    // Nothing was pending at OK, so no message is recorded.
    QVERIFY(f.messages.texts.empty());
}

// An undo would put the fields of the entry back: fields typed without
// Modify are asked about first, and "Go back" undoes nothing.
void TFemcyTest::undoAsksAboutFieldsTypedWithoutModify() {
    GuiFixture f;
    writeFile(f.path("PROJECTS/emcydef.xml"),
              "<emcydef>" + row("5", "0") + row("4", "1") + "</emcydef>");
    std::vector<SeenBox> seen;
    open(f, [&](QDialog* d) {
        auto* list = child<QListWidget>(d, "LBCanA");
        auto* mask = child<QLineEdit>(d, "Emask_eq_ecA");
        // Delete removes 5; clicking row 0 then shows 4, and typing into its mask leaves a change
        // pending.
        child<QPushButton>(d, "DeleteA")->click();
        clickItem(list, 0);
        mask->clear();
        QTest::keyClicks(mask, "0x33");
        // The dialog's own undo command, found by object name.
        auto* undoAction = d->findChild<QAction*>("UndoAction");
        QVERIFY(undoAction != nullptr);
        // Go back cancels the undo: 5 stays deleted and 0x33 stays typed.
        answerNextBox(seen, "Go back");
        undoAction->trigger();
        QCOMPARE(seen.size(), std::size_t{1});
        QCOMPARE(items(list), QStringList{"4"});
        QCOMPARE(mask->text(), QString("0x33"));
        // Discard drops the typing and lets the undo restore 5 at row 0.
        answerNextBox(seen, "Discard");
        undoAction->trigger();
        QCOMPARE(seen.size(), std::size_t{2});
        QCOMPARE(items(list), (QStringList{"5", "4"}));
    });
}

// A finding that names a field: its entry is shown and the field's line
// focused with its text selected, ready to be typed over.
void TFemcyTest::theLocatorSelectsTheFieldTheFindingNames() {
    GuiFixture f;
    writeFile(f.path("PROJECTS/emcydef.xml"),
              "<emcydef>" + row("5", "32") + row("4", "33") + "</emcydef>");
    open(f, [&](QDialog* d) {
        QVERIFY(QTest::qWaitForWindowActive(d));
        auto* dialog = static_cast<TFemcy*>(d);
        // Page 1, row 1, no bit, field mask_eq_m1: row 1 is ID 4, whose mask_eq_m1 from row() is
        // 3.
        const fenwarp::FindingTarget target{
            "emcydef.xml", &fenwarp::emcy_table(), 1, 1, std::nullopt, "mask_eq_m1"};
        // Called directly on the open dialog: it switches to page 1, selects row 1 and focuses the
        // field.
        dialog->locate(target);
        QCOMPARE(child<QTabWidget>(d, "PageControl1")->currentIndex(), 1);
        QCOMPARE(child<QListWidget>(d, "LBCanB")->currentRow(), 1);
        auto* line = child<QLineEdit>(d, "Emask_eq_m1B");
        QCOMPARE(QApplication::focusWidget(), line);
        // The whole text is selected, so typing replaces it.
        QCOMPARE(line->selectedText(), QString("3"));
    });
}

// Every field's tooltip says what it holds and its range.
void TFemcyTest::everyFieldNamesWhatItHoldsInItsTooltip() {
    GuiFixture f;
    open(f, [](QDialog* d) {
        const QList<QLineEdit*> lines = d->findChildren<QLineEdit*>();
        // At least seven edits must exist, so the loop below cannot pass on an empty list.
        QVERIFY(lines.size() >= 7);
        for (QLineEdit* line : lines) {
            // The tooltip must contain a range opening: a parenthesis, a decimal or 0x-prefixed
            // hex number, then two dots, as in (1.. or (0x0..
            QVERIFY2(line->toolTip().contains(QRegularExpression("\\((0x)?[0-9A-Fa-f]+\\.\\.")),
                     qPrintable(line->objectName() + ": " + line->toolTip()));
        }
        for (QAbstractButton* button : d->findChildren<QAbstractButton*>()) {
            // Only radio buttons and checkboxes need a tooltip; push buttons are not checked.
            if (qobject_cast<QRadioButton*>(button) || qobject_cast<QCheckBox*>(button)) {
                QVERIFY2(!button->toolTip().isEmpty(), qPrintable(button->objectName()));
            }
        }
    });
}

int main(int argc, char** argv) {
    return runGuiTest<TFemcyTest>(argc, argv);
}

#include "tfemcy_test.moc"
