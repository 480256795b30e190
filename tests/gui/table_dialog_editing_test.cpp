// What every table dialog does around its editor: the question before
// changes are discarded, undo and redo, the import's question and report,
// find, the bank's room, and the keys of every window.
#include <QAction>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QtTest>

#include "../fixtures/workbook_fixtures.h"
#include "core/documents/table/table_catalogue.h"
#include "gui/documents/TFpargen.h"
#include "gui/documents/table_dialog.h"
#include "gui/qt_messages.h"
#include "gui/shell/TFFenwarpFirmWare.h"
#include "gui/shell/open_excel.h"
#include "gui/widgets/grid.h"
#include "gui_test_support.h"

namespace {

// Built once on first use and kept for the whole run, so every test reads the same generated
// workbooks without making them again.
const fenwarp::test::TestWorkbooks& workbooks() {
    static const fenwarp::test::TestWorkbooks made;
    return made;
}

// Full path of one of those workbooks, as a QString, for the import choosers below.
QString workbook(const char* name) {
    return QString::fromStdString((workbooks() / name).string());
}

// Builds one SDO record in the document's attribute form: conf picks the page, index fills IndexA,
// and the other fields are fixed. For example, sdoRow(0, 4660, "saved") gives the record that
// savedSdo holds.
QByteArray sdoRow(int conf, int index, const char* mnemonic = "") {
    return "<row conf=\"" + QByteArray::number(conf) + "\" IndexA=\"" + QByteArray::number(index) +
           "\" SubindexA=\"1\" devIDB=\"2\" IndexB=\"0x6000\" SubindexB=\"0\" nbyteB=\"2\" "
           "mnemonico=\"" +
           mnemonic + "\"/>";
}

// One record on the CAN 0 page, saved.
const QByteArray savedSdo = "<sdo>" + sdoRow(0, 4660, "saved") + "</sdo>";

// Finds a named action of the dialog, such as UndoAction or RedoAction, through the shared child
// helper.
QAction* action(QWidget* dialog, const char* name) {
    return child<QAction>(dialog, name);
}

}  // namespace

class TableDialogEditingTest : public QObject {
    Q_OBJECT
  private slots:
    void escapeWithChangesAsksAndDiscardingKeepsTheOldState();
    void undoAndRedoNameTheStepAndFollowTheEditor();
    void anImportThatStopsLeavesTheTableAsItWasUnlessKept();
    void findSelectsTheRecordAndF3FindsTheNext();
    void theRoomLeftTurnsRedPastTheBanksSize();
    void everyButtonOfEveryWindowHasItsOwnAccelerator();
    void returnPressesTheFocusedButtonOfTheMainWindow();
    void f1OpensTheHelpFromADialog();
    void ctrlZUndoesTheTypingInAFieldThenTheDialogsSteps();
};

// Import (BitBtn4), answered Replace, puts the contents of sdo_both.xls in place of the saved
// record, so the table holds a change. The first Escape is answered Go back and must leave the
// dialog open with the import still there; the second, answered Discard changes, closes the
// dialog. Three boxes are seen in order: the import question, then the two discard questions.
// seen[1] is the first discard question and is parented to the dialog.
void TableDialogEditingTest::escapeWithChangesAsksAndDiscardingKeepsTheOldState() {
    GuiFixture f;
    writeFile(f.path("PROJECTS/sdo.xml"), savedSdo);
    f.windows->main->openExcel().setChooser(
        [](QWidget*, const QString&) { return std::optional<QString>(workbook("sdo_both.xls")); });
    TableDialog* dialog = f.windows->table(fenwarp::sdo_table());
    // The saved records as a separate editor reads them from disk. This is the baseline the
    // discarded dialog must return to.
    const std::vector<fenwarp::TableRecord> saved = [&] {
        auto editor = fenwarp::sdo_table().make_editor();
        editor->load(toPath(f.path("PROJECTS/sdo.xml")));
        return editor->document_records();
    }();
    std::vector<SeenBox> seen;
    bool keptOpen = false;
    QString keptCell;
    whenModal([&](QDialog* d) {
        answerNextBox(seen, "Replace");
        child<QPushButton>(d, "BitBtn4")->click();
        answerNextBox(seen, "Go back");
        QTest::keyClick(d, Qt::Key_Escape);
        keptOpen = d->isVisible();
        keptCell = cell(child<Grid>(d, "sga"), 0, 2);
        answerNextBox(seen, "Discard changes");
        QTest::keyClick(d, Qt::Key_Escape);
    });
    dialog->exec();
    QVERIFY(keptOpen);
    QCOMPARE(keptCell, QString("0x2000"));  // the import, still there
    QCOMPARE(seen.size(), std::size_t(3));
    QCOMPARE(seen[1].text, QString("The changes made in %1 are not saved. Discard them?")
                               .arg(fenwarp::sdo_table().dialog_caption));
    QCOMPARE(seen[1].parent, static_cast<QWidget*>(dialog));
    QVERIFY(!dialog->isVisible());
    // Discarding returns the editor to the file's records, clears the modified flag, leaves
    // nothing to redo and writes nothing to sdo.xml.
    QCOMPARE(dialog->editor().document_records(), saved);
    QVERIFY(!dialog->editor().modified());
    QVERIFY(!dialog->editor().can_redo());
    QCOMPARE(readFile(f.path("PROJECTS/sdo.xml")), savedSdo);

    // Without changes Cancel closes at once.
    seen.clear();
    // Cancel closes an unchanged table at once, so this queued answer finds no box to take.
    whenModal([&](QDialog* d) {
        answerNextBox(seen, "Discard changes");  // none expected
        child<QPushButton>(d, "BitBtn2")->click();
        QVERIFY(!d->isVisible());
    });
    dialog->exec();
    // Lets the unused answer settle before seen is read; the test expects it recorded under the
    // title no box.
    QCoreApplication::processEvents();
    QCOMPARE(seen.size(), std::size_t(1));
    QCOMPARE(seen[0].title, QString("no box"));
}

// The Edit menu is the menu bar's first menu and carries UndoAction. After the import, the undo
// text with its & stripped names the step. Ctrl+Z brings back the saved 4660, Ctrl+Y redoes, and
// Ctrl+Shift+Z also redoes. OK (BitBtn1) then writes the imported records, which hold speed, to
// sdo.xml.
void TableDialogEditingTest::undoAndRedoNameTheStepAndFollowTheEditor() {
    GuiFixture f;
    writeFile(f.path("PROJECTS/sdo.xml"), savedSdo);
    f.windows->main->openExcel().setChooser(
        [](QWidget*, const QString&) { return std::optional<QString>(workbook("sdo_both.xls")); });
    std::vector<SeenBox> seen;
    whenModal([&](QDialog* d) {
        auto* sga = child<Grid>(d, "sga");
        QAction* undo = action(d, "UndoAction");
        QAction* redo = action(d, "RedoAction");
        QVERIFY(!undo->isEnabled());
        QVERIFY(!redo->isEnabled());
        QVERIFY(child<QMenuBar>(d, "MenuBar")->actions().front()->menu()->actions().contains(undo));
        answerNextBox(seen, "Replace");
        child<QPushButton>(d, "BitBtn4")->click();
        QVERIFY(undo->isEnabled());
        QCOMPARE(undo->text().remove('&'), QString("Undo Import"));
        QCOMPARE(cell(sga, 0, 2), QString("0x2000"));
        // Shortcuts reach only the active window, so the keys below need the dialog activated
        // first.
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));

        QTest::keyClick(d, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(cell(sga, 0, 2), QString("4660"));
        QVERIFY(!undo->isEnabled());
        QCOMPARE(redo->text().remove('&'), QString("Redo Import"));
        QTest::keyClick(d, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(cell(sga, 0, 2), QString("0x2000"));
        undo->trigger();
        // The trigger undid the import and this redo restores it; with nothing further to redo,
        // Redo greys out.
        QTest::keyClick(d, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(cell(sga, 0, 2), QString("0x2000"));
        QVERIFY(!redo->isEnabled());
        child<QPushButton>(d, "BitBtn1")->click();
        QVERIFY(!d->isVisible());
    });
    f.windows->table(fenwarp::sdo_table())->exec();
    QVERIFY(readFile(f.path("PROJECTS/sdo.xml")).contains("speed"));
}

// Record 2 does not convert: the table stays as it was, unless the user
// keeps the record before the stop. The dialog names the record and reason.
void TableDialogEditingTest::anImportThatStopsLeavesTheTableAsItWasUnlessKept() {
    // sdo_stop.xls converts its first record and stops at record 2. Each import asks Replace, then
    // whether to keep what came before the stop. Discard leaves the saved record on page one, adds
    // no undo step and keeps the modified flag clear. Keep puts one record on the second page
    // (sgb), empties the first page and adds one undoable Import step. That makes four boxes, with
    // seen[1] the first keep question.
    GuiFixture f;
    writeFile(f.path("PROJECTS/sdo.xml"), savedSdo);
    f.windows->main->openExcel().setChooser(
        [](QWidget*, const QString&) { return std::optional<QString>(workbook("sdo_stop.xls")); });
    TableDialog* dialog = f.windows->table(fenwarp::sdo_table());
    std::vector<SeenBox> seen;
    whenModal([&](QDialog* d) {
        auto* sga = child<Grid>(d, "sga");
        auto* sgb = child<Grid>(d, "sgb");
        answerBoxes(seen, {"Replace", "Discard"});
        child<QPushButton>(d, "BitBtn4")->click();
        QCOMPARE(cell(sga, 0, 2), QString("4660"));
        QCOMPARE(cell(sgb, 0, 2), QString());
        QVERIFY(!dialog->editor().modified());
        QVERIFY(!action(d, "UndoAction")->isEnabled());
        // The report counts the converted record, names the failing record and its value abc, and
        // ends by saying what was kept.
        QVERIFY(dialog->importReport().startsWith("1 record imported from sdo_stop.xls."));
        QVERIFY2(dialog->importReport().contains("record 2"), qPrintable(dialog->importReport()));
        QVERIFY(dialog->importReport().contains("abc"));
        QVERIFY(dialog->importReport().endsWith("Nothing kept: the table is as it was."));

        answerBoxes(seen, {"Replace", "Keep"});
        child<QPushButton>(d, "BitBtn4")->click();
        QCOMPARE(cell(sgb, 0, 2), QString("0x2300"));
        QCOMPARE(cell(sga, 0, 2), QString());
        QCOMPARE(action(d, "UndoAction")->text().remove('&'), QString("Undo Import"));
    });
    dialog->exec();
    QCOMPARE(seen.size(), std::size_t(4));
    QVERIFY(seen[1].text.contains("Keep the 1 record taken before the stop?"));
    QVERIFY(f.messages.texts.empty());
    // No OK is clicked, so the kept import stays out of sdo.xml.
    QCOMPARE(readFile(f.path("PROJECTS/sdo.xml")), savedSdo);
}

// Ctrl+F asks for the text and shows the record the editor finds; F3 the
// next one, round the pages. A text no record holds is said.
void TableDialogEditingTest::findSelectsTheRecordAndF3FindsTheNext() {
    GuiFixture f;
    // Three records, of which the first and third hold speed; the search text is in capitals.
    writeFile(f.path("PROJECTS/sdo.xml"), "<sdo>" + sdoRow(0, 4660, "speed") +
                                              sdoRow(0, 4661, "torque") +
                                              sdoRow(1, 4662, "speed limit") + "</sdo>");
    TableDialog* dialog = f.windows->table(fenwarp::sdo_table());
    whenModal([&](QDialog* d) {
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        // Answers the Find input box that Ctrl+F opens, nested inside the dialog's own handler.
        whenModal([](QDialog* input) {
            QCOMPARE(input->windowTitle(), QString("Find"));
            qobject_cast<QInputDialog*>(input)->setTextValue("SPEED");
            input->accept();
        });
        QTest::keyClick(d, Qt::Key_F, Qt::ControlModifier);
        auto* notebook = child<QTabWidget>(d, "PageControl1");
        std::optional<fenwarp::RecordPlace> place;
        // Ctrl+F gives the first find, then F3 twice gives the next ones. Each round asks the
        // editor again from the last place found and checks that the notebook shows that record's
        // page. A nullopt from the editor ends the loop, and only then is the No record holds
        // message expected.
        for (int i = 0; i < 3; ++i) {
            if (i > 0) {
                // The closed input box leaves no window active here.
                d->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(d));
                QTest::keyClick(d, Qt::Key_F3);
            }
            place = dialog->editor().find("SPEED", place);
            if (!place) break;
            QCOMPARE(notebook->currentIndex(), place->page);
        }
        // Every find succeeded round the pages, so there is no message to check.
        if (place) return;
        // The editor finds nothing: the dialog says so, each time asked.
        QVERIFY(!f.messages.texts.empty());
        QCOMPARE(f.messages.texts.back(), std::string("No record holds \"SPEED\"."));
    });
    dialog->exec();
}

// 1,900 SDO records take 17,100 bytes of bank 1's 16,384; an import of four
// brings the figure back, in black.
void TableDialogEditingTest::theRoomLeftTurnsRedPastTheBanksSize() {
    GuiFixture f;
    QByteArray rows;
    // At 9 bytes a record (17,100 / 1,900), 1,900 records exceed bank 1's 16,384 bytes by 716.
    // Records from both pages count towards the same bank.
    for (int i = 0; i < 1900; ++i) rows += sdoRow(i < 1000 ? 0 : 1, 8192 + i);
    writeFile(f.path("PROJECTS/sdo.xml"), "<sdo>" + rows + "</sdo>");
    f.windows->main->openExcel().setChooser(
        [](QWidget*, const QString&) { return std::optional<QString>(workbook("sdo_both.xls")); });
    TableDialog* dialog = f.windows->table(fenwarp::sdo_table());
    std::vector<SeenBox> seen;
    QString over;
    QString overStyle;
    whenModal([&](QDialog* d) {
        auto* room = child<QLabel>(d, "RoomLeft");
        over = room->text();
        overStyle = room->styleSheet();
        answerNextBox(seen, "Replace");
        child<QPushButton>(d, "BitBtn4")->click();
        // The four imported records take 4 × 9 = 36 bytes, leaving 16,384 − 36 = 16,348, and the
        // colour style is cleared.
        QCOMPARE(room->text(), QString("Room left in bank 1: 16,348 bytes (36 of 16,384 used)"));
        QVERIFY(room->styleSheet().isEmpty());
    });
    dialog->exec();
    QCOMPARE(over, QString("Room left in bank 1: none, 716 bytes too many (17,100 of 16,384 "
                           "used): the table does not fit"));
    QVERIFY(overStyle.contains("color"));

    // The same bytes as the check counts for the saved project: 1,820 records fit.
    rows.clear();
    // 1,820 × 9 = 16,380 bytes, 4 under the bank's size, so the table fits.
    for (int i = 0; i < 1820; ++i) rows += sdoRow(i < 1000 ? 0 : 1, 8192 + i);
    writeFile(f.path("PROJECTS/sdo.xml"), "<sdo>" + rows + "</sdo>");
    // The empty handler only lets the dialog load the new file and close; roomText is read
    // afterwards.
    whenModal([](QDialog*) {});
    dialog->exec();
    QCOMPARE(dialog->roomText(), QString("Room left in bank 1: 4 bytes (16,380 of 16,384 used)"));
}

// Each push button of each window reads as before, with one letter marked,
// none twice in a window.
void TableDialogEditingTest::everyButtonOfEveryWindowHasItsOwnAccelerator() {
    GuiFixture f;
    QList<QWidget*> windows{f.windows->main.get()};
    // The windows checked are the main window and its direct child dialogs, at least 12 of them.
    for (QDialog* dialog : f.windows->main->findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
        windows << dialog;
    QVERIFY(windows.size() >= 12);
    for (QWidget* window : windows) {
        QSet<QChar> letters;
        for (QPushButton* button : window->findChildren<QPushButton*>()) {
            // A button whose window is another one is left to that window's turn, and a button
            // without text carries no accelerator.
            if (button->window() != window || button->text().isEmpty()) continue;
            const QString text = button->text();
            const qsizetype at = text.indexOf('&');
            // The & must be followed by a character, so a text ending in & fails. Letters are
            // compared in lower case, so N and n clash.
            QVERIFY2(at >= 0 && at + 1 < text.size(),
                     qPrintable(window->objectName() + ": " + text));
            const QChar letter = text[at + 1].toLower();
            QVERIFY2(!letters.contains(letter), qPrintable(window->objectName() + ": " + text));
            letters.insert(letter);
        }
    }
    QCOMPARE(child<QPushButton>(f.windows->main.get(), "New")->text(), QString("&New project"));
    TableDialog* sdo = f.windows->table(fenwarp::sdo_table());
    QCOMPARE(child<QPushButton>(sdo, "BitBtn2")->text(), QString("&Cancel"));
    QCOMPARE(child<QPushButton>(sdo, "Button1")->text(), QString("E&xport"));  // Alt+E: Edit
}

void TableDialogEditingTest::returnPressesTheFocusedButtonOfTheMainWindow() {
    GuiFixture f;
    TFFenwarpFirmWare* main = f.windows->main.get();
    main->show();
    // Return goes to the focused button only once the main window is shown and active.
    QVERIFY(QTest::qWaitForWindowActive(main));
    auto* about = child<QPushButton>(main, "about");
    about->setFocus();
    QString opened;
    whenModal([&](QDialog* d) { opened = d->objectName(); });
    QTest::keyClick(about, Qt::Key_Return);
    QCOMPARE(opened, QString("TFAbout"));
}

void TableDialogEditingTest::f1OpensTheHelpFromADialog() {
    for (const char* name : {"TFpdo", "TFpargen"}) {
        // A fresh fixture for each dialog, so the second run sees nothing left by the first.
        GuiFixture f;
        QString opened;
        whenModal([&](QDialog* d) {
            d->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(d));
            // F1 opens the help as a second modal dialog over the first, caught by this nested
            // handler.
            whenModal([&](QDialog* help) { opened = help->objectName(); });
            QTest::keyClick(d, Qt::Key_F1);
        });
        f.windows->main->findChild<QDialog*>(name)->exec();
        QCOMPARE(opened, QString("TFHelp"));
    }
}

// SET COMMUNICATION: a field takes its text when it is left, one step each.
void TableDialogEditingTest::ctrlZUndoesTheTypingInAFieldThenTheDialogsSteps() {
    GuiFixture f;
    whenModal([&](QDialog* d) {
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        auto* devId = child<QLineEdit>(d, "Edit1");
        auto* baud = child<QComboBox>(d, "ComboBox1");
        QAction* undo = action(d, "UndoAction");
        devId->setFocus();
        // Moves the cursor to the end without selecting, so the typed digit follows the existing
        // 1.
        devId->end(false);
        QTest::keyClicks(devId, "5");
        QTest::keyClick(devId, Qt::Key_Z, Qt::ControlModifier);  // the field's own undo
        QCOMPARE(devId->text(), QString("1"));
        // The field's own undo leaves the dialog's undo stack untouched while the text is still
        // being typed.
        QVERIFY(!undo->isEnabled());
        QTest::keyClicks(devId, "7");
        baud->setFocus();  // leaving the field takes its text
        // Leaving the field turns 1 into 17 as one dialog step, named after the field.
        QCOMPARE(devId->text(), QString("17"));
        QCOMPARE(undo->text().remove('&'), QString("Undo CAN 0 DevID"));
        QTest::keyClick(baud, Qt::Key_Z, Qt::ControlModifier);  // nothing typed there
        // With nothing typed in the combo box, Ctrl+Z reaches the dialog's undo and takes 17 back
        // to 1.
        QCOMPARE(devId->text(), QString("1"));
        QVERIFY(action(d, "RedoAction")->isEnabled());
        QVERIFY(!undo->isEnabled());
    });
    f.windows->pargen->exec();
    // The session holds 1, so the undone 17 never reached it.
    QCOMPARE(f.session->pargen.field(fenwarp::PargenEditor::DevIdA), std::string("1"));
}

int main(int argc, char** argv) {
    return runGuiTest<TableDialogEditingTest>(argc, argv);
}

#include "table_dialog_editing_test.moc"
