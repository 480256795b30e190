/*
 * Shows the "Generate Firmware" dialog as a view over session_.firmware. Each widget action calls
 * one editor method, then showState copies the editor's fields back into the widgets, and the
 * outcome goes to messages_ for display. Patch and execute both go through running(), which
 * disables the patch button, passes the editor's progress callbacks to the bar, and redraws the
 * state even when the operation throws. File and folder choices go through replaceable function
 * members, which default to a file dialog and to pickFolderUnder.
 */
#include "gui/firmware/TFModifyFileSx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include <limits>

#include "core/outcome.h"
#include "gui/qt_messages.h"
#include "gui/shell/folder_picker.h"
#include "gui/widgets/bordered_panel.h"
#include "gui/widgets/fbutton.h"

namespace {

// getOpenFileName returns an empty string when the user cancels, so that case becomes nullopt.
std::optional<QString> chooseFile(QWidget* parent, const QString& dir, const QString& filter) {
    QString file = QFileDialog::getOpenFileName(parent, QString(), dir, filter);
    if (file.isEmpty()) return std::nullopt;
    return file;
}

}  // namespace

// The order of creation matters: makeBankPanel must create dirFileBin_ and gbBank_ before they are
// connected, and every widget that showState touches must exist before its call at the end.
TFModifyFileSx::TFModifyFileSx(fenwarp::Session& session, fenwarp::Messages& messages,
                               QWidget* parent)
    : QDialog(parent),
      session_(session),
      messages_(messages),
      folderPicker_(pickFolderUnder),
      openDialogSx_(chooseFile) {
    setObjectName("TFModifyFileSx");
    setWindowTitle("Generate Firmware");
    auto* layout = new QVBoxLayout(this);
    auto* panel = new BorderedPanel("Panel1", this);
    auto* main = new QVBoxLayout(panel);
    layout->addWidget(panel);

    avanzamento_ = new QProgressBar(panel);
    avanzamento_->setObjectName("Avanzamento");
    main->addWidget(avanzamento_);
    auto* row = new QHBoxLayout;
    cbport_ = new QComboBox(panel);
    cbport_->setObjectName("cbport");
    // There is one entry per port, COM1 to COM<port_count>, and the combo's zero-based index is
    // stored as the port, so index 0 is COM1.
    for (int i = 1; i <= fenwarp::FirmwareEditor::port_count; ++i)
        cbport_->addItem(QString("COM%1").arg(i));
    lbButton2_ = new FButton("LbButton2", "Execute update firmware", panel);
    auto* close = new FButton("LbButton1", "X", panel);
    row->addWidget(cbport_);
    row->addWidget(lbButton2_);
    row->addWidget(close);
    main->addLayout(row);
    // What Execute did, to read and copy: the image, its digest, the port.
    result_ = new QPlainTextEdit(panel);
    result_->setObjectName("Result");
    result_->setReadOnly(true);
    result_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    result_->setPlaceholderText("What \"Execute update firmware\" did is shown here.");
    // The height fits seven text lines plus 12 pixels, and the width fits about 72 average
    // characters.
    result_->setFixedHeight(result_->fontMetrics().lineSpacing() * 7 + 12);
    result_->setMinimumWidth(result_->fontMetrics().averageCharWidth() * 72);
    main->addWidget(result_);
    main->addWidget(makeBankPanel());

    // Reached only through code: the user sees progress, port, Execute and X.
    options_ = new FButton("Options", "Options>>", panel);
    auto* openFile = new FButton("OpenFile", "Open Firmware", panel);
    exeModFileSx_ = new FButton("ExeModFileSx", "Execute Modify File Sx", panel);
    auto* exeUpdateFir = new FButton("ExeUpdateFir", "Execute update firmware", panel);
    auto* label3 = new QLabel("Name new Firmware:", panel);
    label3->setObjectName("Label3");
    newFileSx_ = new QLineEdit(panel);
    newFileSx_->setObjectName("NewFileSx");
    for (QWidget* hidden :
         {static_cast<QWidget*>(options_), static_cast<QWidget*>(openFile),
          static_cast<QWidget*>(exeModFileSx_), static_cast<QWidget*>(exeUpdateFir),
          static_cast<QWidget*>(label3), static_cast<QWidget*>(newFileSx_)}) {
        main->addWidget(hidden);
        hidden->setVisible(false);
    }

    connect(lbButton2_, &QPushButton::clicked, this, &TFModifyFileSx::LbButton2Click);
    connect(close, &QPushButton::clicked, this, &TFModifyFileSx::LbButton1Click);
    connect(options_, &QPushButton::clicked, this, &TFModifyFileSx::OptionsClick);
    connect(openFile, &QPushButton::clicked, this, &TFModifyFileSx::OpenFileClick);
    connect(dirFileBin_, &QPushButton::clicked, this, &TFModifyFileSx::DirFileBinClick);
    connect(exeModFileSx_, &QPushButton::clicked, this, &TFModifyFileSx::ExeModFileSxClick);
    connect(exeUpdateFir, &QPushButton::clicked, this, &TFModifyFileSx::ExeUpdateFirClick);
    connect(newFileSx_, &QLineEdit::textChanged, this, &TFModifyFileSx::NewFileSxChange);
    // showState's setCurrentIndex emits this signal only when the index changes, and then writes
    // back the value it just read from the editor, so the two cannot loop.
    connect(cbport_, &QComboBox::currentIndexChanged, this,
            [this](int index) { session_.firmware.port = index; });
    // Fills the widgets from the editor before the dialog is first shown.
    showState();
}

QWidget* TFModifyFileSx::makeBankPanel() {
    auto* holder = new QWidget(this);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    gbBank_ = new BorderedPanel("GbBank", holder);
    auto* boxes = new QVBoxLayout(gbBank_);
    // There is one checkbox per slot of cbbank_ (five), labelled Bank 1 to Bank 5. Each is tied to
    // editor.boxes at the same index, and i is captured by value so each lambda keeps its own box.
    for (std::size_t i = 0; i < cbbank_.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        cbbank_[i] = new QCheckBox(QString("Bank %1").arg(number), gbBank_);
        cbbank_[i]->setObjectName(QString("Cbbank%1").arg(number));
        boxes->addWidget(cbbank_[i]);
        connect(cbbank_[i], &QCheckBox::toggled, this,
                [this, i](bool on) { session_.firmware.boxes[i].checked = on; });
    }
    dirFileBin_ = new FButton("DirFileBin", "Directory File Bin", holder);
    row->addWidget(gbBank_);
    row->addWidget(dirFileBin_, 0, Qt::AlignTop);
    return holder;
}

void TFModifyFileSx::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore from minimized. Only shows
    // the program asks for, such as exec(), run FormShow, so the editor's show step is not
    // repeated on a restore.
    if (!event->spontaneous()) FormShow();
}

// The steps run in order: place the dialog, let the editor prepare with the context, copy its
// state into the widgets, then present the outcome, so any message box appears over a dialog that
// is already up to date.
void TFModifyFileSx::FormShow() {
    placeOnScreen();
    const fenwarp::Outcome shown = session_.firmware.show(session_.context());
    showState();
    fenwarp::present(shown, messages_);
}

// Centred across the screen, its lower edge on the screen's middle line.
void TFModifyFileSx::placeOnScreen() {
    const QRect area = screen()->geometry();
    // On a 1920x1080 screen at the origin with a 600x400 dialog, x = 960 - 300 = 660 and y = 540 -
    // 400 = 140.
    move(area.left() + area.width() / 2 - width() / 2, area.top() + area.height() / 2 - height());
}

// Setting the line edit emits textChanged, which would call set_output_name with the value already
// there. The comparisons below skip unchanged text, so the caret, selection and scroll position
// stay where the user left them.
void TFModifyFileSx::showState() {
    const fenwarp::FirmwareEditor& editor = session_.firmware;
    for (std::size_t i = 0; i < cbbank_.size(); ++i) {
        cbbank_[i]->setChecked(editor.boxes[i].checked);
        cbbank_[i]->setVisible(editor.boxes[i].visible);
        // An empty style sheet removes the red background that an earlier call may have set.
        cbbank_[i]->setStyleSheet(editor.boxes[i].red ? "background-color: red;" : "");
    }
    gbBank_->setVisible(editor.options_shown);
    dirFileBin_->setVisible(editor.options_shown);
    options_->setText(qstr(editor.options_caption()));
    cbport_->setCurrentIndex(editor.port);
    lbButton2_->setEnabled(editor.execute_enabled);
    exeModFileSx_->setEnabled(editor.patch_enabled);
    if (newFileSx_->text() != qstr(editor.output_name))
        newFileSx_->setText(qstr(editor.output_name));
    const QString result = qstr(editor.result_text());
    if (result_->toPlainText() != result) result_->setPlainText(result);
    showProgress(editor.progress);
}

// Repaints the bar while the patch runs; user input waits for the end, so
// nothing starts a second patch meanwhile.
void TFModifyFileSx::showProgress(const fenwarp::Progress& progress) {
    // The patch counts the template's bytes; a bar holds an int.
    const long scale = progress.maximum / std::numeric_limits<int>::max() + 1;
    // With a maximum of 5,000,000,000, scale = 5,000,000,000 / 2,147,483,647 + 1 = 3, so the bar's
    // maximum is 1,666,666,666. Any maximum below the int limit gives a scale of 1, and the + 1
    // keeps the divisor at 1 or more even when the maximum is 0.
    avanzamento_->setMaximum(static_cast<int>(progress.maximum / scale));
    avanzamento_->setValue(static_cast<int>(progress.value / scale));
    // Pending events are processed only while the editor's patch_enabled is false.
    // ExcludeUserInputEvents lets the bar repaint without letting clicks or keys reach the dialog.
    if (session_.firmware.patch_enabled) return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The outcome is presented once the dialog shows where the run ended (the
// red boxes among it).
template <typename Operation>
void TFModifyFileSx::running(Operation operation) {
    // The button is disabled before the operation starts, and showState afterwards sets it again
    // from editor.patch_enabled.
    exeModFileSx_->setEnabled(false);
    fenwarp::Outcome outcome;
    try {
        outcome = operation([this](const fenwarp::Progress& p) { showProgress(p); });
    } catch (...) {
        // On an exception the widgets still show whatever the editor now holds, and the exception
        // then propagates unchanged with no outcome presented.
        showState();
        throw;
    }
    showState();
    fenwarp::present(outcome, messages_);
}

void TFModifyFileSx::ExeModFileSxClick() {
    // This builds the patched image with progress but starts no writer.
    running(
        [this](const fenwarp::ProgressFn& progress) { return session_.firmware.patch(progress); });
}

void TFModifyFileSx::ExeUpdateFirClick() {
    // This starts the writer only, with no patch step before it.
    const fenwarp::Outcome launched = session_.firmware.launch(session_.context());
    showState();
    fenwarp::present(launched, messages_);
}

// Patch, then launch, but only an image this run made with every chosen bank
// in it, and never while the writer started before still runs: the editor
// says why when it does not.
void TFModifyFileSx::LbButton2Click() {
    running([this](const fenwarp::ProgressFn& progress) {
        return session_.firmware.execute(session_.context(), progress);
    });
}

void TFModifyFileSx::LbButton1Click() {
    // reject() closes the dialog so that exec() returns QDialog::Rejected.
    reject();
}

void TFModifyFileSx::OpenFileClick() {
    const auto& context = session_.context();
    std::optional<QString> chosen = openDialogSx_(
        this, fromPath(session_.firmware.open_firmware_folder(context)), "File Sx (*.Sx)");
    if (!chosen) return;
    const fenwarp::Outcome opened = session_.firmware.open_firmware(context, toPath(*chosen));
    showState();
    fenwarp::present(opened, messages_);
}

void TFModifyFileSx::DirFileBinClick() {
    const QString root = fromPath(session_.context().project_dir);
    // The project folder is passed as both the root and the preselected folder, so the picker
    // starts there and the user cannot leave it. A cancel changes nothing.
    std::optional<QString> chosen = folderPicker_(this, "Select Directory Bin", root, root);
    if (chosen) session_.firmware.choose_bank_dir(toPath(*chosen));
}

void TFModifyFileSx::NewFileSxChange(const QString& text) {
    // Every keystroke reaches the editor as UTF-8.
    session_.firmware.set_output_name(sstr(text));
}

void TFModifyFileSx::OptionsClick() {
    // showState then shows or hides the bank panel and dirFileBin_, and sets the Options caption
    // from the editor.
    session_.firmware.toggle_options();
    showState();
}
