/*
 * Tests the EMCY word dialog, opened by the main window's btn_Emcy_Wd button. Each page, Can0 and
 * Can1, has a tree of words, each with 16 bit children, and line edits for the word key and for
 * the selected bit's masks and emcy bytes. Buttons add, modify and delete words through the
 * session's EmcyWordEditor, and OK writes PROJECTS/emcyword.xml. The tests type through real key
 * events and select tree nodes. They then check the tree labels, the editor's pages, the saved
 * XML, the questions asked about unapplied edits, undo, locating a finding's field, and tooltips.
 */
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include "core/check/findings_list.h"
#include "fixtures/workbook_fixtures.h"
#include "gui/documents/TFWemcy.h"
#include "gui/shell/TFFenwarpFirmWare.h"
#include "gui_test_support.h"

namespace {

// The label standing before a field.
QString labelOf(QWidget* root, const char* field) {
    // Matches a label to its field through the label's buddy, so a layout change does not affect
    // it. The result is empty when no label names the field.
    auto* line = child<QLineEdit>(root, field);
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (label->buddy() == line) return label->text();
    }
    return {};
}

void type(QWidget* root, const char* field, const QString& text) {
    // Clears the field and then types key by key, so the dialog sees the same edit signals as from
    // a user.
    auto* line = child<QLineEdit>(root, field);
    line->clear();
    QTest::keyClicks(line, text);
}

}  // namespace

class TFWemcyTest : public QObject {
    Q_OBJECT
  private slots:
    void showsBothPagesWithTheirComponentsAndLabels();
    void newModifyAndDeleteReachTheEditorAndOkSaves();
    void importFillsBothTreesAndExportWritesTheCsv();
    void focusInATreeShowsNoNode();
    void fieldsChangedWithoutModifyAreAskedAbout();
    void undoRedrawsTheTreeKeepingItOpen();
    void theLocatorSelectsTheFieldTheFindingNames();
    void everyFieldNamesWhatItHoldsInItsTooltip();

  private:
    // The main window's button, shown beside the other editors, opens the dialog.
    void open(GuiFixture& f, std::function<void(QDialog*)> action) {
        whenModal(std::move(action));
        auto* button = child<QPushButton>(f.windows->main.get(), "btn_Emcy_Wd");
        // The button must be visible as well as clickable.
        QVERIFY(!button->isHidden());
        button->click();
    }
};

void TFWemcyTest::showsBothPagesWithTheirComponentsAndLabels() {
    GuiFixture f;
    open(f, [](QDialog* d) {
        QCOMPARE(d->windowTitle(), QString("Define EMCY Word"));
        auto* notebook = child<QTabWidget>(d, "PageControl1");
        QCOMPARE(notebook->tabText(0), QString("Can0"));
        QCOMPARE(notebook->tabText(1), QString("Can1"));
        // Can1 is current on a first show, and a second show keeps the page chosen at the end of
        // this action.
        QCOMPARE(notebook->currentIndex(), 1);
        const char* labels[][2] = {{"Eindex_addrmA", "Index SDO BUS 1"},
                                   {"EsubindexA", "Subindex SDO BUS 1"},
                                   {"EdevidA", "ID EMCY BUS 0"},
                                   {"Eb0A", "Mask Byte 1"},
                                   {"Eb1A", "Mask byte 2"},
                                   {"EposcompA", "Emcy byte 1"},
                                   {"EposcompA2", "Emcy Byte 2"},
                                   {"Eindex_addrmB", "Index SDO BUS 0"},
                                   {"EsubindexB", "Subindex SDO BUS 0"},
                                   {"EdevidB", "ID EMCY BUS 1"},
                                   {"Eb0B", "Mask Byte 1"},
                                   {"Eb1B", "Mask Byte 2"},
                                   {"EposcompB", "Emcy byte 1"},
                                   {"EposcompB2", "Emcy Byte 2"}};
        for (const auto& l : labels) QCOMPARE(labelOf(d, l[0]), QString(l[1]));
        for (const char* group : {"GBword_emcy_bitmapA", "GBword_emcy_bitmapB"}) {
            // Nothing is selected, so the number in each group title is left blank.
            QCOMPARE(child<QGroupBox>(d, group)->title(), QString("Word n°  Emcy Define "));
        }
        for (const char* group : {"GbebmA", "GbebmB"}) {
            QCOMPARE(child<QGroupBox>(d, group)->title(), QString("Mask BIT n°  Define"));
        }
        const char* buttons[][2] = {{"newA", "New"}, {"modifyA", "Modify"}, {"deleteA", "Delete"},
                                    {"newB", "New"}, {"modifyB", "Modify"}, {"deleteB", "Delete"}};
        for (const auto& b : buttons)
            QCOMPARE(child<QPushButton>(d, b[0])->text().remove('&'), QString(b[1]));
        for (const char* tree : {"TWCanA", "TWCanB"}) {
            QVERIFY(child<QTreeWidget>(d, tree)->editTriggers() ==
                    QAbstractItemView::NoEditTriggers);
        }
        notebook->setCurrentIndex(0);
    });
    // A first show without emcyword.xml reports it as missing, with this title.
    QCOMPARE(f.messages.texts,
             std::vector<std::string>{
                 shown(fenwarp::reading::missing_document("emcyword.xml"), "File XML not found")});
    open(f, [](QDialog* d) { QCOMPARE(child<QTabWidget>(d, "PageControl1")->currentIndex(), 0); });
}

void TFWemcyTest::newModifyAndDeleteReachTheEditorAndOkSaves() {
    GuiFixture f;
    open(f, [&f](QDialog* d) {
        auto* tree = child<QTreeWidget>(d, "TWCanB");
        // Three words keyed 0x2000 to 0x2002 with subindex 1 and device 4, each added with New on
        // Can1.
        for (const char* index : {"0x2000", "0x2001", "0x2002"}) {
            type(d, "Eindex_addrmB", index);
            type(d, "EsubindexB", "1");
            type(d, "EdevidB", "4");
            child<QPushButton>(d, "newB")->click();
        }
        QCOMPARE(tree->topLevelItemCount(), 3);
        // A word node is labelled with its position, index/subindex and device, and it has 16 bit
        // children.
        QCOMPARE(tree->topLevelItem(2)->text(0), QString("W2  0x2002/1 dev 4"));
        QCOMPARE(tree->topLevelItem(2)->child(15)->text(0), QString("Bit 15"));
        QVERIFY(!tree->topLevelItem(0)->icon(0).isNull());
        // The fields still hold the last key, 0x2002/1/4, and New refuses that duplicate.
        child<QPushButton>(d, "newB")->click();  // the same key again
        QCOMPARE(f.messages.texts.back(), std::string("Index Not Valid"));

        // Bit 3 of the second word.
        tree->setCurrentItem(tree->topLevelItem(1)->child(3));
        QCOMPARE(child<QGroupBox>(d, "GBword_emcy_bitmapA")->title(),
                 QString("Word n°1 Emcy Define "));
        // Selecting a bit node fills the group titles with the word and bit numbers and loads the
        // word's key into the fields.
        QCOMPARE(child<QGroupBox>(d, "GbebmB")->title(), QString("Mask BIT n°3 Define"));
        QCOMPARE(child<QLineEdit>(d, "Eindex_addrmB")->text(), QString("0x2001"));
        type(d, "Eb0B", "0xFF");
        type(d, "EposcompB", "2");
        type(d, "EposcompB2", "5");
        child<QPushButton>(d, "modifyB")->click();
        // Modify stores the two emcy byte fields together as one poscomp value, "37" for 2 and 5,
        // with Mask byte 2 left empty.
        QCOMPARE(f.session->table<fenwarp::EmcyWordEditor>().pages[1].words[1].bits[3],
                 (fenwarp::ClEbm{"0xFF", "", "37"}));
        tree->setCurrentItem(tree->topLevelItem(1));
        // A word node shows no bit values.
        QCOMPARE(child<QLineEdit>(d, "EposcompB")->text(), QString());
        tree->setCurrentItem(tree->topLevelItem(1)->child(3));
        // When the bit is shown again, the poscomp value is split back into its fields.
        QCOMPARE(child<QLineEdit>(d, "EposcompB2")->text(), QString("5"));

        // Delete acts only on a word node.
        child<QPushButton>(d, "deleteB")->click();  // a bit node: nothing happens
        QCOMPARE(tree->topLevelItemCount(), 3);
        tree->setCurrentItem(tree->topLevelItem(0));
        child<QPushButton>(d, "deleteB")->click();
        QCOMPARE(tree->topLevelItemCount(), 2);
        QCOMPARE(tree->currentItem(), tree->topLevelItem(0));
        // The remaining word keeps its W1 label, and its key is shown in the fields.
        QCOMPARE(tree->currentItem()->text(0), QString("W1  0x2001/1 dev 4"));
        QCOMPARE(child<QLineEdit>(d, "Eindex_addrmB")->text(), QString("0x2001"));
        QCOMPARE(f.session->table<fenwarp::EmcyWordEditor>().pages[1].words.size(), std::size_t{2});

        child<QPushButton>(d, "BitBtn1")->click();
        QVERIFY(!d->isVisible());
    });
    const QByteArray saved = readFile(f.path("PROJECTS/emcyword.xml"));
    // Can1 words are written with extdata="1".
    QVERIFY2(saved.startsWith("<emcyword><row index_addrm=\"0x2001\" subindex=\"1\" extdata=\"1\""),
             saved.constData());
    QVERIFY(saved.contains("bit3_b0=\"0xFF\" bit3_b1=\"\" bit3_poscomp=\"37\""));
}

void TFWemcyTest::importFillsBothTreesAndExportWritesTheCsv() {
    GuiFixture f;
    const fenwarp::test::TestWorkbooks workbooks;
    const QString workbook = QString::fromStdString((workbooks / "emcyword.xls").string());
    // The chooser always returns the test workbook, so the import asks nothing.
    f.windows->main->openExcel().setChooser(
        [&](QWidget*, const QString&) { return std::optional<QString>(workbook); });
    open(f, [&f](QDialog* d) {
        child<QPushButton>(d, "BitBtn4")->click();
        auto* can0 = child<QTreeWidget>(d, "TWCanA");
        auto* can1 = child<QTreeWidget>(d, "TWCanB");
        // The workbook fills one Can0 word and two Can1 words.
        QCOMPARE(can0->topLevelItemCount(), 1);
        QCOMPARE(can1->topLevelItemCount(), 2);
        QCOMPARE(can1->topLevelItem(1)->text(0), QString("W1  8448/3 dev 6"));
        // After an import no node is current.
        QVERIFY(can1->currentItem() == nullptr);
        child<QPushButton>(d, "Button1")->click();
        QVERIFY(readFile(f.path("PROJECTS/emcyword.csv")).startsWith("0x2100,2,0,5,"));
    });
}

// After a load no node is selected; focus entering the tree makes a node
// current but shows nothing, so a New stores the key that was typed. Only the
// node the user selects is shown and taken by Delete.
void TFWemcyTest::focusInATreeShowsNoNode() {
    GuiFixture f;
    QString bits;
    for (int n = 0; n < 16; ++n) {
        // The 16 empty bit attribute triples that each row of emcyword.xml carries.
        bits += QString(" bit%1_b0=\"\" bit%1_b1=\"\" bit%1_poscomp=\"\"").arg(n);
    }
    writeFile(f.path("PROJECTS/emcyword.xml"),
              "<emcyword><row index_addrm=\"0x2000\" subindex=\"1\" extdata=\"0\" devid=\"4\"" +
                  bits.toUtf8() + "/></emcyword>");
    open(f, [&f](QDialog* d) {
        // Focus checks below need the dialog to be the active window.
        QVERIFY(QTest::qWaitForWindowActive(d));
        child<QTabWidget>(d, "PageControl1")->setCurrentIndex(0);
        auto* tree = child<QTreeWidget>(d, "TWCanA");
        QVERIFY(tree->selectedItems().isEmpty());
        type(d, "Eindex_addrmA", "0x2400");
        type(d, "EsubindexA", "2");
        type(d, "EdevidA", "5");
        // Focus arrives with no selection, and the typed key must survive it.
        tree->setFocus(Qt::BacktabFocusReason);
        QVERIFY(tree->hasFocus());
        QVERIFY(tree->selectedItems().isEmpty());
        QCOMPARE(child<QLineEdit>(d, "Eindex_addrmA")->text(), QString("0x2400"));
        QCOMPARE(child<QLineEdit>(d, "EdevidA")->text(), QString("5"));
        child<QPushButton>(d, "newA")->click();
        const auto& words = f.session->table<fenwarp::EmcyWordEditor>().pages[0].words;
        // New stored the typed 0x2400 as a second word beside the loaded one.
        QCOMPARE(words.size(), std::size_t{2});
        QCOMPARE(words[1].index_addrm, std::string("0x2400"));
        QVERIFY(f.messages.texts.empty());

        // The keyboard selects a node and shows it.
        tree->setFocus(Qt::OtherFocusReason);
        // Home selects the first node, and its key replaces the typed one in the fields.
        QTest::keyClick(tree, Qt::Key_Home);
        QCOMPARE(tree->selectedItems().size(), 1);
        QCOMPARE(child<QLineEdit>(d, "Eindex_addrmA")->text(), QString("0x2000"));

        // Ctrl+click takes the selection away: Delete then removes nothing.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          tree->visualItemRect(tree->topLevelItem(0)).center());
        QVERIFY(tree->selectedItems().isEmpty());
        child<QPushButton>(d, "deleteA")->click();
        // With the selection gone, Delete removed nothing.
        QCOMPARE(words.size(), std::size_t{2});
    });
}

namespace {

// emcyword.xml with the words (index, devid) on the Can1 page; bit 2 of each
// has its second mask "0x0F".
QByteArray wordDocument(const std::vector<std::pair<const char*, const char*>>& words) {
    QByteArray text = "<emcyword>";
    for (const auto& [index, devid] : words) {
        text += QByteArray("<row index_addrm=\"") + index +
                "\" subindex=\"1\" extdata=\"1\" devid=\"" + devid + "\"";
        for (int n = 0; n < 16; ++n) {
            // Only bit 2's second mask is filled, so locate tests find "0x0F" there.
            text += QString(" bit%1_b0=\"\" bit%1_b1=\"%2\" bit%1_poscomp=\"\"")
                        .arg(n)
                        .arg(n == 2 ? "0x0F" : "")
                        .toUtf8();
        }
        text += "/>";
    }
    return text + "</emcyword>";
}

}  // namespace

// Bit values typed and not applied with Modify are asked about when another
// node is selected and at OK.
void TFWemcyTest::fieldsChangedWithoutModifyAreAskedAbout() {
    GuiFixture f;
    const QString file = f.path("PROJECTS/emcyword.xml");
    writeFile(file, wordDocument({{"0x2000", "4"}, {"0x2001", "5"}}));
    // Kept to show that a "Go back" at OK writes nothing.
    const QByteArray before = readFile(file);
    // A reference to the editor's Can1 words, so the checks see each change as it happens.
    const auto& words = f.session->table<fenwarp::EmcyWordEditor>().pages[1].words;
    std::vector<SeenBox> seen;
    open(f, [&](QDialog* d) {
        auto* tree = child<QTreeWidget>(d, "TWCanB");
        QTreeWidgetItem* bit3 = tree->topLevelItem(0)->child(3);
        tree->setCurrentItem(bit3);
        type(d, "Eb0B", "0xFF");
        type(d, "EposcompB", "2");

        // "Go back" keeps bit 3 current along with what was typed.
        answerNextBox(seen, "Go back");  // the bit stays, and what was typed
        tree->setCurrentItem(tree->topLevelItem(0)->child(4));
        QCOMPARE(seen.size(), std::size_t{1});
        // The question names the page, the word's node label, the bit and each changed field, and
        // it is parented to the dialog.
        QVERIFY2(seen[0].text.contains(
                     "\"Can1\", W0  0x2000/1 dev 4, Bit 3: Mask Byte 1, Emcy byte 1 changed"),
                 qPrintable(seen[0].text));
        QCOMPARE(seen[0].parent, d);
        QCOMPARE(tree->currentItem(), bit3);
        QCOMPARE(child<QLineEdit>(d, "Eb0B")->text(), QString("0xFF"));

        answerNextBox(seen, "Discard");  // the node clicked is shown
        tree->setCurrentItem(tree->topLevelItem(0)->child(4));
        QCOMPARE(seen.size(), std::size_t{2});
        QCOMPARE(tree->currentItem(), tree->topLevelItem(0)->child(4));
        // "Discard" drops the typed values: bit 3 stays empty in the editor.
        QCOMPARE(words[0].bits[3], fenwarp::ClEbm{});
        tree->setCurrentItem(bit3);  // nothing pending: no question
        QCOMPARE(seen.size(), std::size_t{2});
        QCOMPARE(child<QLineEdit>(d, "Eb0B")->text(), QString());

        type(d, "Eb0B", "0xFF");
        type(d, "EposcompB", "2");
        type(d, "EposcompB2", "5");
        answerNextBox(seen, "Apply");
        tree->setCurrentItem(tree->topLevelItem(1));
        QCOMPARE(seen.size(), std::size_t{3});
        // "Apply" stores the typed values before the selection moves, with the same "37" as
        // Modify.
        QCOMPARE(words[0].bits[3], (fenwarp::ClEbm{"0xFF", "", "37"}));
        QCOMPARE(tree->currentItem(), tree->topLevelItem(1));

        // A word's key typed without Modify: OK asks.
        type(d, "EdevidB", "9");
        answerNextBox(seen, "Go back");
        child<QPushButton>(d, "BitBtn1")->click();
        QCOMPARE(seen.size(), std::size_t{4});
        QVERIFY(d->isVisible());
        QCOMPARE(readFile(file), before);
        answerNextBox(seen, "Apply");
        child<QPushButton>(d, "BitBtn1")->click();
        QCOMPARE(seen.size(), std::size_t{5});
        QVERIFY(!d->isVisible());
    });
    const QByteArray saved = readFile(file);
    // After the OK "Apply", both the bit values and the new device 9 are saved.
    QVERIFY2(
        saved.contains("bit3_b0=\"0xFF\" bit3_b1=\"\" bit3_poscomp=\"37\"") &&
            saved.contains("<row index_addrm=\"0x2001\" subindex=\"1\" extdata=\"1\" devid=\"9\""),
        saved.constData());
    QVERIFY(f.messages.texts.empty());
}

// Modify of a word's key shows in its node; undo takes it back and keeps the
// words that were open.
void TFWemcyTest::undoRedrawsTheTreeKeepingItOpen() {
    GuiFixture f;
    writeFile(f.path("PROJECTS/emcyword.xml"), wordDocument({{"0x2000", "4"}, {"0x2001", "5"}}));
    open(f, [&](QDialog* d) {
        auto* tree = child<QTreeWidget>(d, "TWCanB");
        tree->topLevelItem(1)->setExpanded(true);
        tree->setCurrentItem(tree->topLevelItem(0));
        type(d, "EsubindexB", "7");
        child<QPushButton>(d, "modifyB")->click();
        QCOMPARE(tree->topLevelItem(0)->text(0), QString("W0  0x2000/7 dev 4"));
        auto* dialog = static_cast<TFWemcy*>(d);
        // undo() returns true and takes back the subindex change, but the tree only shows it after
        // refreshEditor.
        QVERIFY(dialog->editor().undo());
        dialog->refreshEditor();
        QCOMPARE(tree->topLevelItem(0)->text(0), QString("W0  0x2000/1 dev 4"));
        QCOMPARE(tree->currentItem(), tree->topLevelItem(0));
        QCOMPARE(child<QLineEdit>(d, "EsubindexB")->text(), QString("1"));
        // Redrawing keeps word 1 expanded and keeps the current node and its fields.
        QVERIFY(tree->topLevelItem(1)->isExpanded());
        // With the only change undone, the editor no longer reports a modification.
        QVERIFY(!dialog->editor().modified());
    });
}

// A finding that names a bit's field: the bit's node is selected and the
// field's line focused with its text selected.
void TFWemcyTest::theLocatorSelectsTheFieldTheFindingNames() {
    GuiFixture f;
    writeFile(f.path("PROJECTS/emcyword.xml"), wordDocument({{"0x2000", "4"}, {"0x2001", "5"}}));
    open(f, [&](QDialog* d) {
        QVERIFY(QTest::qWaitForWindowActive(d));
        auto* dialog = static_cast<TFWemcy*>(d);
        // A finding for Can1's second word, bit 2 and field bit2_b1 selects that bit's node,
        // focuses Eb1B and selects its text.
        dialog->locate({"emcyword.xml", &fenwarp::emcy_word_table(), 1, 1, 2, "bit2_b1"});
        auto* tree = child<QTreeWidget>(d, "TWCanB");
        QCOMPARE(tree->currentItem(), tree->topLevelItem(1)->child(2));
        auto* line = child<QLineEdit>(d, "Eb1B");
        QCOMPARE(QApplication::focusWidget(), line);
        QCOMPARE(line->selectedText(), QString("0x0F"));
        // A value rule's finding names the bit by its field only.
        dialog->locate(
            {"emcyword.xml", &fenwarp::emcy_word_table(), 1, 0, std::nullopt, "bit1_poscomp"});
        QCOMPARE(tree->currentItem(), tree->topLevelItem(0)->child(1));
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(d, "EposcompB"));
        // A word field such as devid focuses the key field and selects its "4".
        dialog->locate({"emcyword.xml", &fenwarp::emcy_word_table(), 1, 0, std::nullopt, "devid"});
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(d, "EdevidB"));
        QCOMPARE(child<QLineEdit>(d, "EdevidB")->selectedText(), QString("4"));
    });
}

// Every field's tooltip says what it holds and its range.
void TFWemcyTest::everyFieldNamesWhatItHoldsInItsTooltip() {
    GuiFixture f;
    open(f, [](QDialog* d) {
        const QList<QLineEdit*> lines = d->findChildren<QLineEdit*>();
        QVERIFY(lines.size() >= 7);
        for (QLineEdit* line : lines) {
            // Each tooltip must contain a range opening, such as "(0x0.." or "(0..", written in
            // hex or decimal digits.
            QVERIFY2(line->toolTip().contains(QRegularExpression("\\((0x)?[0-9A-Fa-f]+\\.\\.")),
                     qPrintable(line->objectName() + ": " + line->toolTip()));
        }
    });
}

int main(int argc, char** argv) {
    return runGuiTest<TFWemcyTest>(argc, argv);
}

#include "tfwemcy_test.moc"
