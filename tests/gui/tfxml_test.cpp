/*
 * Qt Test checks for the XML reader and writer window. They cover opening a file into the tree,
 * expanding it, and writing it back into the project folder. They also cover parse and write
 * errors, the edit dialog, and the tree being cleared each time the window is shown. XmlFixture
 * extends GuiFixture: it makes PROJECTS/P, points the session's project_dir at it, and shows the
 * window. Its open() swaps the file chooser for a lambda and clicks Open, so no file dialog
 * appears. Written files are read back and compared byte for byte with the source plus a trailing
 * "\r\n".
 */
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "gui/fenwarp_application.h"
#include "gui/qt_messages.h"
#include "gui/shell/TFFenwarpFirmWare.h"
#include "gui/shell/TFsaveproj.h"
#include "gui/xml/TFXML.h"
#include "gui/xml/xml_pictures.h"
#include "gui_test_support.h"

namespace {

// One root with nine child elements, in the order the tree is checked: child 0 is idA, and child 3
// is BoudB = 250.
const QByteArray pargenXml =
    "<ParametriGenerali><idA>1</idA><BoudA>10</BoudA><idB>1</idB><BoudB>250</BoudB>"
    "<timeoutsdo>1000</timeoutsdo><baudmodbus>0</baudmodbus><parity>0</parity><ser>0</ser>"
    "<devid>0</devid></ParametriGenerali>";
// Two row elements with four attributes each. The &amp; entity is shown decoded in the tree and
// must be re-escaped on write, or the byte comparison fails.
const QByteArray sdoXml =
    "<sdo><row conf=\"16\" IndexA=\"0x2000\" SubindexA=\"1\" mnemonico=\"speed &amp; feed\"/>"
    "<row conf=\"0\" IndexA=\"0x2001\" SubindexA=\"0\" mnemonico=\"\"/></sdo>";

// Every window, the tree editor shown, files to open in a folder of their own
// and a project folder to write into.
struct XmlFixture : GuiFixture {
    // Sources live in their own temporary folder, so a file found under PROJECTS/P can only have
    // come from Write.
    QTemporaryDir sources;
    TFXML* xml;
    QTreeWidget* tree;

    // The tree is found by its object name under the XML window, and project_dir is set before the
    // window is shown.
    XmlFixture() : xml(windows->xml), tree(child<QTreeWidget>(windows->xml, "TvXml")) {
        QDir(path("PROJECTS")).mkpath("P");
        session->context().project_dir = toPath(path("PROJECTS/P"));
        // Showing clears the tree (see showingClearsTheTree), so open() must only be called after
        // this.
        xml->show();
    }
    ~XmlFixture() { xml->hide(); }

    void open(const QString& name, const QByteArray& content) {
        writeFile(sources.filePath(name), content);
        // The lambda captures the name by value, so each call makes Open pick the file just
        // written into sources.
        xml->setChooser([this, name](QWidget*) { return std::optional(sources.filePath(name)); });
        QTest::mouseClick(child<QPushButton>(xml, "btnopen"), Qt::LeftButton);
    }
    void write() { QTest::mouseClick(child<QPushButton>(xml, "btnWrite"), Qt::LeftButton); }
    // Write names its output after the opened file, so sources/pargen.xml comes back as
    // PROJECTS/P/pargen.xml.
    QString written(const QString& name) const { return path("PROJECTS/P/" + name); }
};

}  // namespace

class TFXMLTest : public QObject {
    Q_OBJECT
  private slots:
    void windowsAreCreatedInTheirOrder();
    void hasItsCaptionsAndPictures();
    void opensPargenAndWriteRecreatesIt();
    void aTableDocumentShowsAttributesAndIsRecreated();
    void aParseErrorIsShownWhereItStoppedAndKeepsTheTree();
    void aWriteThatCannotBeMadeSaysWhy();
    void editsGoThroughTheEditXmlDialog();
    void showingClearsTheTree();
};

void TFXMLTest::windowsAreCreatedInTheirOrder() {
    GuiFixture f;
    QStringList order;
    for (QObject* window : f.windows->main->children()) {
        if (qobject_cast<QDialog*>(window) != nullptr) order << window->objectName();
    }
    // The start-up order of every dialog; the ones built so far must follow it.
    const QStringList all = {"TFsaveproj",     "TFHelp",    "TFAbout",  "TFSELstringhe",
                             "TFModifyFileSx", "TFpargen",  "TFsdo",    "TFpdo",
                             "TFemcy",         "TFWemcy",   "TFXML",    "TFInfopdo",
                             "TFcheck",        "TFHistory", "TFCompare"};
    // Keeps the names of all that are actually children of main, in all's order. If TFXML were
    // created before TFsaveproj, order would differ from expected and the compare would fail.
    // Absent dialogs are skipped, but the three named below must exist.
    QStringList expected;
    for (const QString& name : all)
        if (order.contains(name)) expected << name;
    QCOMPARE(order, expected);
    for (const char* name : {"TFsaveproj", "TFSELstringhe", "TFXML"}) QVERIFY(order.contains(name));
}

void TFXMLTest::hasItsCaptionsAndPictures() {
    XmlFixture f;
    QCOMPARE(f.xml->windowTitle(), QString("XML Reader & Writer"));
    // remove('&') drops the mnemonic markers; the trailing space in "Open " is part of the
    // caption.
    QCOMPARE(child<QPushButton>(f.xml, "btnopen")->text().remove('&'), QString("Open "));
    QCOMPARE(child<QPushButton>(f.xml, "btnFullExpand")->text().remove('&'),
             QString("Full Expand"));
    QCOMPARE(child<QPushButton>(f.xml, "btnWrite")->text().remove('&'), QString("Write"));
    QCOMPARE(QString(TFXML::dialogTitle), QString("Open XML File"));
    QCOMPARE(QString(TFXML::filter), QString("XML Files (*.xml)"));
    auto* pictures = child<XmlPictures>(f.xml, "IiXml");
    QCOMPARE(pictures->count(), 10);
    // Only neighbours are compared, so each of the 10 pictures differs from the one before it.
    for (int i = 1; i < pictures->count(); ++i) {
        QVERIFY(pictures->picture(i).toImage() != pictures->picture(i - 1).toImage());
    }
    QVERIFY(f.xml->windowFlags() & Qt::WindowMaximizeButtonHint);
    // Widening the window to 700 must widen the tree past 600, so the tree follows the window's
    // size.
    f.xml->resize(700, 650);
    QVERIFY(f.tree->width() > 600);
}

void TFXMLTest::opensPargenAndWriteRecreatesIt() {
    XmlFixture f;
    f.open("pargen.xml", pargenXml);
    QVERIFY(child<QPushButton>(f.xml, "btnopen")->isEnabled());
    QCOMPARE(f.tree->topLevelItemCount(), 1);
    QTreeWidgetItem* top = f.tree->topLevelItem(0);
    QCOMPARE(top->text(0), QString("File: pargen.xml"));
    QCOMPARE(top->childCount(), 1);
    QTreeWidgetItem* root = top->child(0);
    QCOMPARE(root->text(0), QString("ParametriGenerali"));
    QCOMPARE(root->childCount(), 9);
    QCOMPARE(root->child(0)->text(0), QString("idA = 1"));
    QCOMPARE(root->child(3)->text(0), QString("BoudB = 250"));
    QVERIFY(!root->child(0)->icon(0).isNull());

    // A freshly opened tree is collapsed; Full Expand opens both the file item and the root
    // element.
    QVERIFY(!root->isExpanded());
    QTest::mouseClick(child<QPushButton>(f.xml, "btnFullExpand"), Qt::LeftButton);
    QVERIFY(top->isExpanded() && root->isExpanded());

    f.write();
    QVERIFY(child<QPushButton>(f.xml, "btnWrite")->isEnabled());
    QCOMPARE(readFile(f.written("pargen.xml")), pargenXml + "\r\n");
}

void TFXMLTest::aTableDocumentShowsAttributesAndIsRecreated() {
    XmlFixture f;
    f.open("sdo.xml", sdoXml);
    // Path: file item, then root sdo, then the first row. Each attribute becomes a "name = value"
    // child, so there are four, with mnemonico at index 3.
    QTreeWidgetItem* row = f.tree->topLevelItem(0)->child(0)->child(0);
    QCOMPARE(row->text(0), QString("row"));
    QCOMPARE(row->childCount(), 4);
    QCOMPARE(row->child(3)->text(0), QString("mnemonico = speed & feed"));
    f.write();
    QCOMPARE(readFile(f.written("sdo.xml")), sdoXml + "\r\n");
}

// A file that does not parse is an error box naming the file, the line and
// the column where the parser stopped, and the parser's message; the tree
// stays as it was.
void TFXMLTest::aParseErrorIsShownWhereItStoppedAndKeepsTheTree() {
    XmlFixture f;
    f.open("pargen.xml", pargenXml);
    // The second open fails to parse. The message gives the full source path, the parser's line
    // and column, and its text, and it is the only message so far.
    f.open("bad.xml", "<a>\n<b></a>");
    QCOMPARE(f.messages.texts,
             std::vector<std::string>{f.sources.filePath("bad.xml").toStdString() +
                                      ", line 2, column 7: End tag name \"a\" does not match "
                                      "start tag name \"b\""});
    QCOMPARE(f.messages.kinds, std::vector<fenwarp::MessageKind>{fenwarp::MessageKind::Error});
    QCOMPARE(f.tree->topLevelItem(0)->text(0), QString("File: pargen.xml"));
    QVERIFY(child<QPushButton>(f.xml, "btnopen")->isEnabled());
    // This writes pargen.xml, which shows that the session tree also kept the earlier document.
    f.write();  // the editor kept the tree too
    QCOMPARE(readFile(f.written("pargen.xml")), pargenXml + "\r\n");
    // Still one message, so the write itself reported nothing.
    QCOMPARE(f.messages.texts.size(), size_t(1));
}

// A write that cannot be made says why, naming the file and the name at
// fault, and writes nothing.
void TFXMLTest::aWriteThatCannotBeMadeSaysWhy() {
    XmlFixture f;
    f.open("pargen.xml", pargenXml);
    // Renames the item at index path {0, 0} of the session tree to a name containing a space. The
    // write then refuses, naming the file and the bad name, and creates no file.
    f.session->xml_tree.set_text({0, 0}, "two words");
    f.write();
    QCOMPARE(f.messages.texts,
             std::vector<std::string>{"pargen.xml, two words: not a valid XML name"});
    QVERIFY(!QFile::exists(f.written("pargen.xml")));
}

void TFXMLTest::editsGoThroughTheEditXmlDialog() {
    XmlFixture f;
    f.open("pargen.xml", pargenXml);
    QTreeWidgetItem* root = f.tree->topLevelItem(0)->child(0);
    f.tree->expandAll();
    f.tree->setCurrentItem(root->child(0));
    // whenModal runs the lambda once the next modal dialog opens, and the F2 press below opens it.
    // The TFsaveproj dialog is reused, titled "Edit XML", with Label1 hidden and Edit1 holding the
    // item's text. bitbtn1 accepts it.
    whenModal([](QDialog* d) {
        QCOMPARE(d->objectName(), QString("TFsaveproj"));
        QCOMPARE(d->windowTitle(), QString("Edit XML"));
        QVERIFY(!child<QLabel>(d, "Label1")->isVisible());
        auto* edit = child<QLineEdit>(d, "Edit1");
        QCOMPARE(edit->text(), QString("idA = 1"));
        edit->setText("idA = 7");
        QTest::mouseClick(child<QPushButton>(d, "bitbtn1"), Qt::LeftButton);
        QVERIFY(!d->isVisible());
    });
    QTest::keyClick(f.tree, Qt::Key_F2);
    // "idA = 7" is split at "=" into element idA with content 7, as the expected bytes at the end
    // confirm.
    QCOMPARE(root->child(0)->text(0), QString("idA = 7"));

    // The right button opens it as well; Cancel keeps the text.
    f.tree->setCurrentItem(root->child(1));
    whenModal([](QDialog* d) {
        child<QLineEdit>(d, "Edit1")->setText("changed");
        QTest::mouseClick(child<QPushButton>(d, "bitbtn2"), Qt::LeftButton);
    });
    const QPoint at = f.tree->visualItemRect(root->child(1)).center();
    // The click point is the item's centre in viewport coordinates. Cancel (bitbtn2) leaves the
    // text as it was.
    QTest::mouseClick(f.tree->viewport(), Qt::RightButton, {}, at);
    QCOMPARE(root->child(1)->text(0), QString("BoudA = 10"));

    // A text without "=" names an element.
    f.tree->setCurrentItem(root->child(8));
    // Child 8 is devid; a bare "spare" with no "=" gives an empty element, written as <spare/>.
    whenModal([](QDialog* d) {
        child<QLineEdit>(d, "Edit1")->setText("spare");
        QTest::mouseClick(child<QPushButton>(d, "bitbtn1"), Qt::LeftButton);
    });
    QTest::keyClick(f.tree, Qt::Key_F2);
    // Written before the mode change, so the file holds both accepted edits and not the cancelled
    // one.
    f.write();

    // The same dialog in its new-project mode shows its label and an empty field.
    f.windows->saveproj->setMode(TFsaveproj::Mode::NewProject);
    whenModal([](QDialog* d) {
        QCOMPARE(d->windowTitle(), QString("New project"));
        QVERIFY(child<QLabel>(d, "Label1")->isVisible());
        QCOMPARE(child<QLineEdit>(d, "Edit1")->text(), QString());
        QTest::mouseClick(child<QPushButton>(d, "bitbtn2"), Qt::LeftButton);
        QVERIFY(!d->isVisible());
    });
    QCOMPARE(f.windows->saveproj->exec(), int(QDialog::Rejected));
    QByteArray expected = pargenXml;
    // QByteArray::replace returns the array itself, so the two substitutions chain.
    expected.replace("<idA>1</idA>", "<idA>7</idA>").replace("<devid>0</devid>", "<spare/>");
    QCOMPARE(readFile(f.written("pargen.xml")), expected + "\r\n");
}

void TFXMLTest::showingClearsTheTree() {
    XmlFixture f;
    f.open("pargen.xml", pargenXml);
    // Hiding and showing again empties both the widget tree and the session's xml_tree.
    f.xml->hide();
    f.xml->show();
    QCOMPARE(f.tree->topLevelItemCount(), 0);
    QVERIFY(f.session->xml_tree.items().empty());
    f.write();  // nothing to write: nothing written
    // With nothing loaded, Write leaves the project folder empty.
    QVERIFY(QDir(f.path("PROJECTS/P")).isEmpty());
}

// The moc include below is needed because the Q_OBJECT class is declared in this .cpp file.
int main(int argc, char** argv) {
    return runGuiTest<TFXMLTest>(argc, argv);
}

#include "tfxml_test.moc"
