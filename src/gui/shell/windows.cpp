/*
 * Creates the main window and every dialog once, with each dialog parented to the main window,
 * then hands the main window the dialogs it opens. The table dialogs are made in a fixed order and
 * then stably sorted into catalogue order. The check dialog gets a way to open a finding through
 * the main window. Last, every direct child dialog gets accelerators and F1 help.
 */
#include "gui/shell/windows.h"

#include <QDialog>
#include <algorithm>

#include "gui/check/TFcheck.h"
#include "gui/documents/TFInfopdo.h"
#include "gui/documents/TFWemcy.h"
#include "gui/documents/TFemcy.h"
#include "gui/documents/TFpargen.h"
#include "gui/documents/TFpdo.h"
#include "gui/documents/TFsdo.h"
#include "gui/firmware/TFModifyFileSx.h"
#include "gui/shell/TFAbout.h"
#include "gui/shell/TFCompare.h"
#include "gui/shell/TFFenwarpFirmWare.h"
#include "gui/shell/TFHelp.h"
#include "gui/shell/TFHistory.h"
#include "gui/shell/TFsaveproj.h"
#include "gui/shell/window_keys.h"
#include "gui/xml/TFSELstringhe.h"
#include "gui/xml/TFXML.h"

namespace {

// The place of the dialog's table in the catalogue, matched by address; a table not in the
// catalogue gets the catalogue's size and so sorts last.
std::size_t catalogue_place(const TableDialog* dialog) {
    const auto& tables = fenwarp::table_catalogue();
    return static_cast<std::size_t>(std::find(tables.begin(), tables.end(), &dialog->table()) -
                                    tables.begin());
}

}  // namespace

Windows::Windows(fenwarp::Session& session, fenwarp::Messages& messages)
    : main(std::make_unique<TFFenwarpFirmWare>(session, messages)) {
    QWidget* owner = main.get();
    OpenExcel& openExcel = main->openExcel();
    // In the order the program has always created them.
    saveproj = new TFsaveproj(session, messages, owner);
    help = new TFHelp(session, messages, owner);
    about = new TFAbout(owner);
    selString = new TFSELstringhe(session, messages, owner);
    firmware = new TFModifyFileSx(session, messages, owner);
    pargen = new TFpargen(session, messages, owner);
    tables.push_back(new TFsdo(session, openExcel, messages, owner));
    tables.push_back(new TFpdo(session, openExcel, messages, owner));
    tables.push_back(new TFemcy(session, openExcel, messages, owner));
    tables.push_back(new TFWemcy(session, openExcel, messages, owner));
    // Takes the name dialog by reference, so that dialog must already have been created above.
    xml = new TFXML(session, *saveproj, messages, owner);
    tables.push_back(new TFInfopdo(session, openExcel, messages, owner));
    check = new TFcheck(session, owner);
    history = new TFHistory(session, owner);
    compare = new TFCompare(session, messages, owner);
    // Stable, so dialogs with the same catalogue place keep their creation order.
    std::stable_sort(tables.begin(), tables.end(), [](const TableDialog* a, const TableDialog* b) {
        return catalogue_place(a) < catalogue_place(b);
    });
    check->setOpener([main = main.get()](const fenwarp::FindingTarget& target) {
        return main->openFinding(target);
    });

    TFFenwarpFirmWare::Dialogs dialogs;
    dialogs.newProject = saveproj;
    dialogs.help = help;
    dialogs.about = about;
    dialogs.firmware = firmware;
    dialogs.pargen = pargen;
    dialogs.tables = tables;
    dialogs.check = check;
    dialogs.history = history;
    dialogs.compare = compare;
    main->setDialogs(dialogs);

    // Alt accelerators everywhere; F1 opens the help over every dialog, as
    // it does over the main window.
    addWindowKeys(main.get(), nullptr);
    // Runs after every dialog exists, so each one gets its keys; the help dialog gets accelerators
    // but no F1 of its own, since addWindowKeys skips it.
    for (QDialog* dialog : owner->findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
        addWindowKeys(dialog, help);
}

Windows::~Windows() = default;

TableDialog* Windows::table(const fenwarp::TableDescription& description) const {
    for (TableDialog* dialog : tables) {
        if (&dialog->table() == &description) return dialog;
    }
    return nullptr;
}
