/*
 * Drives the main window and the dialogs it opens, as a user would with buttons, keys and the
 * folder picker. Each test builds a fresh GuiFixture, so it starts with an empty program folder, a
 * new session and new windows. Every modal dialog is answered by a whenModal action scheduled
 * before the click that opens it, because exec blocks until the dialog closes. Some tests replace
 * the folder picker through setFolderPicker with a function returning a fixed folder or none.
 * Others let the real picker run and drive its tree. Messages end up in the fixture's recorder,
 * and most tests check them at the end.
 */
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include "core/shell/ini_file.h"
#include "gui/documents/TFpargen.h"
#include "gui/fenwarp_application.h"
#include "gui/shell/TFFenwarpFirmWare.h"
#include "gui/shell/folder_picker.h"
#include "gui_test_support.h"

namespace {

// A missing button ends the test program with its name instead of returning null for a later call
// to dereference.
QPushButton* button(QWidget* root, const char* name) {
    auto* b = root->findChild<QPushButton*>(name);
    if (b == nullptr) qFatal("no button %s", name);
    return b;
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void hasEveryComponentWithItsCaption_data();
    void hasEveryComponentWithItsCaption();
    void captionFollowsTheRememberedProject();
    void openProjectUsesTheRootedPickerAndNamesTheProject();
    void folderPickerShowsTheRootWithThePreselectedFolder();
    void openProjectThenChooseKeepsTheCurrentProject();
    void editorButtonsRefuseWithoutAValidProject();
    void closeWritesTheIni();
    void communicationDialogLoadsEditsAndSaves();
    void cancelWithChangesAsksBeforeDiscardingThem();
    void aFailingOkShowsTheErrorAndKeepsTheDialogOpen();
    void aboutShowsItsThreeLines();
    void mainWindowHasNoFrameButATaskBarEntry();
    void windowsAreCreatedOnceInTheirOrder();
    void everyShowingReloadsTheDocument();
};

// Each row is a component's object name, its expected caption and whether it is visible; the test
// runs once per row with a new fixture.
void MainWindowTest::hasEveryComponentWithItsCaption_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("shown");
    const struct {
        const char *name, *caption;
        bool shown;
    } rows[] = {{"New", "New project", true},
                {"open", "Open project", true},
                {"btn_Prm_Gen", "Set Communication", true},
                {"btn_Sdo", "Set SDO Access", true},
                {"btn_Pdo", "Set Translate PDO", true},
                {"btn_Emcy", "Set Translate EMCY", true},
                {"btn_Emcy_Wd", "Define EMCY Word", true},
                {"btn_Info_Pdo", "Define store PDO", true},
                {"btn_Check", "Check project", true},
                {"CreateBin", "Update Device", true},
                {"btn_History", "History", true},
                {"btn_Compare", "Compare with image", true},
                {"CreateSx", "Generate Firmware", false},
                {"about", "About", true},
                {"LbButton1", "X", true}};
    // Rows are named by object name, so a failure report names the component.
    for (const auto& r : rows) QTest::newRow(r.name) << r.name << r.caption << r.shown;
}

void MainWindowTest::hasEveryComponentWithItsCaption() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(bool, shown);
    GuiFixture f;
    // The window is shown first because isVisible is false for any child of a hidden window, which
    // would hide the difference in the shown column.
    f.windows->main->show();
    auto* b = button(f.windows->main.get(), name.toUtf8().constData());
    // Mnemonic markers are removed before comparing, so a caption such as "&Open project" matches
    // "Open project".
    QCOMPARE(b->text().remove('&'), caption);
    QCOMPARE(b->isVisible(), shown);
    auto* state = f.windows->main->findChild<QLabel*>("Labelstate");
    QVERIFY(state != nullptr);
    QCOMPARE(state->text(), QString("---"));
    QCOMPARE(f.windows->main->openExcel().objectName(), QString("OpenExcel"));
}

// Without a remembered project the caption has no suffix; with one, it ends in " :" and the
// project name, and the file dialog starts in that project's folder.
void MainWindowTest::captionFollowsTheRememberedProject() {
    GuiFixture f;
    QCOMPARE(f.windows->main->caption(), QString("Velmora Fenwarp KR40583 Tandrel"));
    QDir(f.path("PROJECTS")).mkdir("Line 1");
    fenwarp::IniFile(f.path("Fenwarp_Brax.ini").toStdString())
        .write_string("lastproj", "projectname", "Line 1");
    // start rebuilds the session and every window, so the ini written just above is read as on a
    // new program start.
    f.start();
    QCOMPARE(f.windows->main->caption(), QString("Velmora Fenwarp KR40583 Tandrel :Line 1"));
    QCOMPARE(f.windows->main->openExcel().initialDir(), f.path("PROJECTS/Line 1"));
}

// The project name holds escaped non-ASCII bytes read with fromUtf8, so the name must survive the
// picker, the caption and the file dialog's folder.
void MainWindowTest::openProjectUsesTheRootedPickerAndNamesTheProject() {
    GuiFixture f;
    QDir(f.path("PROJECTS")).mkdir(QString::fromUtf8("Presse Nr. 2 \xC3\x9C"));
    QString seenTitle, seenRoot;
    // The fake picker records the title and root it is given and returns a folder below the
    // preselected one.
    f.windows->main->setFolderPicker(
        [&](QWidget*, const QString& title, const QString& root, const QString& preselect) {
            seenTitle = title;
            seenRoot = root;
            return std::optional<QString>(preselect + QString::fromUtf8("/Presse Nr. 2 \xC3\x9C"));
        });
    button(f.windows->main.get(), "open")->click();
    QCOMPARE(seenTitle, QString("Select directory of project"));
    QCOMPARE(seenRoot, f.path("PROJECTS"));
    // The caption shows the chosen folder relative to the projects folder, with a leading slash.
    QCOMPARE(f.windows->main->caption(),
             QString::fromUtf8("Velmora Fenwarp KR40583 Tandrel :/Presse Nr. 2 \xC3\x9C"));
    QCOMPARE(f.windows->main->openExcel().initialDir(),
             f.path(QString::fromUtf8("PROJECTS/Presse Nr. 2 \xC3\x9C")));
}

namespace {

QTreeView* folderTree(QDialog* picker) {
    auto* tree = picker->findChild<QTreeView*>("FolderTree");
    if (tree == nullptr) qFatal("no folder tree");
    return tree;
}

// The folder of an item; its tool tip shows the full path.
QString pathOf(const QModelIndex& index) {
    return index.data(Qt::ToolTipRole).toString();
}

// Collects the display names of the rows under parent, in the model's order, so a test can compare
// that order.
QStringList childNames(QTreeView* tree, const QModelIndex& parent) {
    QStringList names;
    for (int r = 0; r < tree->model()->rowCount(parent); ++r) {
        names << tree->model()->index(r, 0, parent).data().toString();
    }
    return names;
}

void pressChoose(QDialog* picker) {
    auto* choose = picker->findChild<QPushButton*>("Choose");
    if (choose == nullptr) qFatal("no Choose button");
    choose->click();
}

// The picker's settings as Qt keeps them for every program of the user.
QMap<QString, QVariant> fileDialogSettings() {
    QSettings settings(QSettings::UserScope, "QtProject");
    settings.beginGroup("FileDialog");
    QMap<QString, QVariant> values;
    for (const QString& key : settings.allKeys()) values[key] = settings.value(key);
    return values;
}

}  // namespace

// Nested folders (Plant/Press, Plant/bin) check that the top level lists only the projects
// folder's direct children, and that deeper ones appear only when expanded.
void MainWindowTest::folderPickerShowsTheRootWithThePreselectedFolder() {
    GuiFixture f;
    QDir(f.path("PROJECTS")).mkpath("Plant/Press");
    QDir(f.path("PROJECTS")).mkpath("Plant/bin");
    QDir(f.path("PROJECTS")).mkpath("Other");
    const QString root = f.path("PROJECTS");
    // Snapshot taken before any picker opens and compared at the end.
    const auto settingsBefore = fileDialogSettings();
    QString selected;
    QStringList top, projects;
    whenModal([&](QDialog* d) {
        QCOMPARE(d->windowTitle(), QString("Select directory of project"));
        QTreeView* tree = folderTree(d);
        // the only top item is the projects folder, opened on its projects
        QCOMPARE(tree->model()->rowCount(tree->rootIndex()), 1);
        const QModelIndex rootItem = tree->model()->index(0, 0, tree->rootIndex());
        top << pathOf(rootItem);
        QVERIFY(tree->isExpanded(rootItem));
        QCOMPARE(tree->model()->rowCount(rootItem), 2);
        projects = childNames(tree, rootItem);
        selected = pathOf(tree->currentIndex());
        pressChoose(d);
    });
    // pickFolderUnder blocks until Choose or reject; the action above runs inside it and records
    // what the tree shows.
    std::optional<QString> chosen =
        pickFolderUnder(nullptr, "Select directory of project", root, f.path("PROJECTS/Plant"));
    QCOMPARE(top, QStringList{root});
    // Other before Plant, and below bin before Press: the order expected ignores case.
    QCOMPARE(projects, (QStringList{"Other", "Plant"}));
    QCOMPARE(selected, f.path("PROJECTS/Plant"));
    QVERIFY(chosen.has_value());
    // The result uses the platform's native separators, so it is compared with the converted path.
    QCOMPARE(*chosen, QDir::toNativeSeparators(f.path("PROJECTS/Plant")));

    // a folder further down, chosen in the tree
    whenModal([&](QDialog* d) {
        QTreeView* tree = folderTree(d);
        QVERIFY(tree->currentIndex().isValid());
        const QModelIndex plant = tree->currentIndex();
        tree->expand(plant);
        QCOMPARE(tree->model()->rowCount(plant), 2);
        QCOMPARE(childNames(tree, plant), (QStringList{"bin", "Press"}));
        // Row 1 under Plant is Press, because bin sorts first.
        tree->setCurrentIndex(tree->model()->index(1, 0, plant));
        pressChoose(d);
    });
    chosen =
        pickFolderUnder(nullptr, "Select directory of project", root, f.path("PROJECTS/Plant"));
    QVERIFY(chosen.has_value());
    QCOMPARE(*chosen, QDir::toNativeSeparators(f.path("PROJECTS/Plant/Press")));

    // a preselected folder outside the root selects nothing: confirming gives the root
    whenModal([&](QDialog* d) { pressChoose(d); });
    // The program folder lies above the projects root, so nothing is preselected and Choose
    // returns the root itself.
    chosen = pickFolderUnder(nullptr, "Select directory of project", root, f.programDir.path());
    QVERIFY(chosen.has_value());
    QCOMPARE(*chosen, QDir::toNativeSeparators(root));
    // Rejecting the picker gives no value instead of a folder.
    whenModal([&](QDialog* d) { d->reject(); });
    QVERIFY(!pickFolderUnder(nullptr, "t", root, root).has_value());
    QCOMPARE(fileDialogSettings(), settingsBefore);  // nothing of the picker is kept
}

// With A remembered and the real picker in place, confirming without moving the selection leaves
// the session on A; A's own bin subfolder does not appear at the top level.
void MainWindowTest::openProjectThenChooseKeepsTheCurrentProject() {
    GuiFixture f;
    QDir(f.path("PROJECTS")).mkpath("A/bin");
    QDir(f.path("PROJECTS")).mkpath("B");
    fenwarp::IniFile(f.path("Fenwarp_Brax.ini").toStdString())
        .write_string("lastproj", "projectname", "A");
    f.start();
    QStringList projects;
    whenModal([&](QDialog* d) {
        QTreeView* tree = folderTree(d);
        QCOMPARE(tree->model()->rowCount(tree->rootIndex()), 1);
        const QModelIndex rootItem = tree->model()->index(0, 0, tree->rootIndex());
        QCOMPARE(tree->model()->rowCount(rootItem), 2);
        projects = childNames(tree, rootItem);
        pressChoose(d);
    });
    button(f.windows->main.get(), "open")->click();
    QCOMPARE(projects, (QStringList{"A", "B"}));
    // The session's project folder is compared as a path, not as text.
    QCOMPARE(f.session->context().project_dir,
             std::filesystem::path(f.path("PROJECTS/A").toStdString()));
    QCOMPARE(f.windows->main->caption(), QString("Velmora Fenwarp KR40583 Tandrel :/A"));
}

// Opens Temp, then removes it and cancels a second pick, so no valid project folder remains.
void MainWindowTest::editorButtonsRefuseWithoutAValidProject() {
    GuiFixture f;
    QDir(f.path("PROJECTS")).mkdir("Temp");
    f.windows->main->setFolderPicker([&](QWidget*, const QString&, const QString&, const QString&) {
        return std::optional<QString>(f.path("PROJECTS/Temp"));
    });
    button(f.windows->main.get(), "open")->click();
    QDir(f.path("PROJECTS")).rmdir("Temp");
    f.windows->main->setFolderPicker(
        [](QWidget*, const QString&, const QString&, const QString&) { return std::nullopt; });
    button(f.windows->main.get(), "open")->click();
    // After the cancelled pick the caption ends in a bare colon.
    QCOMPARE(f.windows->main->caption(), QString("Velmora Fenwarp KR40583 Tandrel :"));
    for (const char* name : {"btn_Prm_Gen", "btn_Sdo", "btn_Pdo", "btn_Emcy", "btn_Emcy_Wd",
                             "btn_Info_Pdo", "btn_Check", "btn_History", "btn_Compare"}) {
        // Cleared before each click, so every button must record exactly one refusal on its own.
        f.messages.clear();
        button(f.windows->main.get(), name)->click();
        QCOMPARE(f.messages.texts, std::vector<std::string>{"Project not valid"});
    }
}

// Closing with the caption-X button hides the main window and stores the opened project in the
// ini.
void MainWindowTest::closeWritesTheIni() {
    GuiFixture f;
    QDir(f.path("PROJECTS")).mkdir("A");
    f.windows->main->setFolderPicker([&](QWidget*, const QString&, const QString&, const QString&) {
        return std::optional<QString>(f.path("PROJECTS/A"));
    });
    f.windows->main->show();
    button(f.windows->main.get(), "open")->click();
    button(f.windows->main.get(), "LbButton1")->click();
    QVERIFY(!f.windows->main->isVisible());
    // The default "?" would show up if the key were missing.
    QCOMPARE(fenwarp::IniFile(f.path("Fenwarp_Brax.ini").toStdString())
                 .read_string("lastproj", "projectname", "?"),
             std::string("/A"));
}

// Writes a pargen document with short element names. The dialog must show its values, and after an
// edit and OK the document is rewritten with long element names and a CRLF ending.
void MainWindowTest::communicationDialogLoadsEditsAndSaves() {
    GuiFixture f;
    QFile doc(f.path("PROJECTS/pargen.xml"));
    QVERIFY(doc.open(QIODevice::WriteOnly));
    doc.write(
        "<P><a>3</a><b>125</b><c>2</c><d>800</d><e>900</e><f>0</f><g>0</g><h>0</h><i>0</i></P>");
    doc.close();
    whenModal([](QDialog* d) {
        QCOMPARE(d->windowTitle(), QString("SET COMMUNICATION"));
        QVERIFY(d->findChild<QGroupBox*>("GroupBox2")->isVisible());
        QVERIFY(!d->findChild<QLineEdit*>("Edit2")->isVisible());
        QVERIFY(d->findChild<QLabel*>("Label6")->isVisible());
        // Edit1 shows the first element's 3, and ComboBox2 the fourth element's 800.
        QCOMPARE(d->findChild<QLineEdit*>("Edit1")->text(), QString("3"));
        QCOMPARE(d->findChild<QComboBox*>("ComboBox2")->currentText(), QString("800"));
        QCOMPARE(d->findChild<QComboBox*>("ComboBox1")->count(), 9);
        QCOMPARE(d->findChild<QGroupBox*>("GroupBox1")->width(),
                 d->findChild<QGroupBox*>("GroupBox2")->width());
        // Only the first baud value changes, so the saved file differs from the loaded one in
        // BoudA alone.
        d->findChild<QComboBox*>("ComboBox1")->setEditText("333");
        button(d, "bitbtn1")->click();
        QVERIFY(!d->isVisible());
    });
    button(f.windows->main.get(), "btn_Prm_Gen")->click();
    QVERIFY(f.messages.texts.empty());
    // The file is reopened after the dialog has rewritten it.
    QVERIFY(doc.open(QIODevice::ReadOnly));
    QCOMPARE(
        QString(doc.readAll()),
        QString("<ParametriGenerali><idA>3</idA><BoudA>333</BoudA><idB>2</idB><BoudB>800</BoudB>"
                "<timeoutsdo>900</timeoutsdo><baudmodbus>0</baudmodbus><parity>0</parity>"
                "<ser>0</ser><devid>0</devid></ParametriGenerali>\r\n"));
}

// A field changed and Cancel: "Go back" keeps the dialog with the change;
// "Discard changes" closes it, and the field is back to what it was.
void MainWindowTest::cancelWithChangesAsksBeforeDiscardingThem() {
    GuiFixture f;
    std::vector<SeenBox> seen;
    bool keptOpen = false;
    QString keptText;
    // The question box runs its own event loop, so each answer is scheduled before the click or
    // key that raises it.
    whenModal([&](QDialog* d) {
        auto* field = d->findChild<QLineEdit*>("Edit3");
        field->setText("42");
        answerNextBox(seen, "Go back");
        button(d, "bitbtn2")->click();
        keptOpen = d->isVisible();
        keptText = field->text();
        answerNextBox(seen, "Discard changes");
        // Escape asks the same question as Cancel; this time the answer closes the dialog.
        QTest::keyClick(d, Qt::Key_Escape);
    });
    button(f.windows->main.get(), "btn_Prm_Gen")->click();
    QVERIFY(keptOpen);
    QCOMPARE(keptText, QString("42"));
    QCOMPARE(seen.size(), std::size_t(2));
    QCOMPARE(seen[0].text,
             QString("The changes made in SET COMMUNICATION are not saved. Discard them?"));
    // The question must be parented to the communication dialog, not to the main window.
    QCOMPARE(seen[0].parent, static_cast<QWidget*>(f.windows->pargen));
    QVERIFY(!f.windows->pargen->isVisible());
    // With no pargen.xml present, discarding returns the field to 1000 in the session and in the
    // dialog, and nothing is written.
    QCOMPARE(f.session->pargen.field(fenwarp::PargenEditor::SdoTimeout), std::string("1000"));
    QCOMPARE(f.windows->pargen->findChild<QLineEdit*>("Edit3")->text(), QString("1000"));
    QVERIFY(!QFile::exists(f.path("PROJECTS/pargen.xml")));
}

// The project folder is removed after opening, so the showing finds no document and OK cannot
// write one.
void MainWindowTest::aFailingOkShowsTheErrorAndKeepsTheDialogOpen() {
    GuiFixture f;
    QDir(f.path("PROJECTS")).mkdir("Gone");
    f.windows->main->setFolderPicker([&](QWidget*, const QString&, const QString&, const QString&) {
        return std::optional<QString>(f.path("PROJECTS/Gone"));
    });
    button(f.windows->main.get(), "open")->click();
    QDir(f.path("PROJECTS")).rmdir("Gone");
    bool stillOpen = false;
    whenModal([&](QDialog* d) {
        // A real mouse click, so the OK path is the one a user takes.
        QTest::mouseClick(button(d, "bitbtn1"), Qt::LeftButton);
        stillOpen = d->isVisible();
    });
    button(f.windows->main.get(), "btn_Prm_Gen")->click();
    QVERIFY(stillOpen);
    // The showing found no document, the OK could not write one: each says
    // so at pargen.xml.
    QCOMPARE(f.messages.texts.size(), size_t(2));
    QVERIFY(QString::fromStdString(f.messages.texts[1]).contains("pargen.xml"));
    QCOMPARE(f.messages.kinds[1], fenwarp::MessageKind::Error);
}

// Closes the About dialog twice: once with Return, which reaches the default button, and once by
// clicking that button.
void MainWindowTest::aboutShowsItsThreeLines() {
    GuiFixture f;
    whenModal([](QDialog* d) {
        // The text has two line breaks, so the empty middle line counts among the three lines.
        QCOMPARE(d->findChild<QLabel*>("Memo1")->text(), QString("Fenwarp KR40583\n\nVers  2.1"));
        QVERIFY(!d->findChild<QLabel*>("Image1")->pixmap().isNull());
        QVERIFY(button(d, "LbButton1")->isDefault());
        QTest::keyClick(d, Qt::Key_Return);
        QVERIFY(!d->isVisible());
    });
    button(f.windows->main.get(), "about")->click();
    whenModal([](QDialog* d) {
        button(d, "LbButton1")->click();
        QVERIFY(!d->isVisible());
    });
    button(f.windows->main.get(), "about")->click();
    QVERIFY(f.messages.texts.empty());
}

void MainWindowTest::mainWindowHasNoFrameButATaskBarEntry() {
    GuiFixture f;
    TFFenwarpFirmWare* main = f.windows->main.get();
    main->show();
    // a normal window (tool windows stay out of the task bar) without a frame
    QCOMPARE(main->windowType(), Qt::Window);
    QVERIFY(main->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(main->windowTitle(), QString("Firmware Fenwarp"));
    // the caption is shown once, in the window's own bar
    int shown = 0;
    // Counts only visible labels, so a hidden copy of the caption does not count.
    for (QLabel* label : main->findChildren<QLabel*>()) {
        if (label->isVisible() && label->text() == main->caption()) ++shown;
    }
    QCOMPARE(shown, 1);
    // The caption bar shows the bare caption, since no project is open.
    QCOMPARE(main->findChild<QLabel*>("CaptionBar")->text(),
             QString("Velmora Fenwarp KR40583 Tandrel"));
}

void MainWindowTest::windowsAreCreatedOnceInTheirOrder() {
    // The program's windows in the order of their creation; the main window
    // owns every other and comes first.
    const QStringList order = {"TFsaveproj",     "TFHelp",    "TFAbout",  "TFSELstringhe",
                               "TFModifyFileSx", "TFpargen",  "TFsdo",    "TFpdo",
                               "TFemcy",         "TFWemcy",   "TFXML",    "TFInfopdo",
                               "TFcheck",        "TFHistory", "TFCompare"};
    GuiFixture f;
    QStringList created;
    // Only direct children of the main window that are windows count, so other widgets and
    // grandchildren are left out.
    for (QObject* child : f.windows->main->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget != nullptr && widget->isWindow()) created << widget->objectName();
    }
    QVERIFY(created.contains("TFAbout"));
    QStringList expected;
    // The expected list keeps the names in the given order but drops those not created, so the
    // comparison catches extra windows, duplicates and a wrong order without requiring every name.
    for (const QString& name : order) {
        if (created.contains(name)) expected << name;
    }
    QCOMPARE(created, expected);  // no other window, none twice, in their order
    // Exactly one top-level main window must exist, the fixture's.
    int mains = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "TFFenwarpFirmWare") ++mains;
    }
    QCOMPARE(mains, 1);
}

void MainWindowTest::everyShowingReloadsTheDocument() {
    GuiFixture f;
    // Truncate makes each write replace the previous document completely.
    auto write = [&](const QString& name, const QByteArray& content) {
        QFile file(f.path("PROJECTS/" + name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    };
    auto pargen = [](const char* id) {
        return QByteArray("<P><a>") + id +
               "</a><b>125</b><c>2</c><d>800</d><e>900</e><f>0</f><g>0</g><h>0</h><i>0</i></P>";
    };
    auto sdo = [](const char* index) {
        return QByteArray("<sdo><row conf=\"16\" IndexA=\"") + index +
               "\" SubindexA=\"1\" devIDB=\"5\" IndexB=\"0x6000\" SubindexB=\"2\" "
               "nbyteB=\"2\" mnemonico=\"m\"/></sdo>";
    };
    QStringList seen;
    // Opens the communication and SDO dialogs one after the other and records Edit1 and the SDO
    // grid's first row, third column.
    auto showBoth = [&] {
        whenModal([&](QDialog* d) { seen << d->findChild<QLineEdit*>("Edit1")->text(); });
        button(f.windows->main.get(), "btn_Prm_Gen")->click();
        whenModal([&](QDialog* d) {
            auto* grid = d->findChild<QTableView*>("sga");
            seen << grid->model()->index(0, 2).data().toString();
        });
        button(f.windows->main.get(), "btn_Sdo")->click();
    };
    write("pargen.xml", pargen("3"));
    write("sdo.xml", sdo("0x2000"));
    showBoth();
    // The documents change between the two rounds; the second round must show the new values, so
    // each showing reads the files again.
    write("pargen.xml", pargen("7"));
    write("sdo.xml", sdo("0x3000"));
    showBoth();
    QCOMPARE(seen, (QStringList{"3", "0x2000", "7", "0x3000"}));
    QVERIFY(f.messages.texts.empty());
}

// Runs the tests under the application; a message that reaches the application's own recorder
// fails the program.
int main(int argc, char** argv) {
    return runGuiTest<MainWindowTest>(argc, argv);
}

#include "main_window_test.moc"
