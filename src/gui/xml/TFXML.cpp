/*
 * Shows an XML file as a tree, lets single items be renamed and writes the tree into the project
 * folder. The session's xml_tree holds the document, and the QTreeWidget is rebuilt from its items
 * after each successful open. A right press or F2 on the selected item opens the shared edit
 * dialog. The new text is stored by the item's index path and shown only when the editor accepts
 * it. Each program-made show empties both the editor and the tree.
 */
#include "gui/xml/TFXML.h"

#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/outcome.h"
#include "gui/qt_messages.h"
#include "gui/shell/TFsaveproj.h"
#include "gui/widgets/fbutton.h"
#include "gui/xml/xml_pictures.h"

namespace {

// Enables a button again however the operation it started ends.
class DisabledWhileRunning {
  public:
    explicit DisabledWhileRunning(QWidget* button) : button_(button) { button_->setEnabled(false); }
    ~DisabledWhileRunning() { button_->setEnabled(true); }
    DisabledWhileRunning(const DisabledWhileRunning&) = delete;
    DisabledWhileRunning& operator=(const DisabledWhileRunning&) = delete;

  private:
    QWidget* button_;
};

// Copies the item's text and its icon pair, then recurses into each child. Children are owned by
// the new item and the result by whoever adds it.
QTreeWidgetItem* makeItem(const fenwarp::XmlTreeItem& item, const XmlPictures& pictures) {
    auto* made = new QTreeWidgetItem(QStringList(qstr(item.text)));
    made->setIcon(0, pictures.icon(item.image_index, item.selected_index));
    for (const fenwarp::XmlTreeItem& child : item.children) {
        made->addChild(makeItem(child, pictures));
    }
    return made;
}

fenwarp::XmlTreeEditor::ItemPath pathOf(QTreeWidgetItem* item) {
    fenwarp::XmlTreeEditor::ItemPath path;
    // Each step up prepends the item's index within its parent, so the path reads from the top
    // down. For example, the second child of the third top item gives {2, 1}.
    for (; item->parent() != nullptr; item = item->parent()) {
        path.insert(path.begin(), static_cast<std::size_t>(item->parent()->indexOfChild(item)));
    }
    // A top-level item has no parent, so its index comes from the tree itself.
    path.insert(path.begin(),
                static_cast<std::size_t>(item->treeWidget()->indexOfTopLevelItem(item)));
    return path;
}

}  // namespace

TFXML::TFXML(fenwarp::Session& session, TFsaveproj& editDialog, fenwarp::Messages& messages,
             QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      session_(session),
      messages_(messages),
      editDialog_(editDialog) {
    setObjectName("TFXML");
    setWindowTitle("XML Reader & Writer");
    setSizeGripEnabled(true);
    resize(520, 560);
    IiXml_ = new XmlPictures(this);

    auto* layout = new QVBoxLayout(this);
    TvXml_ = new QTreeWidget(this);
    TvXml_->setObjectName("TvXml");
    TvXml_->setHeaderHidden(true);
    TvXml_->setColumnCount(1);
    TvXml_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TvXml_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Key presses reach the tree, but mouse presses reach its viewport, so both are filtered.
    TvXml_->installEventFilter(this);
    TvXml_->viewport()->installEventFilter(this);
    layout->addWidget(TvXml_, 1);

    auto* buttons = new QHBoxLayout;
    btnopen_ = new FButton("btnopen", "Open ", this);
    btnFullExpand_ = new FButton("btnFullExpand", "Full Expand", this);
    btnWrite_ = new FButton("btnWrite", "Write", this);
    buttons->addWidget(btnopen_);
    buttons->addWidget(btnFullExpand_);
    buttons->addWidget(btnWrite_);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(btnopen_, &QPushButton::clicked, this, &TFXML::btnOpenClick);
    connect(btnFullExpand_, &QPushButton::clicked, this, &TFXML::btnFullExpandClick);
    connect(btnWrite_, &QPushButton::clicked, this, &TFXML::btnWriteClick);
}

void TFXML::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TFXML::FormShow() {
    // Both are cleared together, so each show starts with the tree matching an empty editor.
    session_.xml_tree.clear();
    TvXml_->clear();
}

std::optional<QString> TFXML::chooseFile() {
    // A chooser set by tests answers instead of the dialog.
    if (chooser_) return chooser_(this);
    QFileDialog dialog(this, dialogTitle, QString(), filter);
    dialog.setObjectName("opdXMLFile");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("xml");
    // A cancel, or an accept with no file, yields nothing and the click ends quietly.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
}

void TFXML::btnOpenClick() {
    // The guard re-enables the button on every return, including the early one after a cancel.
    DisabledWhileRunning running(btnopen_);
    const std::optional<QString> file = chooseFile();
    if (!file) return;
    // A file that does not read or parse leaves the editor and the tree as
    // they were; the box says where it stopped.
    const fenwarp::Outcome opened = session_.xml_tree.open(toPath(*file));
    // The outcome is presented whether or not the open succeeded; the tree is rebuilt only when it
    // did.
    if (opened.done) showItems();
    fenwarp::present(opened, messages_);
}

void TFXML::showItems() {
    // Updates stay off while the tree is cleared and refilled, so there is no repaint per item.
    TvXml_->setUpdatesEnabled(false);
    TvXml_->clear();
    QList<QTreeWidgetItem*> top;
    for (const fenwarp::XmlTreeItem& item : session_.xml_tree.items()) {
        top.append(makeItem(item, *IiXml_));
    }
    TvXml_->addTopLevelItems(top);
    TvXml_->setUpdatesEnabled(true);
}

void TFXML::btnFullExpandClick() {
    TvXml_->expandAll();
}

void TFXML::btnWriteClick() {
    DisabledWhileRunning running(btnWrite_);
    // The button stays disabled until the write returns, and its outcome is always presented.
    fenwarp::present(session_.xml_tree.write(session_.context().project_dir), messages_);
}

bool TFXML::eventFilter(QObject* watched, QEvent* event) {
    // The press that opened the editor is used up, so it does not go on to
    // select another item behind the edited one.
    if (watched == TvXml_->viewport() && event->type() == QEvent::MouseButtonPress) {
        return TvXmlMouseDown(static_cast<QMouseEvent*>(event)->button());
    }
    if (watched == TvXml_ && event->type() == QEvent::KeyPress) {
        return TvXmlKeyDown(static_cast<QKeyEvent*>(event)->key());
    }
    return QDialog::eventFilter(watched, event);
}

bool TFXML::TvXmlMouseDown(Qt::MouseButton button) {
    // Other buttons are not used and go on to the tree as usual.
    if (button != Qt::RightButton) return false;
    editSelected();
    return true;
}

bool TFXML::TvXmlKeyDown(int key) {
    if (key != Qt::Key_F2) return false;
    editSelected();
    return true;
}

void TFXML::editSelected() {
    QTreeWidgetItem* item = TvXml_->currentItem();
    // Focus can make an item current without selecting it; such an item is not edited.
    if (item == nullptr || !item->isSelected()) return;
    // Mode and text are set before exec, so the dialog opens on this item's text.
    editDialog_.setMode(TFsaveproj::Mode::EditText);
    editDialog_.setText(item->text(0));
    // A cancel leaves both the editor and the tree unchanged.
    if (editDialog_.exec() != QDialog::Accepted) return;
    const QString text = editDialog_.text();
    // The item shown is always one of the editor's: the path finds it.
    if (session_.xml_tree.set_text(pathOf(item), sstr(text))) item->setText(0, text);
}
